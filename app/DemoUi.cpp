// The demonstration scene's user-interface panel, built from the toolkit: a title bar with a
// counting coin total, a play button, a slider driving a fill bar, a countdown ring (a radial
// fill), and a scroll list with one line per language (each in its own font, Arabic joined right
// to left).
#include "DemoUi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Assets.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"

using namespace engine;

namespace {

// Builds the demo panel in code and animates it. BuildDemoUi creates a canvas and lets a local
// Builder make the elements, each an object with a RectTransform placed by anchor, size and
// offset, with an image or a text added where needed. While it builds, it hands the coin label,
// the tap label and the ring to DemoUiAnimator, which rewrites the first and last each frame and
// the tap label when the button calls it. The slider drives the fill bar through a listener. The
// language rows come from a text asset, so their number depends on that file.
constexpr Color kPanel{0.98f, 0.97f, 0.94f, 0.94f};
constexpr Color kBlue = Color::Hex(0x2a8cf2);
constexpr Color kInk = Color::Hex(0x2a2140);

// Keeps the panel alive: the coin total counts up, the ring runs down and starts again.
class DemoUiAnimator : public Behaviour<DemoUiAnimator> {
public:
    Ref<Text> coins;
    Ref<Image> ring;
    Ref<Text> taps;
    int tapCount = 0;

    void Update() override {
        // Unscaled time, so the panel keeps running when the game's time is slowed or stopped.
        const float t = GetTime().unscaledTime;
        // A full turn takes 6 seconds: at 1.5 the ring is 0.75 full, and at 6 it jumps back to
        // full.
        if (Image* r = ring.Get()) r->fillAmount = 1.0f - std::fmod(t / 6.0f, 1.0f);
        if (Text* c = coins.Get()) {
            char buffer[16];
            // Climbs by 400 a second and stops at 1250 after 3.125 seconds.
            std::snprintf(buffer, sizeof buffer, "%d", std::min(1250, static_cast<int>(t * 400)));
            c->SetText(buffer);
        }
    }
    void Tapped() {
        ++tapCount;
        if (Text* label = taps.Get()) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "Taps: <color=orange>%d</color>", tapCount);
            label->SetText(buffer);
        }
    }
    // Makes the method callable by name. The button below refers to it as "Tapped", so the two
    // must be renamed together.
    static void DeclareOps(OpTable& ops) { ENGINE_OP(ops, DemoUiAnimator, Tapped); }
};

struct Builder {
    // Fonts are loaded here, before BuildDemoUi asks for the first one.
    explicit Builder(Engine& e) : engine(e) { fonts.Load(); }
    Engine& engine;
    FontLibrary fonts;
    SpriteFactory sprites;

    // The position is the offset of the element's centre from the anchor point in its parent, with
    // y upwards. Anchored at the top left {0, 1}, the 240 by 84 play button at {150, -130} covers
    // x from 30 to 270 and lies 88 to 172 below the panel's top.
    RectTransform* Element(const char* name, Transform* parent, Vec2 anchor, Vec2 size, Vec2 position) {
        GameObject* go = engine.CreateObject(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->Place(anchor, size, position);
        return rt;
    }
    Image* Picture(const char* name, Transform* parent, Vec2 anchor, Vec2 size, Vec2 position,
                   const char* sprite, Color color = Color::White()) {
        auto* image = Element(name, parent, anchor, size, position)->gameObject()->AddComponent<Image>();
        image->sprite = sprites.Get(sprite);
        image->color = color;
        // A sprite with a border is drawn sliced, so its corners keep their shape at any size.
        // Callers that need another type set it afterwards, as the ring does.
        if (image->sprite && image->sprite->border.x > 0) image->type = ImageType::sliced;
        return image;
    }
    Text* Label(const char* name, Transform* parent, Vec2 anchor, Vec2 size, Vec2 position,
                std::string_view text, const FontRef& font, int fontSize, Color color, TextAnchor alignment) {
        auto* label = Element(name, parent, anchor, size, position)->gameObject()->AddComponent<Text>();
        label->font = font;
        label->fontSize = fontSize;
        label->color = color;
        label->alignment = alignment;
        label->SetText(text);
        return label;
    }
};

} // namespace

