// The game's sound effects. Times in seconds, pitches as MIDI notes or Hz; levels are relative,
// each clip is normalised afterwards.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Recipes.h"

namespace sounds {

namespace {

// Two-tone sirens alternate between a high and a low note.
void SirenTones(Buffer& b, double hiHz, double loHz, double step, double amp, double lowpassHz) {
    // Only whole steps are played and a remainder stays silent. A clip of 1.4 s with steps of 0.35
    // s gives four tones: high, low, high, low.
    int steps = static_cast<int>(static_cast<double>(b.size()) / kRate / step);
    for (int i = 0; i < steps; ++i) {
        double hz = i % 2 == 0 ? hiHz : loHz;
        // Every tone starts a new oscillator, so the short attack and release bring the level to
        // zero between notes and hide the jump in phase.
        AddTone(b, {.start = i * step,
                    .length = step,
                    .hz = hz,
                    .wave = Wave::triangle,
                    .amp = amp,
                    .attack = 0.01,
                    .release = 0.015,
                    .lowpassHz = lowpassHz});
        // A quiet square wave an octave higher adds bite to the soft triangle; it must share
        // start, length and filter with the tone above to sound as one voice.
        AddTone(b, {.start = i * step,
                    .length = step,
                    .hz = hz * 2,
                    .wave = Wave::square,
                    .amp = amp * 0.18,
                    .attack = 0.01,
                    .release = 0.015,
                    .lowpassHz = lowpassHz});
    }
}

} // namespace

Buffer CoinPickup() {
    Buffer b = Silence(0.32);
    // Fields left out keep the defaults of Tone, here a 4 ms attack and no decay. The 5 ms release
    // begins at 0.06 s, just when the second note starts, so the two cross over without a gap.
    AddTone(b, {.start = 0.0,
                .length = 0.065,
                .hz = NoteHz(83),
                .wave = Wave::square,
                .amp = 0.5,
                .release = 0.005});
    AddTone(
        b, {.start = 0.06, .length = 0.26, .hz = NoteHz(88), .wave = Wave::square, .amp = 0.5, .decay = 0.3});
    // A soft sine an octave above the second note (12 MIDI steps). It decays faster, so the
    // brightness goes first.
    AddTone(b, {.start = 0.06, .length = 0.26, .hz = NoteHz(100), .amp = 0.15, .decay = 0.2});
    return b;
}

Buffer SwipeUp() {
    Buffer b = Silence(0.2);
    AddTone(b,
            {.length = 0.19, .hz = 280, .hzEnd = 820, .wave = Wave::triangle, .amp = 0.6, .release = 0.06});
    // The noise band climbs together with the tone, which makes the upward movement clear. The
    // fixed seed yields the same samples on every run; another seed changes the clip.
    AddNoise(b, {.length = 0.19,
                 .amp = 0.5,
                 .attack = 0.03,
                 .release = 0.1,
                 .shape = NoiseBurst::band,
                 .hz = 800,
                 .hzEnd = 3000,
                 .resonance = 0.5,
                 .seed = 11});
    return b;
}

Buffer SwipeDown() {
    Buffer b = Silence(0.24);
    // Falls where SwipeUp rises, in tone and noise alike, so that the two gestures can be told
    // apart by ear. Both layers end 10 ms before the buffer does.
    AddTone(b,
            {.length = 0.23, .hz = 700, .hzEnd = 170, .wave = Wave::triangle, .amp = 0.6, .release = 0.07});
    AddNoise(b, {.length = 0.23,
                 .amp = 0.5,
                 .attack = 0.02,
                 .release = 0.12,
                 .shape = NoiseBurst::band,
                 .hz = 2500,
                 .hzEnd = 450,
                 .resonance = 0.5,
                 .seed = 12});
    return b;
}

Buffer LaneSwoosh() {
    Buffer b = Silence(0.2);
    // Noise alone, without a pitch. The slow attack ends at 0.07 s and the release starts at 0.08
    // s, so the level swells and sinks with hardly any plateau while the band sweeps upwards.
    AddNoise(b, {.length = 0.2,
                 .amp = 1.0,
                 .attack = 0.07,
                 .release = 0.12,
                 .shape = NoiseBurst::band,
                 .hz = 500,
                 .hzEnd = 2600,
                 .resonance = 0.4,
                 .seed = 13});
    return b;
}

Buffer StumbleThud() {
    Buffer b = Silence(0.35);
    // The decay is down by 60 dB after 0.25 s, when the pitch is near 59 Hz. The end value of 45
    // Hz therefore mostly sets how steeply the pitch drops.
    AddTone(b, {.length = 0.34, .hz = 125, .hzEnd = 45, .amp = 1.0, .attack = 0.002, .decay = 0.25});
    // A short dull burst on top gives the impact; its level is down by 60 dB after 0.08 s, long
    // before the tone's.
    AddNoise(b, {.length = 0.12, .amp = 0.7, .decay = 0.08, .shape = NoiseBurst::low, .hz = 450, .seed = 14});
    return b;
}

Buffer FatalCrash() {
    Buffer b = Silence(1.0);
    AddTone(b, {.length = 0.9, .hz = 95, .hzEnd = 30, .amp = 1.0, .attack = 0.002, .decay = 0.6});
    // The cutoff sinks from 3200 to 300 Hz, so the crash starts bright and ends as a rumble.
    // Starting above 3675 Hz would change nothing at first, since the filter clamps there.
    AddNoise(b, {.length = 0.95,
                 .amp = 0.9,
                 .decay = 0.55,
                 .shape = NoiseBurst::low,
                 .hz = 3200,
                 .hzEnd = 300,
                 .seed = 15});
    // A second hit 0.12 s after the first, with its own seed so that it is not a copy of the same
    // noise. Without hzEnd its cutoff stays fixed.
    AddNoise(b, {.start = 0.12,
                 .length = 0.4,
                 .amp = 0.5,
                 .decay = 0.3,
                 .shape = NoiseBurst::band,
                 .hz = 1400,
                 .resonance = 0.6,
                 .seed = 16});
    // Metal: inharmonic partials ring a little longer than the noise.
    const double partials[] = {523, 1188, 1770, 2452, 3130};
    for (double hz : partials)
        AddTone(b, {.start = 0.01, .length = 0.8, .hz = hz, .amp = 0.12, .decay = 0.45});
    return b;
}

Buffer SirenStart() {
    // A wail that winds up from low to full pitch, then once round its cycle: one oscillator all
    // the way, so the turns of the sweep do not click.
    Buffer b = Silence(1.6);
    // Oscillator and filter live outside the loop because their state has to carry over through
    // all three parts of the sweep. AddTone could not do this: it knows a single glide per call.
    Osc osc;
    Filter filter;
    // Moves by equal ratios, as the ear hears pitch: halfway from 380 to 1100 Hz lies about 647
    // Hz, not 740.
    auto glide = [](double from, double to, double x) { return from * Pow(to / from, x); };
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Neighbouring parts share their boundary pitch, 1100 Hz at 0.8 s and 700 Hz at 1.2 s.
        // Changing one end value means changing the one it meets, or the pitch jumps.
        const double hz = t < 0.8   ? glide(380, 1100, t / 0.8)
                          : t < 1.2 ? glide(1100, 700, (t - 0.8) / 0.4)
                                    : glide(700, 1100, (t - 1.2) / 0.4);
        // The smallest of the three wins: a rise over 0.15 s, full level, and a fall over the last
        // 0.12 s. The 1.6 has to match the buffer length, as the level would turn negative after
        // it.
        const double level = std::min({1.0, t / 0.15, (1.6 - t) / 0.12});
        b[i] = 0.7 * level * filter.Step(osc.Step(Wave::triangle, hz), 2600, 0.9).low;
    }
    return b;
}

