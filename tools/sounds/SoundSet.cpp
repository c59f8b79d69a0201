// The sound list and the manifest.
#include "SoundSet.h"

#include "Recipes.h"

namespace sounds {

const std::vector<SoundRecipe>& SoundRecipes() {
    // Names are the game's own: the coin sound is "EatCoin" (its rising pitch is keyed on that name)
    // and the train horn is the obstacles' "audioHorn".
    static const std::vector<SoundRecipe> recipes = {
        {"audioBackgrond", "music_run.wav", true, 0.7, RunMusic},
        {"audioRoadBonus", "music_bonus_road.wav", true, 0.7, BonusRoadMusic},
        {"EatCoin", "coin.wav", false, 0.8, CoinPickup},
        {"audioButton", "button.wav", false, 0.8, ButtonClick},
        {"audioTapPlay", "tap_play.wav", false, 0.85, TapToPlay},
        {"audioOpenBox", "open_box.wav", false, 0.85, OpenBox},
        {"audioSwipeMove", "swipe_move.wav", false, 0.8, LaneSwoosh},
        {"audioSwipeUp", "swipe_up.wav", false, 0.8, SwipeUp},
        {"audioSwipeDown", "swipe_down.wav", false, 0.8, SwipeDown},
        {"audioUpSkis", "hoverboard_on.wav", false, 0.85, HoverboardOn},
        {"audioCollider", "stumble.wav", false, 0.9, StumbleThud},
        {"audioColliderDie", "crash.wav", false, 0.95, FatalCrash},
        {"audioSurprise", "surprise.wav", false, 0.85, Surprise},
        {"audioShowMessage", "dialog_open.wav", false, 0.75, DialogOpen},
        {"audioRocket", "jetpack.wav", false, 0.8, Jetpack},
        {"audioCable", "head_start.wav", false, 0.8, HeadStartRide},
        {"audioTrapoline", "trampoline.wav", false, 0.85, TrampolineBoing},
        {"audioBrokenGlass", "broken_glass.wav", false, 0.85, BrokenGlass},
        {"audioParReborn", "revive.wav", false, 0.85, ReviveSparkle},
        {"audioParColSkis", "hoverboard_crash.wav", false, 0.9, HoverboardCrash},
        {"audioBonusText", "bonus_text.wav", false, 0.8, BonusText},
        {"audioEatBonusBox", "bonus_box.wav", false, 0.8, BonusBox},
        {"audioPoStart", "siren_start.wav", false, 0.8, SirenStart},
        {"audioPoNear", "siren_near.wav", false, 0.85, SirenNear},
        {"audioPoFar", "siren_far.wav", false, 0.5, SirenFar},
        {"audioHorn", "train_horn.wav", false, 0.85, TrainHorn},
    };
    return recipes;
}

std::vector<int16_t> Synthesize(const SoundRecipe& recipe) {
    Buffer b = recipe.make();
    if (!recipe.loop) FadeEdges(b, 0.002, 0.01);
    Normalize(b, recipe.peak);
    return ToPcm(b);
}

std::string Manifest() {
    std::string out =
        "{\n  \"version\": 1,\n  \"sampleRate\": " + std::to_string(kRate) + ",\n  \"clips\": [\n";
    const auto& recipes = SoundRecipes();
    for (size_t i = 0; i < recipes.size(); ++i) {
        out += std::string("    {\"name\": \"") + recipes[i].name + "\", \"file\": \"" + recipes[i].file +
               "\", \"loop\": " + (recipes[i].loop ? "true" : "false") + "}" +
               (i + 1 < recipes.size() ? "," : "") + "\n";
    }
    return out + "  ]\n}\n";
}

} // namespace sounds
