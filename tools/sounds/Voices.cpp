// The characters' voices: one short call each, played when the character page shows them. A
// buzzing source (the vocal folds) through three resonances that glide from vowel to vowel
// (the mouth), with breath for the "h" sounds; each character has its own pitch, vowel colour
// and phrase so seven calls tell seven characters apart. The robot's voice is square and
// stepped, ring-modulated.
#include <algorithm>

#include "Recipes.h"

namespace sounds {

namespace {

struct Vowel {
    double f1, f2, f3; ///< formant frequencies of an adult voice, Hz
};
constexpr Vowel kA{730, 1090, 2440}, kE{530, 1840, 2480}, kI{270, 2290, 3010}, kO{570, 840, 2410},
    kU{300, 870, 2240}, kEr{490, 1350, 1690};

/// One voiced stretch: pitch glides from `hz` to `hzEnd`, the mouth from `from` to `to`.
struct Syllable {
    double start = 0, length = 0.3; ///< seconds
    double hz = 200, hzEnd = 200;   ///< pitch of the voice
    Vowel from = kA, to = kA;
    double breath = 0; ///< seconds of "h" at the start
    double amp = 1;
    double vibrato = 0.15; ///< semitones at 5.5 Hz
    double ring = 0;       ///< ring-modulation frequency, Hz (0: none): the robot's metal
    Wave wave = Wave::saw;
};

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

/// Adds one syllable; `mouth` scales the formants (smaller mouths, higher resonances).
void AddSyllable(Buffer& out, const Syllable& s, double mouth, uint32_t seed) {
    Osc voice, ring;
    Noise noise(seed);
    Filter f1, f2, f3;
    const size_t first = static_cast<size_t>(s.start * kRate);
    const size_t count = static_cast<size_t>(s.length * kRate);
    const double attack = 0.025, release = 0.08;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate, u = t / s.length;
        const double glide = u * u * (3 - 2 * u);
        const double vib = Pow(2.0, s.vibrato * Sin(5.5 * t) / 12.0);
        const double hz = s.hz * Pow(s.hzEnd / s.hz, u) * vib;
        // The breath fades out as the voice comes in.
        const double h = s.breath > 0 ? std::clamp(1.0 - t / s.breath, 0.0, 1.0) : 0.0;
        double source = voice.Step(s.wave, hz) * (1.0 - h) + noise.Next() * (0.06 + 0.9 * h);
        if (s.ring > 0) source *= 0.5 + 0.5 * ring.Step(Wave::sine, s.ring);
        const double cap = kRate / 6.5;
        const double a = f1.Step(source, std::min(cap, Lerp(s.from.f1, s.to.f1, glide) * mouth), 0.18).band;
        const double b = f2.Step(source, std::min(cap, Lerp(s.from.f2, s.to.f2, glide) * mouth), 0.16).band;
        const double c = f3.Step(source, std::min(cap, Lerp(s.from.f3, s.to.f3, glide) * mouth), 0.2).band;
        double env = std::min(1.0, t / attack) * std::clamp((s.length - t) / release, 0.0, 1.0);
        out[first + i] += s.amp * env * (a + 0.55 * b + 0.3 * c);
    }
}

} // namespace

Buffer VoiceMilo() { // "Hey!" — bright and friendly
    Buffer b = Silence(0.55);
    AddSyllable(b, {.length = 0.5, .hz = 175, .hzEnd = 150, .from = kE, .to = kI, .breath = 0.06}, 1.0, 71);
    return b;
}

Buffer VoiceZara() { // "Yeah!" — quick and rising
    Buffer b = Silence(0.6);
    AddSyllable(b, {.length = 0.55, .hz = 250, .hzEnd = 310, .from = kI, .to = kA, .vibrato = 0.25}, 1.15,
                72);
    return b;
}

Buffer VoiceKenji() { // "Hai!" — short and crisp
    Buffer b = Silence(0.42);
    AddSyllable(b,
                {.length = 0.38, .hz = 150, .hzEnd = 175, .from = kA, .to = kI, .breath = 0.05, .vibrato = 0},
                1.0, 73);
    return b;
}

Buffer VoiceRosa() { // "Woo-hoo!" — the second one higher
    Buffer b = Silence(0.8);
    AddSyllable(b, {.length = 0.32, .hz = 260, .hzEnd = 330, .from = kU, .to = kO}, 1.15, 74);
    AddSyllable(b,
                {.start = 0.36,
                 .length = 0.42,
                 .hz = 360,
                 .hzEnd = 300,
                 .from = kU,
                 .to = kO,
                 .breath = 0.07,
                 .vibrato = 0.35},
                1.15, 75);
    return b;
}

Buffer VoiceBruno() { // "Ho ho!" — deep and round
    Buffer b = Silence(0.75);
    AddSyllable(b, {.length = 0.3, .hz = 108, .hzEnd = 100, .from = kO, .to = kU, .breath = 0.08}, 0.92, 76);
    AddSyllable(b,
                {.start = 0.34, .length = 0.38, .hz = 112, .hzEnd = 92, .from = kO, .to = kU, .breath = 0.08},
                0.92, 77);
    return b;
}

Buffer VoiceLuna() { // "Wheee!" — a long swoop up
    Buffer b = Silence(0.75);
    AddSyllable(
        b, {.length = 0.7, .hz = 320, .hzEnd = 560, .from = kU, .to = kI, .breath = 0.04, .vibrato = 0.4},
        1.2, 78);
    return b;
}

Buffer VoiceRex() { // "Beep-boop" — a robot: square, stepped, with a metal ring
    Buffer b = Silence(0.62);
    AddSyllable(b,
                {.length = 0.24,
                 .hz = 230,
                 .hzEnd = 230,
                 .from = kI,
                 .to = kI,
                 .vibrato = 0,
                 .ring = 60,
                 .wave = Wave::square},
                1.0, 79);
    AddSyllable(b,
                {.start = 0.3,
                 .length = 0.3,
                 .hz = 165,
                 .hzEnd = 150,
                 .from = kU,
                 .to = kEr,
                 .vibrato = 0,
                 .ring = 60,
                 .wave = Wave::square},
                1.0, 80);
    return b;
}

} // namespace sounds