Buffer SirenNear() {
    Buffer b = Silence(1.4);
    SirenTones(b, 960, 770, 0.35, 0.8, 3500);
    return b;
}

Buffer SirenFar() {
    // Receding: a touch lower (Doppler), duller and fading away.
    Buffer b = Silence(1.4);
    // Both notes are lowered by nearly the same factor, about 0.94 against SirenNear, so the
    // interval between them stays recognisable. The lower cutoff of 1300 Hz takes off the
    // brightness.
    SirenTones(b, 900, 722, 0.35, 0.8, 1300);
    // A straight fade over the whole clip from full level to about 0.3, applied after mixing so
    // that both layers of every tone sink together.
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= 1.0 - 0.7 * static_cast<double>(i) / static_cast<double>(b.size());
    return b;
}

Buffer TrainHorn() {
    Buffer b = Silence(1.25);
    const int chord[] = {63, 66, 70, 71}; // the slightly sour chord of a diesel horn
    // All four notes start together with the same vibrato, so the chord wavers as one horn. Notes
    // 70 and 71 lie a semitone apart, and their beating gives the roughness. The sum may pass 1,
    // which does no harm in a buffer of doubles.
    for (int note : chord)
        AddTone(b, {.length = 1.25,
                    .hz = NoteHz(note),
                    .wave = Wave::saw,
                    .amp = 0.3,
                    .attack = 0.06,
                    .release = 0.3,
                    .vibratoHz = 5.5,
                    .vibrato = 0.06,
                    .lowpassHz = 1800});
    return b;
}