void BuildDemoUi(Scene&) {
    Engine& engine = Engine::Current();
    Builder b(engine);
    const FontRef title = b.fonts.TitleFont(0), body = b.fonts.BodyFont(0);

    GameObject* canvasObject = engine.CreateObject("Demo Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    // Added before the widgets exist. Its handles are filled as they are made, and its methods
    // skip those still empty.
    auto* animator = canvasObject->AddComponent<DemoUiAnimator>();

    // The panel: 640 x 720 at the bottom of the screen, its lower left corner at (40, 40).
    Image* panel =
        b.Picture("Panel", &canvasObject->transform(), {0.5f, 0}, {640, 720}, {0, 400}, "panel", kPanel);
    Transform* p = &panel->transform();
    // Its centre lies 32 below the top edge, half its height, so the bar sits flush with the
    // panel.
    b.Picture("Title Bar", p, {0.5f, 1}, {640, 64}, {0, -32}, "panel", kBlue);
    b.Label("Title", p, {0.5f, 1}, {400, 64}, {-90, -32}, "Lane Dash", title, 34, Color::White(),
            TextAnchor::middleLeft);
    b.Picture("Coin", p, {1, 1}, {44, 44}, {-170, -32}, "coin");
    animator->coins = b.Label("Coins", p, {1, 1}, {130, 64}, {-76, -32}, "0", title, 30, Color::Hex(0xffe27a),
                              TextAnchor::middleLeft);

    // Play button with a tap counter.
    Image* face = b.Picture("Play Button", p, {0, 1}, {240, 84}, {150, -130}, "button", Color::Hex(0xff8a1f));
    auto* button = face->gameObject()->AddComponent<Button>();
    button->pressedScale = 0.95f;
    button->onClick.AddOp(animator, "Tapped");
    b.Picture("Play Icon", &face->transform(), {0, 0.5f}, {44, 44}, {44, 4}, "play");
    b.Label("Play Label", &face->transform(), {0.5f, 0.5f}, {150, 60}, {30, 4}, "PLAY", title, 34,
            Color::White(), TextAnchor::middleCenter);
    animator->taps = b.Label("Taps", p, {0, 1}, {220, 40}, {150, -196}, "Taps: 0", body, 24, kInk,
                             TextAnchor::middleCenter);

    // A slider that sets the fill bar, beside a countdown ring.
    RectTransform* track = b.Element("Slider", p, {0, 1}, {220, 40}, {420, -110});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    b.Picture("Track", &track->transform(), {0.5f, 0.5f}, {220, 14}, {}, "pill", Color::Hex(0xccd1db));
    Image* fill = b.Picture("Fill", &track->transform(), {0.5f, 0.5f}, {0, 14}, {}, "pill", kBlue);
    // Insets of 13 above and below leave 40 - 26 = 14, the same height as the track behind it.
    fill->gameObject()->GetComponent<RectTransform>()->Stretch(0, 13, 0, 13);
    RectTransform* area = b.Element("Handle Area", &track->transform(), {0.5f, 0.5f}, {}, {});
    // Insets of 14 at both ends leave the handle 192 of the 220 to travel, so it does not hang far
    // over the ends.
    area->Stretch(14, 0, 14, 0);
    Image* knob = b.Picture("Handle", &area->transform(), {0, 0.5f}, {38, 38}, {}, "circle", Color::White());
    b.Picture("Handle Rim", &knob->transform(), {0.5f, 0.5f}, {38, 38}, {}, "ring", kBlue);
    slider->fillRect = fill->gameObject()->GetComponent<RectTransform>();
    slider->handleRect = knob->gameObject()->GetComponent<RectTransform>();
    // Sets the start value without calling listeners, which is why the bar below is given its
    // width by hand.
    slider->SetValueWithoutNotify(0.6f);

    // The fill bar: a rounded bar whose right end follows the slider.
    Image* barBack = b.Picture("Bar", p, {0, 1}, {220, 24}, {420, -176}, "pill", Color::Hex(0xd9dde8));
    Image* bar =
        b.Picture("Bar Fill", &barBack->transform(), {0.5f, 0.5f}, {}, {}, "pill", Color::Hex(0x4cc764));
    RectTransform* barRect = bar->gameObject()->GetComponent<RectTransform>();
    barRect->Stretch();
    // The bar fills its parent up to this fraction of the width: 0.6 * 220 = 132.
    barRect->anchorMax.x = slider->value();
    // Captures a Ref and not the bare pointer, so a change of the slider after the bar is gone
    // does nothing.
    slider->onValueChanged.AddListener([ref = Ref<RectTransform>(barRect)](float v) {
        if (RectTransform* r = ref.Get()) r->anchorMax.x = v;
    });
    // Same place and size as the ring drawn over it, so the grey shows where the coloured one has
    // run down.
    b.Picture("Ring Back", p, {1, 1}, {76, 76}, {-64, -144}, "ring", Color::Hex(0xd9dde8));
    Image* ring = b.Picture("Ring", p, {1, 1}, {76, 76}, {-64, -144}, "ring", Color::Hex(0xff5f6d));
    // Replaces the type chosen by Picture, since the fill amount set by the animator needs a
    // filled image.
    ring->type = ImageType::filled;
    ring->fillOrigin = kRadialTop;
    animator->ring = ring;

    // The scroll list: one row per language, its flag and a sample line in its own title font.
    Image* view =
        b.Picture("Languages", p, {0.5f, 0}, {592, 440}, {0, 244}, "panelSmall", Color::Hex(0xe9edf5));
    // Clips the rows that scroll beyond the view.
    view->gameObject()->AddComponent<Mask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollView>();
    RectTransform* content = b.Element("Content", &view->transform(), {0.5f, 1}, {0, 0}, {});
    // Anchored along the view's whole top edge with its pivot there too, so the content takes the
    // view's width and grows downwards as the layout fits its height to the rows.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    auto* column = content->gameObject()->AddComponent<VerticalLayout>();
    column->fitContent = true;
    column->controlChildCrossSize = true;
    column->padding = {8, 8, 8, 8};
    // With 52 per row, 6 between rows and 8 of padding at both ends, seven rows need 416 and eight
    // need 474, so from eight on the list is taller than its 440 view.
    column->spacing = 6;
    scroll->content = content;

    // A missing asset is read as empty text: the list has no rows and the panel still works.
    std::istringstream samples(ReadAssetText("fonts/samples.txt").value_or(""));
    std::string line;
    int row = 0;
    while (std::getline(samples, line)) {
        // A usable line is a language key, a tab and the sample text. Blank lines, those starting
        // with # and those without a tab are passed over.
        if (line.empty() || line[0] == '#' || line.find('\t') == std::string::npos) continue;
        const int language = b.fonts.FindLanguage(line.substr(0, line.find('\t')));
        Image* back = b.Picture("Row", &content->transform(), {0.5f, 0.5f}, {576, 52}, {}, "panelSmall",
                                row % 2 ? Color::White() : Color::Hex(0xf6f8fc));
        // The number found for the language also names its flag sprite: 6 gives "flag6".
        b.Picture("Flag", &back->transform(), {0, 0.5f}, {48, 32}, {34, 0},
                  ("flag" + std::to_string(language)).c_str());
        Text* text = b.Label("Line", &back->transform(), {0.5f, 0.5f}, {490, 52}, {30, 0},
                             line.substr(line.find('\t') + 1), b.fonts.TitleFont(language), 22, kInk,
                             language == 6 ? TextAnchor::middleRight : TextAnchor::middleLeft);
        // Lets long samples shrink from size 22 down to 14 to fit their box.
        text->resizeTextForBestFit = true;
        text->resizeTextMinSize = 14;
        text->resizeTextMaxSize = 22;
        text->lineSpacing = 0.9f;
        // Counts the rows made, not the lines read, so the two background colours alternate even
        // across skipped lines.
        ++row;
    }
}

DemoUiProbe DemoPanelProbe() {
    // On a 720-wide screen the panel starts at x = 40 and the language list at 360 - 296 = 64, so
    // x = 60 falls on the bare strip between them. Widening the list or moving the panel means
    // choosing a new point.
    return {{60, 250}, kPanel};
}
