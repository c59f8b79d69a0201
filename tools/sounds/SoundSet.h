// The list of sounds the synthesiser writes: each clip's name as the game refers to it, its file,
// and how it is made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Dsp.h"

namespace sounds {

struct SoundRecipe {
    const char* name; ///< the clip name the game uses
    const char* file; ///< file name in the sounds folder
    bool loop;        ///< music: loops seamlessly, so no fades at its ends
    double peak;      ///< ceiling of the loudest sample, 0..1: room for the sounds it plays over
    double loudness;  ///< RMS level it is brought to, dBFS (quieter when the ceiling stops it)
    Buffer (*make)();
};

const std::vector<SoundRecipe>& SoundRecipes();
/// The finished 16-bit mono samples of one recipe at `kRate`.
std::vector<int16_t> Synthesize(const SoundRecipe& recipe);
/// The manifest (sounds.json) naming every file.
std::string Manifest();

} // namespace sounds