Buffer ButtonClick() {
    Buffer b = Silence(0.06);
    AddTone(b, {.length = 0.05, .hz = 1800, .amp = 0.8, .attack = 0.001, .decay = 0.03});
    // Half the frequency of the sine above and only 20 ms long; it gives the click some body
    // without being heard as a second note.
    AddTone(b,
            {.length = 0.02, .hz = 900, .wave = Wave::square, .amp = 0.25, .attack = 0.001, .decay = 0.012});
    return b;
}

Buffer TapToPlay() {
    Buffer b = Silence(0.45);
    const int notes[] = {84, 88, 91};
    // The notes start at 0, 0.07 and 0.14 s and overlap. The last one asks for more time than the
    // buffer has, so AddTone stops at 0.45 s, when the decay has already lowered it by some 53 dB.
    for (int i = 0; i < 3; ++i)
        AddTone(b, {.start = i * 0.07,
                    .length = i == 2 ? 0.38 : 0.12,
                    .hz = NoteHz(notes[i]),
                    .wave = Wave::pulse25,
                    .amp = 0.45,
                    .decay = i == 2 ? 0.35 : 0.12});
    // Starts with the third note, an octave above it, and adds a little shine to the final tone.
    AddTone(b, {.start = 0.14, .length = 0.3, .hz = NoteHz(103), .amp = 0.12, .decay = 0.25});
    return b;
}

Buffer DialogOpen() {
    Buffer b = Silence(0.35);
    // A quick rise of about an octave. Its release begins at 0.06 s, exactly where the bell tone
    // below comes in.
    AddTone(b, {.length = 0.09, .hz = 400, .hzEnd = 820, .amp = 0.6, .release = 0.03});
    AddTone(b, {.start = 0.06, .length = 0.29, .hz = NoteHz(91), .amp = 0.35, .decay = 0.25});
    // A ratio that is not a whole number sounds like struck metal instead of blending in as a
    // harmonic. The shorter decay lets it colour only the start.
    AddTone(
        b,
        {.start = 0.06, .length = 0.29, .hz = NoteHz(91) * 2.76, .amp = 0.08, .decay = 0.12}); // bell partial
    return b;
}

Buffer OpenBox() {
    Buffer b = Silence(0.95);
    // The low resonance value makes a narrow band, so the noise has a hint of pitch that rises
    // like a creaking lid.
    AddNoise(b, {.length = 0.12,
                 .amp = 0.5,
                 .attack = 0.03,
                 .release = 0.04,
                 .shape = NoiseBurst::band,
                 .hz = 320,
                 .hzEnd = 520,
                 .resonance = 0.2,
                 .seed = 21});
    // Comes in at 0.1 s while the noise is still fading, which ties the two together.
    AddTone(b, {.start = 0.1, .length = 0.06, .hz = 200, .hzEnd = 650, .amp = 0.7, .release = 0.02});
    const int chime[] = {84, 88, 91, 96};
    // A rising major chord, one note every 0.07 s. The last starts at 0.37 s and ends at 0.87 s,
    // inside the buffer; a further note or a wider spacing needs a longer clip.
    for (int i = 0; i < 4; ++i)
        AddTone(b, {.start = 0.16 + i * 0.07,
                    .length = 0.5,
                    .hz = NoteHz(chime[i]),
                    .wave = Wave::triangle,
                    .amp = 0.4,
                    .decay = 0.4});
    return b;
}

