// The two music loops: a lead melody, a bouncing bass, a quiet arpeggio and drums, written out
// bar by bar. Every note that rings past the last bar wraps round to the first, so the loops
// have no seam.
#include <cstring>
#include <string>
#include <vector>

#include "Recipes.h"

namespace sounds {

namespace {

struct Chord {
    int root; // MIDI note of the bass root
    bool minor;
};

struct Song {
    double bpm;
    std::vector<Chord> chords;       // one per bar
    std::vector<const char*> melody; // one per bar: eight eighth-note slots
    Wave lead;
    uint32_t seed;
};

// "C5", "F#4", "Bb3" → MIDI number; -1 for anything else.
int ParseNote(const std::string& token) {
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') return -1;
    int n = kSemitone[token[0] - 'A'];
    size_t i = 1;
    if (token[i] == '#')
        ++n, ++i;
    else if (token[i] == 'b')
        --n, ++i;
    if (i >= token.size() || token[i] < '0' || token[i] > '9') return -1;
    return n + 12 * (token[i] - '0' + 1);
}

// Kick: a sine that drops in pitch; snare: a noise crack over a short tone; hat: a tick of noise.
void Kick(Buffer& b, double at) {
    AddTone(
        b, {.start = at, .length = 0.22, .hz = 150, .hzEnd = 42, .amp = 0.55, .attack = 0.001, .decay = 0.18},
        true);
}
void Snare(Buffer& b, double at, double amp, uint32_t seed) {
    AddNoise(b,
             {.start = at,
              .length = 0.16,
              .amp = amp,
              .attack = 0.001,
              .decay = 0.11,
              .shape = NoiseBurst::band,
              .hz = 1900,
              .resonance = 0.8,
              .seed = seed},
             true);
    AddTone(b,
            {.start = at,
             .length = 0.08,
             .hz = 210,
             .hzEnd = 160,
             .wave = Wave::triangle,
             .amp = amp * 0.6,
             .attack = 0.001,
             .decay = 0.05},
            true);
}
void Hat(Buffer& b, double at, double amp, uint32_t seed) {
    AddNoise(b,
             {.start = at,
              .length = 0.05,
              .amp = amp,
              .attack = 0.0005,
              .decay = 0.03,
              .shape = NoiseBurst::high,
              .hz = 3500,
              .seed = seed},
             true);
}

Buffer RenderSong(const Song& song) {
    const double beat = 60.0 / song.bpm, slot = beat / 2.0;
    const int bars = static_cast<int>(song.chords.size());
    Buffer b = Silence(bars * 4 * beat);
    uint32_t seed = song.seed;

    for (int bar = 0; bar < bars; ++bar) {
        const double t0 = bar * 4 * beat;
        const Chord c = song.chords[static_cast<size_t>(bar)];

        // Lead: tokens are notes, "-" holds the previous one, "." is a rest.
        std::vector<std::string> tokens;
        std::string line = song.melody[static_cast<size_t>(bar)];
        for (size_t p = 0; p < line.size();) {
            size_t q = line.find(' ', p);
            if (q == std::string::npos) q = line.size();
            if (q > p) tokens.push_back(line.substr(p, q - p));
            p = q + 1;
        }
        for (size_t i = 0; i < tokens.size() && i < 8; ++i) {
            int note = ParseNote(tokens[i]);
            if (note < 0) continue;
            size_t len = 1;
            while (i + len < tokens.size() && i + len < 8 && tokens[i + len] == "-") ++len;
            double length = len * slot;
            AddTone(b,
                    {.start = t0 + i * slot,
                     .length = length,
                     .hz = NoteHz(note),
                     .wave = song.lead,
                     .amp = 0.2,
                     .attack = 0.005,
                     .release = 0.04,
                     .decay = length * 3 + 0.4,
                     .vibratoHz = 5.5,
                     .vibrato = len > 2 ? 0.12 : 0.0,
                     .lowpassHz = 4000},
                    true);
            AddTone(b,
                    {.start = t0 + i * slot,
                     .length = length,
                     .hz = NoteHz(note + 12),
                     .amp = 0.05,
                     .attack = 0.005,
                     .release = 0.04,
                     .decay = length * 2 + 0.3},
                    true);
        }

        // Bass: eighth notes bouncing between the root and its octave.
        for (int i = 0; i < 8; ++i) {
            int note = c.root + (i % 2 == 1 ? 12 : 0);
            AddTone(b,
                    {.start = t0 + i * slot,
                     .length = slot * 0.9,
                     .hz = NoteHz(note),
                     .wave = Wave::triangle,
                     .amp = 0.3,
                     .attack = 0.003,
                     .release = 0.03},
                    true);
        }

        // Arpeggio: sixteenths up and down the chord, two octaves above the bass.
        const int third = c.minor ? 3 : 4;
        const int steps[] = {0, third, 7, 12, 7, third};
        for (int i = 0; i < 16; ++i) {
            int note = c.root + 24 + steps[i % 6];
            AddTone(b,
                    {.start = t0 + i * slot / 2,
                     .length = slot / 2,
                     .hz = NoteHz(note),
                     .wave = Wave::pulse12,
                     .amp = 0.045,
                     .attack = 0.002,
                     .release = 0.02,
                     .decay = 0.25},
                    true);
        }

        // Drums, with a snare roll into the next bar every fourth bar.
        Kick(b, t0);
        Kick(b, t0 + 2 * beat);
        if (bar % 2 == 1) Kick(b, t0 + 2.5 * beat);
        Snare(b, t0 + beat, 0.3, ++seed);
        const bool fill = bar % 4 == 3;
        if (!fill) {
            Snare(b, t0 + 3 * beat, 0.3, ++seed);
        } else {
            for (int i = 0; i < 4; ++i) Snare(b, t0 + 3 * beat + i * beat / 4, 0.16 + 0.05 * i, ++seed);
        }
        for (int i = 0; i < 8; ++i) Hat(b, t0 + i * slot, i % 2 == 1 ? 0.12 : 0.06, ++seed);
    }
    return b;
}

// Four bars, then the same bars again, so a progression reads as a phrase.
std::vector<Chord> Repeat(const std::vector<Chord>& four, int times) {
    std::vector<Chord> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), four.begin(), four.end());
    return out;
}

} // namespace

