// The synthesiser's building blocks.
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace sounds {

namespace {

// Generates sound as buffers of doubles at kRate samples per second. AddTone and AddNoise run a
// source through an optional or fixed filter and an envelope, one step per sample, and add the
// result to what the buffer already holds. Oscillator, filter, noise and envelope carry state from
// sample to sample, so each sound needs its own set and exactly one step per sample. Levels may
// pass ±1 while mixing; normalising and ToPcm come last.
constexpr double kLn2 = 0.69314718055994530942;

// Correction that rounds off a jump within one sample on either side of the phase wrap. It runs
// from 0 down to -1 just after the jump and from 0 up to 1 just before it. With dt = 0 neither
// branch is taken, so nothing is divided by zero.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wrap01(double p) {
    return p - std::floor(p);
}

size_t Samples(double seconds) {
    return seconds > 0 ? static_cast<size_t>(std::floor(seconds * kRate + 0.5)) : 0;
}

// Linear attack and release around a held or decaying level; `level` carries the decay.
struct Envelope {
    // decayStep is the factor per sample that leaves 0.001 of the level (-60 dB) after `decay`
    // seconds.
    double attack, release, length, decayStep, level = 1.0;
    Envelope(double a, double r, double len, double decay)
        : attack(a), release(r), length(len), decayStep(decay > 0 ? Exp(Log(0.001) / (decay * kRate)) : 1.0) {
    }
    double Next(double t) {
        double v = level;
        level *= decayStep;
        if (attack > 0 && t < attack) v *= t / attack;
        if (release > 0 && t > length - release) v *= std::max(0.0, (length - t) / release);
        return v;
    }
};

void Put(Buffer& out, size_t index, double v, bool wrap) {
    // Must come before the modulo, which would divide by zero on an empty buffer.
    if (out.empty()) return;
    if (wrap) index %= out.size();
    if (index < out.size()) out[index] += v;
}

} // namespace

double Sin(double cycles) {
    double x = Wrap01(cycles);
    if (x >= 0.5) x -= 1.0; // [-0.5, 0.5)
    if (x > 0.25)
        x = 0.5 - x;
    else if (x < -0.25)
        x = -0.5 - x; // sin(π − t) = sin t
    double t = x * 2.0 * kPi, t2 = t * t;
    // Taylor series up to t^13 in nested form; folding to a quarter wave first keeps t within
    // ±π/2, where these few terms suffice.
    return t * (1 - t2 / 6 * (1 - t2 / 20 * (1 - t2 / 42 * (1 - t2 / 72 * (1 - t2 / 110 * (1 - t2 / 156))))));
}