Buffer HoverboardOn() {
    Buffer b = Silence(0.6);
    // The hum gets a buffer of its own so that the tremolo below touches only the hum and not the
    // chime. It must not be longer than `b`, since the loop writes to `b` by the hum's index.
    Buffer hum = Silence(0.45);
    AddTone(hum, {.length = 0.45,
                  .hz = 110,
                  .hzEnd = 440,
                  .wave = Wave::saw,
                  .amp = 0.6,
                  .attack = 0.02,
                  .release = 0.08,
                  .lowpassHz = 2400});
    // Sin takes cycles, so 18 times the seconds is an 18 Hz wobble; the gain moves between 0.5 and
    // 1.
    for (size_t i = 0; i < hum.size(); ++i)
        b[i] += hum[i] * (0.75 + 0.25 * Sin(18.0 * static_cast<double>(i) / kRate));
    // The chime enters as the hum begins its release at 0.37 s and runs exactly to the end of the
    // clip.
    AddTone(b, {.start = 0.38, .length = 0.22, .hz = NoteHz(88), .amp = 0.3, .decay = 0.2});
    return b;
}

Buffer HoverboardCrash() {
    Buffer b = Silence(0.55);
    AddTone(b, {.length = 0.3,
                .hz = 1200,
                .hzEnd = 150,
                .wave = Wave::square,
                .amp = 0.4,
                .release = 0.05,
                .lowpassHz = 3000});
    // Crackle: noise let through in short random bursts.
    Noise gate(31);
    Buffer crackle = Silence(0.5);
    AddNoise(crackle,
             {.length = 0.5, .amp = 0.8, .decay = 0.35, .shape = NoiseBurst::high, .hz = 1500, .seed = 32});
    double open = 0;
    for (size_t i = 0; i < crackle.size(); ++i) {
        // Every 220 samples, about 10 ms, a new draw decides the gain. Values lie between -1 and
        // 1, so passing 0.1 happens in roughly 45 of 100 cases; otherwise 0.15 is let through. The
        // draw at i = 0 replaces the starting value before it is used.
        if (i % 220 == 0) open = gate.Next() > 0.1 ? 1.0 : 0.15;
        b[i] += crackle[i] * open;
    }
    return b;
}

Buffer Jetpack() {
    Buffer b = Silence(1.6);
    AddNoise(b, {.length = 1.6,
                 .amp = 1.0,
                 .attack = 0.08,
                 .release = 0.45,
                 .shape = NoiseBurst::low,
                 .hz = 900,
                 .seed = 41});
    // A quieter band higher up adds hiss over the roar. It uses another seed, so the two layers
    // are not made from the same noise.
    AddNoise(b, {.length = 1.6,
                 .amp = 0.25,
                 .attack = 0.05,
                 .release = 0.5,
                 .shape = NoiseBurst::band,
                 .hz = 2200,
                 .resonance = 0.7,
                 .seed = 42});
    AddTone(b, {.length = 1.6, .hz = 58, .amp = 0.35, .attack = 0.1, .release = 0.5});
    // Applied last so that roar, hiss and the deep tone flutter together, 12 times a second
    // between 0.7 and 1.
    for (size_t i = 0; i < b.size(); ++i) b[i] *= 0.85 + 0.15 * Sin(12.0 * static_cast<double>(i) / kRate);
    return b;
}

Buffer HeadStartRide() {
    Buffer b = Silence(1.6);
    AddTone(b, {.length = 1.6,
                .hz = 70,
                .hzEnd = 150,
                .wave = Wave::saw,
                .amp = 0.6,
                .attack = 0.05,
                .release = 0.4,
                .vibratoHz = 9,
                .vibrato = 0.3,
                .lowpassHz = 700});
    // Starts and ends at twice the pitch of the saw and glides over the same time, so it stays an
    // octave above. Only the saw has vibrato, so the two shift slightly against each other.
    AddTone(b, {.length = 1.6,
                .hz = 140,
                .hzEnd = 300,
                .wave = Wave::square,
                .amp = 0.15,
                .attack = 0.05,
                .release = 0.4,
                .lowpassHz = 900});
    // The long attack lets the wind build up after the motor has begun, and the rising band
    // suggests gaining speed.
    AddNoise(b, {.length = 1.6,
                 .amp = 0.45,
                 .attack = 0.3,
                 .release = 0.5,
                 .shape = NoiseBurst::band,
                 .hz = 700,
                 .hzEnd = 2500,
                 .resonance = 0.6,
                 .seed = 51});
    return b;
}

Buffer TrampolineBoing() {
    Buffer b = Silence(0.6);
    AddTone(b, {.length = 0.6,
                .hz = 190,
                .hzEnd = 540,
                .amp = 0.8,
                .attack = 0.003,
                .decay = 0.55,
                .vibratoHz = 14,
                .vibrato = 1.2});
    // Both pitches are doubled while length and vibrato are the same, so this stays exactly an
    // octave above the sine through every wobble. Change the vibrato in both places or they drift
    // apart. The faster decay leaves the pure tone at the end.
    AddTone(b, {.length = 0.6,
                .hz = 380,
                .hzEnd = 1080,
                .wave = Wave::triangle,
                .amp = 0.15,
                .decay = 0.3,
                .vibratoHz = 14,
                .vibrato = 1.2});
    return b;
}

