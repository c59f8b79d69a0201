// The sound list and the manifest.
#include "SoundSet.h"

#include "Recipes.h"

namespace sounds {

const std::vector<SoundRecipe>& SoundRecipes() {
    // Levels: every effect is brought to about the same loudness (a coin, heard dozens of times a
    // run, a little under the rest; the crash a little over), the music under the effects, and no
    // clip peaks above 70% of full scale, so the music and two or three effects at once stay clear
    // of clipping. Names are the game's own: the coin sound is "EatCoin" (its rising pitch is keyed on that
    // name) and the train horn is the obstacles' "audioHorn".
    static const std::vector<SoundRecipe> recipes = {
        {"audioBackgrond", "music_run.wav", true, 0.55, -16, RunMusic},
        {"audioRoadBonus", "music_bonus_road.wav", true, 0.55, -16, BonusRoadMusic},
        {"EatCoin", "coin.wav", false, 0.7, -17, CoinPickup},
        {"audioButton", "button.wav", false, 0.7, -17, ButtonClick},
        {"audioTapPlay", "tap_play.wav", false, 0.7, -15, TapToPlay},
        {"audioOpenBox", "open_box.wav", false, 0.7, -15, OpenBox},
        {"audioSwipeMove", "swipe_move.wav", false, 0.7, -18, LaneSwoosh},
        {"audioSwipeUp", "swipe_up.wav", false, 0.7, -17, SwipeUp},
        {"audioSwipeDown", "swipe_down.wav", false, 0.7, -17, SwipeDown},
        {"audioUpSkis", "hoverboard_on.wav", false, 0.7, -16, HoverboardOn},
        {"audioCollider", "stumble.wav", false, 0.75, -14, StumbleThud},
        {"audioColliderDie", "crash.wav", false, 0.8, -12, FatalCrash},
        {"audioSurprise", "surprise.wav", false, 0.7, -16, Surprise},
        {"audioShowMessage", "dialog_open.wav", false, 0.7, -17, DialogOpen},
        {"audioRocket", "jetpack.wav", false, 0.7, -16, Jetpack},
        {"audioCable", "head_start.wav", false, 0.7, -16, HeadStartRide},
        {"audioTrapoline", "trampoline.wav", false, 0.7, -15, TrampolineBoing},
        {"audioBrokenGlass", "broken_glass.wav", false, 0.7, -15, BrokenGlass},
        {"audioParReborn", "revive.wav", false, 0.7, -16, ReviveSparkle},
        {"audioParColSkis", "hoverboard_crash.wav", false, 0.75, -14, HoverboardCrash},
        {"audioBonusText", "bonus_text.wav", false, 0.7, -16, BonusText},
        {"audioEatBonusBox", "bonus_box.wav", false, 0.7, -16, BonusBox},
        {"audioPoStart", "siren_start.wav", false, 0.7, -17, SirenStart},
        {"audioPoNear", "siren_near.wav", false, 0.7, -17, SirenNear},
        {"audioPoFar", "siren_far.wav", false, 0.55, -19, SirenFar},
        {"audioHorn", "train_horn.wav", false, 0.7, -16, TrainHorn},
        // The character page's voices, "audioHero" + the character's id.
        {"audioHero001", "voice_001.wav", false, 0.7, -16, VoiceMilo},
        {"audioHero002", "voice_002.wav", false, 0.7, -16, VoiceZara},
        {"audioHero003", "voice_003.wav", false, 0.7, -16, VoiceKenji},
        {"audioHero004", "voice_004.wav", false, 0.7, -16, VoiceRosa},
        {"audioHero005", "voice_005.wav", false, 0.7, -16, VoiceBruno},
        {"audioHero006", "voice_006.wav", false, 0.7, -16, VoiceLuna},
        {"audioHero007", "voice_007.wav", false, 0.7, -16, VoiceRex},
    };
    return recipes;
}

std::vector<int16_t> Synthesize(const SoundRecipe& recipe) {
    Buffer b = recipe.make();
    if (!recipe.loop) FadeEdges(b, 0.002, 0.01);
    Normalize(b, recipe.peak, recipe.loudness);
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
