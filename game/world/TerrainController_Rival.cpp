// The distance score and its text, and the rival display: the next score to beat, the effect when
// it is passed, and the next rival's avatar downloaded in the background.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/http/WebClient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/locale/AllLanguages.h"
#include "game/state/Modules.h"
#include "game/world/TerrainController.h"

namespace game {

namespace {
// Turns distance run into score and drives the panel with the next score to beat. UpdateScore adds
// each step's distance to Modules.scorePlayer, refreshes the text and, while the panel is active,
// calls UpdateRival. That shows the points left or, once the target is reached, plays the effect
// through CreateEffectAvatar and moves to the next entry of the rival lists in Modules. LoadImage
// runs as a routine and puts the downloaded face on the same panel later.
engine::Image* AvatarOf(const engine::GameObject* panel) {
    engine::GameObject* avatar = panel ? panel->FindChild("Avatar") : nullptr;
    return avatar ? avatar->GetComponent<engine::Image>() : nullptr;
}

engine::Text* NameOf(const engine::GameObject* panel) {
    engine::GameObject* name = panel ? panel->FindChild("TextHighScore") : nullptr;
    return name ? name->GetComponent<engine::Text>() : nullptr;
}

// Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through intact.
std::string Upper(std::string text) {
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return text;
}
} // namespace

// The clamp also bounds the text: at most 16 digits and a sign, which fits the buffer. A score of
// 42 becomes "0000042".
void TerrainController::FormatScoreText(float score, std::string& out) {
    // Scores far beyond any run are clamped rather than overflowing the integer conversion.
    const double rounded = std::nearbyint(std::clamp(static_cast<double>(score), -1e15, 1e15));
    char text[24];
    std::snprintf(text, sizeof text, "%07lld", static_cast<long long>(rounded));
    out.assign(text);
}

void TerrainController::UpdateScore(float distance) {
    // The guide and the backward phase earn nothing, and they leave the text and rival panel as
    // they are.
    if (Modules.gameGuide == "YES" || runFront < 0) return;
    Modules.scorePlayer += pointBySpeed * static_cast<float>(Modules.xPointPlayer) * distance;
    // The text changes a few times a second at most: rewrite it only then.
    const int shown = engine::RoundToInt(Modules.scorePlayer);
    // shownScore_ starts at -1, so a first score of 0 is still written.
    if (shown != shownScore_) {
        shownScore_ = shown;
        FormatScoreText(Modules.scorePlayer, scoreText_);
        if (engine::Text* text = Modules.textScorePlay.Get()) text->SetText(scoreText_);
    }
    if (const engine::GameObject* panel = Modules.panelHighScoreNow.Get(); panel && panel->activeSelf())
        UpdateRival();
}

// The lists are used from the back: the last entry is the rival being beaten, the one before it
// comes next. With scores {900, 500, 200}, reaching 200 makes 500 the target and then drops 200.
// UpdateScore has already checked that the panel exists.
void TerrainController::UpdateRival() {
    engine::GameObject* panel = Modules.panelHighScoreNow.Get();
    const float score = Modules.scorePlayer;
    if (score < Modules.totalScoreNow) {
        const int left = engine::RoundToInt(Modules.totalScoreNow - score);
        if (engine::Text* text = Modules.textHighScore.Get()) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", left);
            text->SetText(digits);
        }
        return;
    }
    engine::Image* avatar = AvatarOf(panel);
    engine::Text* name = NameOf(panel);
    const engine::SpriteRef shownAvatar = avatar ? avatar->sprite : nullptr;
    auto& scores = Modules.fbHighScore;
    auto& avatars = Modules.fbAvatarEnemy;
    auto& names = Modules.fbNameEnemy;
    if (scores.empty()) {
        // The player's own best was the last to beat.
        CreateEffectAvatar(shownAvatar, AllLanguages::playHighScore[Modules.indexLanguage]);
        panel->SetActive(false);
        return;
    }
    // Comes before the panel is rewritten, while it still holds the passed rival's face and name.
    CreateEffectAvatar(shownAvatar, name ? name->text() : std::string());
    if (scores.size() >= 2) {
        // The next rival: a placeholder face until the download arrives.
        const size_t next = scores.size() - 2;
        if (avatar) avatar->sprite = Modules.iconAvatarNull;
        if (next < avatars.size()) StartRoutine(LoadImage(avatars[next]));
        if (name && next < names.size()) name->SetText(Upper(names[next]));
        Modules.totalScoreNow = scores[next];
    } else {
        panel->SetActive(false);
    }
    scores.pop_back();
    if (!avatars.empty()) avatars.pop_back();
    if (!names.empty()) names.pop_back();
}

void TerrainController::CreateEffectAvatar(const engine::SpriteRef& sprite, const std::string& name) {
    const float now = engine::GetTime().time;
    if (now - oldTimeEffect < 0.2f) return;
    // Recorded before the template check, so a call without a template also starts the 0.2 s wait.
    oldTimeEffect = now;
    const engine::GameObject* original = effectAvatar.Get();
    if (!original) return;
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* effect =
        engine.Instantiate(*original, engine::Vec3::Zero(), engine::Quat::Identity());
    if (engine::GameObject* container = containEffectAvatar.Get())
        effect->transform().SetParent(&container->transform(), false);
    effect->SetActive(true);
    if (engine::Image* avatar = AvatarOf(effect)) avatar->sprite = sprite;
    if (engine::Text* text = NameOf(effect)) text->SetText(name);
    engine::Destroy(effect, 1.0f);
}

// The url is taken by value because the routine outlives the call that started it, and a reference
// could dangle after the first wait. Every early exit leaves the placeholder face in place.
engine::Routine TerrainController::LoadImage(std::string url) {
    const float now = engine::GetTime().time;
    if (now - oldTimeLoad < 0.2f) co_return;
    oldTimeLoad = now;
    engine::Platform* platform = engine::Platform::TryCurrent();
    engine::WebClient* web = platform ? platform->web() : nullptr;
    if (!web || url == "Null") co_return;
    engine::WebRequestRef request = web->Get(url, engine::WebReplyKind::image);
    while (!request->isDone()) co_await engine::WaitSeconds{0.1f};
    if (!request->error().empty()) co_return;
    const engine::TextureRef texture = request->texture();
    if (!texture) co_return;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = texture;
    // Uses at most 128 by 128 texels without scaling: a 200 by 100 picture gives a 128 by 100
    // rectangle.
    sprite->rect = {0, 0, static_cast<float>(std::min(texture->width(), 128)),
                    static_cast<float>(std::min(texture->height(), 128))};
    sprite->pivot = {0, 0};
    // The panel is looked up again here, since it may have changed or gone during the download.
    if (engine::Image* avatar = AvatarOf(Modules.panelHighScoreNow.Get())) avatar->sprite = sprite;
}

} // namespace game