Buffer RunMusic() {
    // C major, I–V–vi–IV at 128 beats a minute: sixteen bars, thirty seconds.
    Song song;
    song.bpm = 128;
    song.chords = Repeat({{36, false}, {43, false}, {45, true}, {41, false}}, 4);
    song.melody = {
        "E5 - G5 - C6 - B5 A5",  "B5 - D6 - G5 - - .",   "C6 - B5 A5 E5 - A5 -", "A5 G5 F5 - C5 - . .",
        "G5 . G5 A5 G5 E5 C5 -", "D5 - G5 - B5 - A5 G5", "A5 - C6 - E6 - D6 C6", "D6 - C6 A5 G5 - - .",
        "E5 - G5 - C6 - B5 A5",  "B5 - D6 - G5 - - .",   "C6 - B5 A5 E5 - A5 -", "A5 G5 F5 - C5 - . .",
        "G5 . G5 A5 G5 E5 C5 -", "D5 - G5 - B5 - D6 -",  "E6 - D6 C6 A5 - C6 -", "A5 G5 F5 - G5 - . .",
    };
    song.lead = Wave::pulse25;
    song.seed = 100;
    return RenderSong(song);
}

Buffer BonusRoadMusic() {
    // F major, I–vi–ii–V at 150 beats a minute, a brighter lead: sixteen bars, 25.6 seconds.
    Song song;
    song.bpm = 150;
    song.chords = Repeat({{41, false}, {38, true}, {43, true}, {36, false}}, 4);
    song.melody = {
        "F5 A5 C6 - A5 C6 F6 -", "D6 - C6 A5 F5 - A5 -",  "Bb5 - A5 G5 D5 - G5 -",   "E5 G5 C6 - Bb5 A5 G5 -",
        "A5 . A5 C6 A5 F5 C5 -", "D5 F5 A5 - D6 - C6 A5", "G5 - Bb5 - D6 - C6 Bb5",  "C6 - - . E5 F5 G5 -",
        "F5 A5 C6 - A5 C6 F6 -", "D6 - C6 A5 F5 - A5 -",  "Bb5 - A5 G5 D5 - G5 -",   "E5 G5 C6 - Bb5 A5 G5 -",
        "A5 C6 F6 - E6 D6 C6 -", "D6 - F6 - A5 - D6 C6",  "Bb5 A5 G5 - D6 C6 Bb5 -", "G5 - E5 - C5 - E5 G5",
    };
    song.lead = Wave::pulse12;
    song.seed = 200;
    return RenderSong(song);
}

} // namespace sounds