Buffer BrokenGlass() {
    Buffer b = Silence(0.9);
    AddNoise(b, {.length = 0.3,
                 .amp = 0.7,
                 .attack = 0.001,
                 .decay = 0.12,
                 .shape = NoiseBurst::high,
                 .hz = 3000,
                 .seed = 61});
    // Serves as a repeatable source of random numbers, not as sound. The draws depend on their
    // order: adding or moving a Range call changes every shard after it.
    Noise shards(62);
    for (int i = 0; i < 16; ++i) {
        // The latest start is 0.5 s and each shard lasts 0.3 s, so all of them end before the
        // clip's 0.9 s.
        double start = shards.Range(0.0, 0.5);
        AddTone(b, {.start = start,
                    .length = 0.3,
                    .hz = shards.Range(2200, 6500),
                    .amp = shards.Range(0.1, 0.35),
                    .attack = 0.001,
                    .decay = shards.Range(0.05, 0.2)});
    }
    return b;
}

Buffer ReviveSparkle() {
    Buffer b = Silence(1.1);
    const int notes[] = {72, 76, 79, 84, 88, 91, 96};
    // Seven notes climb 0.065 s apart and ring into each other; the last ends at 0.94 s.
    for (int i = 0; i < 7; ++i) {
        double hz = NoteHz(notes[i]);
        AddTone(b, {.start = i * 0.065,
                    .length = 0.55,
                    .hz = hz,
                    .wave = Wave::triangle,
                    .amp = 0.35,
                    .decay = 0.45});
        // About 10 cents sharp, so it beats against the main tone: roughly 3 times a second on the
        // lowest note and 13 on the highest.
        AddTone(b,
                {.start = i * 0.065, .length = 0.55, .hz = hz * 1.006, .amp = 0.2, .decay = 0.4}); // chorus
    }
    return b;
}

Buffer BonusText() {
    Buffer b = Silence(0.5);
    // Held until its 10 ms release at 0.1 s, the moment the higher second note enters.
    AddTone(b, {.length = 0.11, .hz = NoteHz(79), .wave = Wave::pulse25, .amp = 0.45, .release = 0.01});
    AddTone(b, {.start = 0.1,
                .length = 0.4,
                .hz = NoteHz(84),
                .wave = Wave::pulse25,
                .amp = 0.45,
                .decay = 0.45,
                .vibratoHz = 6,
                .vibrato = 0.15});
    AddTone(b, {.start = 0.1, .length = 0.4, .hz = NoteHz(96), .amp = 0.15, .decay = 0.3});
    return b;
}

Buffer BonusBox() {
    Buffer b = Silence(0.36);
    const int notes[] = {76, 80, 83, 88};
    // Three short held notes and a longer one that dies away. They start 0.045 s apart but last
    // 0.06 s, so each runs into the next; the final note ends at 0.315 s.
    for (int i = 0; i < 4; ++i)
        AddTone(b, {.start = i * 0.045,
                    .length = i == 3 ? 0.18 : 0.06,
                    .hz = NoteHz(notes[i]),
                    .wave = Wave::square,
                    .amp = 0.4,
                    .decay = i == 3 ? 0.18 : 0.0});
    return b;
}

Buffer Surprise() {
    Buffer b = Silence(0.62);
    // A whistle that slides up by a factor of three, with a light wobble of a third of a semitone.
    AddTone(b, {.length = 0.36,
                .hz = 500,
                .hzEnd = 1500,
                .amp = 0.6,
                .attack = 0.02,
                .release = 0.03,
                .vibratoHz = 7,
                .vibrato = 0.35});
    // Begins exactly where the slide ends, as a short chirp that jumps back down and rises again.
    // The closing note starts 10 ms before the chirp is over, so no gap is heard.
    AddTone(b, {.start = 0.36, .length = 0.05, .hz = 300, .hzEnd = 900, .amp = 0.6, .release = 0.02});
    AddTone(
        b,
        {.start = 0.4, .length = 0.22, .hz = NoteHz(91), .wave = Wave::triangle, .amp = 0.35, .decay = 0.2});
    return b;
}

} // namespace sounds
