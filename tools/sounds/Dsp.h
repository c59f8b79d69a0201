// The synthesiser's building blocks. Everything is computed from + − × ÷ and exact library calls
// (floor, ldexp, frexp) in double precision, never from the C maths library's sin or exp, so
// that every machine and compiler writes the very same bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace sounds {

constexpr int kRate = 22050; ///< samples per second of every generated file
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

double Sin(double cycles); ///< sin(2π · cycles)
double Exp(double x);
double Log(double x); ///< natural logarithm; x > 0
double Pow(double base, double exponent);
/// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midi);
/// Soft saturation: about x for small x, never beyond ±1.
double SoftClip(double x);

/// Deterministic white noise in [−1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double Next();
    /// Uniform in [lo, hi].
    double Range(double lo, double hi) { return lo + (hi - lo) * (Next() * 0.5 + 0.5); }

private:
    uint32_t state_;
};

/// Chamberlin state-variable filter: low, band and high outputs of one input.
class Filter {
public:
    struct Out {
        double low, band, high;
    };
    /// `cutoffHz` up to about a sixth of the rate stays stable; `resonance` 0.1 (sharp) .. 1.4 (soft).
    Out Step(double in, double cutoffHz, double resonance = 1.0);

private:
    double low_ = 0, band_ = 0;
    double cutoff_ = -1, f_ = 0; // the coefficient of the last cutoff, which rarely changes
};

enum class Wave { sine, triangle, square, pulse25, pulse12, saw };

/// Band-limited oscillator (poly-BLEP edges for square, pulse and saw).
class Osc {
public:
    double Step(Wave wave, double hz);

private:
    double phase_ = 0;
};

/// One note or sweep added into a buffer.
struct Tone {
    double start = 0;    ///< seconds
    double length = 0.1; ///< seconds, release included
    double hz = 440;     ///< start frequency
    double hzEnd = 0;    ///< end frequency of an exponential glide; 0: no glide
    Wave wave = Wave::sine;
    double amp = 0.5;
    double attack = 0.004; ///< seconds of linear rise
    double release = 0.02; ///< seconds of linear fall at the end
    double decay = 0;      ///< seconds for the level to fall by 60 dB; 0: held
    double vibratoHz = 0;
    double vibrato = 0;   ///< depth in semitones
    double lowpassHz = 0; ///< 0: unfiltered
};
/// Adds `t` into `out`; with `wrap`, what runs past the end continues at the start (seamless loops).
void AddTone(Buffer& out, const Tone& t, bool wrap = false);

/// A burst of filtered noise added into a buffer.
struct NoiseBurst {
    double start = 0, length = 0.1;
    double amp = 0.5;
    double attack = 0.002, release = 0.02, decay = 0;
    enum Shape { low, band, high } shape = low;
    double hz = 2000; ///< filter cutoff at the start
    double hzEnd = 0; ///< cutoff at the end (exponential glide); 0: fixed
    double resonance = 1.0;
    uint32_t seed = 1;
};
void AddNoise(Buffer& out, const NoiseBurst& n, bool wrap = false);

Buffer Silence(double seconds);
/// Linear fades at both ends so a clip starts and ends at rest.
void FadeEdges(Buffer& b, double inSeconds, double outSeconds);
/// Scales so the largest magnitude is `peak` (a silent buffer stays silent).
void Normalize(Buffer& b, double peak);
/// Scales to an RMS level of `loudnessDb` dBFS, or less when the loudest sample would pass `peak`.
void Normalize(Buffer& b, double peak, double loudnessDb);
/// Rounded, clamped 16-bit samples.
std::vector<int16_t> ToPcm(const Buffer& b);

} // namespace sounds