// Splits x into k · ln 2 + r with r within about ±0.35, sums the series for r and scales by 2^k.
// For x = 1, k is 1 and r about 0.307. The clamp keeps the result finite and above zero.
double Exp(double x) {
    x = std::clamp(x, -700.0, 700.0);
    double k = std::floor(x / kLn2 + 0.5);
    double r = x - k * kLn2, term = 1.0, sum = 1.0;
    for (int n = 1; n <= 16; ++n) {
        term *= r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

double Log(double x) {
    // Also catches NaN. Pow of a zero base thus gives a tiny positive number for exponent 1, not
    // 0.
    if (!(x > 0)) return -745.0;
    int e = 0;
    double m = std::frexp(x, &e); // [0.5, 1)
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --e;
    }
    // Uses ln m = 2(s + s³/3 + s⁵/5 + …). With m between √½ and √2, s stays within ±0.172 and ten
    // terms are enough.
    double s = (m - 1.0) / (m + 1.0), s2 = s * s, term = s, sum = 0.0;
    for (int n = 1; n <= 19; n += 2) {
        sum += term / n;
        term *= s2;
    }
    return 2.0 * sum + e * kLn2;
}

double Pow(double base, double exponent) {
    return Exp(exponent * Log(base));
}

double NoteHz(double midi) {
    return 440.0 * Pow(2.0, (midi - 69.0) / 12.0);
}

double SoftClip(double x) {
    if (x >= 3.0) return 1.0;
    if (x <= -3.0) return -1.0;
    // Reaches exactly 1 at x = 3 (3 · 36 / 108), so it meets the limits above without a step.
    return x * (27.0 + x * x) / (27.0 + 9.0 * x * x);
}

// A 32-bit xorshift generator. Zero would stay zero for ever, which is why the constructor
// replaces a zero seed.
double Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

Filter::Out Filter::Step(double in, double cutoffHz, double resonance) {
    if (cutoffHz != cutoff_) {
        cutoff_ = cutoffHz;
        // The clamp tops out at 3675 Hz, where f is 2 · sin 30° = 1.
        f_ = 2.0 * Sin(std::clamp(cutoffHz, 10.0, kRate / 6.0) / (2.0 * kRate));
    }
    const double f = f_;
    // The order matters: low takes the previous band, high the new low, and band the new high.
    low_ += f * band_;
    double high = in - low_ - resonance * band_;
    band_ += f * high;
    return {low_, band_, high};
}

double Osc::Step(Wave wave, double hz) {
    double dt = std::clamp(hz / kRate, 0.0, 0.49);
    double p = phase_, v = 0.0;
    auto pulse = [&](double duty) {
        double s = p < duty ? 1.0 : -1.0;
        s += PolyBlep(p, dt);
        // The argument is the phase since the falling edge: with duty 0.25 it is 0 at p = 0.25.
        s -= PolyBlep(Wrap01(p + 1.0 - duty), dt);
        return s - (2.0 * duty - 1.0); // no DC offset for narrow pulses
    };
    switch (wave) {
    case Wave::sine:
        v = Sin(p);
        break;
    case Wave::triangle:
        v = 1.0 - 4.0 * std::fabs(p - 0.5);
        break;
    case Wave::square:
        v = pulse(0.5);
        break;
    case Wave::pulse25:
        v = pulse(0.25);
        break;
    case Wave::pulse12:
        v = pulse(0.125);
        break;
    case Wave::saw:
        v = 2.0 * p - 1.0 - PolyBlep(p, dt);
        break;
    }
    phase_ = Wrap01(phase_ + dt);
    return v;
}

void AddTone(Buffer& out, const Tone& t, bool wrap) {
    size_t n = Samples(t.length), s0 = Samples(t.start);
    // Ratio per sample, so that n multiplications lead from hz to hzEnd; hz must not be zero.
    double glide = t.hzEnd > 0 && n > 0 ? Pow(t.hzEnd / t.hz, 1.0 / static_cast<double>(n)) : 1.0;
    double hz = t.hz;
    Envelope env(t.attack, t.release, t.length, t.decay);
    Osc osc;
    Filter filter;
    for (size_t i = 0; i < n; ++i) {
        double sec = static_cast<double>(i) / kRate;
        double f = hz;
        // Bends only this sample's frequency, leaving the glide in `hz` untouched.
        if (t.vibrato != 0) f *= Pow(2.0, t.vibrato * Sin(t.vibratoHz * sec) / 12.0);
        double v = osc.Step(t.wave, f);
        if (t.lowpassHz > 0) v = filter.Step(v, t.lowpassHz, 0.9).low;
        Put(out, s0 + i, v * t.amp * env.Next(sec), wrap);
        hz *= glide;
        if (!wrap && s0 + i + 1 >= out.size()) break;
    }
}

void AddNoise(Buffer& out, const NoiseBurst& b, bool wrap) {
    size_t n = Samples(b.length), s0 = Samples(b.start);
    double glide = b.hzEnd > 0 && n > 0 ? Pow(b.hzEnd / b.hz, 1.0 / static_cast<double>(n)) : 1.0;
    double hz = b.hz;
    Envelope env(b.attack, b.release, b.length, b.decay);
    Noise noise(b.seed);
    Filter filter;
    for (size_t i = 0; i < n; ++i) {
        double sec = static_cast<double>(i) / kRate;
        Filter::Out f = filter.Step(noise.Next(), hz, b.resonance);
        double v = b.shape == NoiseBurst::low ? f.low : b.shape == NoiseBurst::band ? f.band : f.high;
        Put(out, s0 + i, v * b.amp * env.Next(sec), wrap);
        hz *= glide;
        if (!wrap && s0 + i + 1 >= out.size()) break;
    }
}

Buffer Silence(double seconds) {
    return Buffer(Samples(seconds), 0.0);
}

void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    size_t in = std::min(Samples(inSeconds), b.size()), out = std::min(Samples(outSeconds), b.size());
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<double>(i) / in;
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / out;
}

void Normalize(Buffer& b, double peak) {
    double m = 0;
    for (double v : b) m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    double k = peak / m;
    for (double& v : b) v *= k;
}

void Normalize(Buffer& b, double peak, double loudnessDb) {
    double m = 0, sum = 0;
    for (double v : b) m = std::max(m, std::fabs(v)), sum += v * v;
    if (m <= 0 || b.empty()) return;
    const double rms = std::sqrt(sum / static_cast<double>(b.size()));
    // The smaller gain wins: at RMS 0.05 and peak 0.8, a target of -20 dB asks for 2, but a peak
    // limit of 0.9 allows only 1.125.
    const double k = std::min(std::pow(10.0, loudnessDb / 20.0) / rms, peak / m);
    for (double& v : b) v *= k;
}

std::vector<int16_t> ToPcm(const Buffer& b) {
    std::vector<int16_t> pcm(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::floor(std::clamp(b[i], -1.0, 1.0) * 32767.0 + 0.5));
    return pcm;
}

} // namespace sounds
