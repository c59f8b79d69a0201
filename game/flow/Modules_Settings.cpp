// The record's settings operations beyond the dialog's eight entries: the mixer's gains, and the
// volume levels and accessibility switches with their saved entries. Saved values that are out of
// range (a hand-edited store, a future version) are clamped, said once in the log.
#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/flow/PlayerControls.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/state/SavedValues.h"

namespace game {

namespace {

/// The verified entry as a number, or `fallback` when missing or not verified.
int LoadNumber(std::string_view name, int fallback) {
    const std::string v = SaveLoadData::LoadData(name, true);
    return v.empty() ? fallback : saved::ParseInt(v);
}

void Clamp(int& value, int lo, int hi, const char* what) {
    const int kept = std::clamp(value, lo, hi);
    if (kept == value) return;
    LOG_WARN("settings: the saved %s %d is outside %d..%d; %d is used", what, value, lo, hi, kept);
    value = kept;
}

} // namespace

void ModulesRecord::ApplySoundSettings() const {
    engine::AudioDevice& mixer = engine::AudioDevice::Current();
    const float music = volumeBackground == 1 ? static_cast<float>(volumeMusicLevel) / 100.0f : 0.0f;
    const float effects = volumeAction == 1 ? static_cast<float>(volumeEffectsLevel) / 100.0f : 0.0f;
    mixer.SetBusGain(engine::AudioBus::music, music);
    mixer.SetBusGain(engine::AudioBus::effects, effects);
}

void ModulesRecord::LoadAccessSettings() {
    volumeMusicLevel = LoadNumber("SaveVolumeMusicLevel", 100);
    volumeEffectsLevel = LoadNumber("SaveVolumeEffectsLevel", 100);
    colorBlindCues = LoadNumber("SaveColorBlindCues", 0);
    largeText = LoadNumber("SaveLargeText", 0);
    Clamp(volumeMusicLevel, 0, 100, "music volume");
    Clamp(volumeEffectsLevel, 0, 100, "effects volume");
    Clamp(colorBlindCues, 0, 1, "colour-blind switch");
    Clamp(largeText, 0, 1, "large-text switch");
    if (const std::string keys = SaveLoadData::LoadData("SaveKeyBindings", true); !keys.empty()) {
        int fixes = 0;
        keyBindings = ParseKeyBindings(keys, &fixes);
        if (fixes > 0)
            LOG_WARN("settings: %d saved key binding(s) were unknown, reserved or taken twice; their "
                     "defaults are used",
                     fixes);
    }
    // The dialog's own settings read back as they were saved; a value no control can produce
    // would put the swipe thresholds or the switches out of reach.
    Clamp(valueSensitivity, 0, 100, "sensitivity");
    Clamp(volumeBackground, 0, 1, "music switch");
    Clamp(volumeAction, 0, 1, "sound switch");
    Clamp(reducedEffect, 0, 2, "effects level");
    Clamp(countryEnemy, 0, 1, "competitor source");
    Clamp(curvedWorld, 0, 1, "curved-world switch");
}

void ModulesRecord::SaveAccessSettings() const {
    SaveLoadData::SaveData("SaveVolumeMusicLevel", saved::IntText(volumeMusicLevel), true);
    SaveLoadData::SaveData("SaveVolumeEffectsLevel", saved::IntText(volumeEffectsLevel), true);
    SaveLoadData::SaveData("SaveColorBlindCues", saved::IntText(colorBlindCues), true);
    SaveLoadData::SaveData("SaveLargeText", saved::IntText(largeText), true);
    SaveLoadData::SaveData("SaveKeyBindings", KeyBindingsText(keyBindings), true);
}

} // namespace game
