// ui_bench: what the user interface costs. A leaderboard-like screen (buttons with icons and
// labels, a masked scroll list of 60 rows of texts, a counting score, a running ring) laid out,
// touched and drawn every frame, while a finger scrolls the list, with only the score counting and
// standing still, each with the unchanged frames skipped and redone; text
// shaping per language; and the start-up work (fonts, sprites, atlas). Prints microseconds and heap
// allocations per frame (every allocation of the process, C and C++, HarfBuzz and FreeType included).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Assets.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Platform.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextShaper.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayout.h"

extern "C" {
// The C library's own entry points, which its headers do not declare. The replacements below must
// forward to these names, because a call to malloc from inside malloc would come back to itself
// without end.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}
namespace {
// Starts as a constant zero, so it is ready for allocations made before main by static
// constructors. It is not reset anywhere; each figure is the difference between two readings.
uint64_t g_allocations = 0; // the benchmark is single-threaded
}
extern "C" {
// A malloc defined in the program takes the place of the C library's for the shared libraries it
// loads as well, which is how their allocations get counted. There is no replacement for free: the
// blocks come from the C library's own heap, so its free takes them back.
void* malloc(size_t n) {
    ++g_allocations;
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t m) {
    ++g_allocations;
    return __libc_calloc(n, m);
}
// Counts one for each call, whether the block grows in place, moves or is new (p null), so a
// buffer that keeps growing shows up in the figures each time.
void* realloc(void* p, size_t n) {
    ++g_allocations;
    return __libc_realloc(p, n);
}
// Reports failure through its return value, as POSIX has it, so a null block becomes a nonzero
// result here instead of being left for the caller to notice in *out.
int posix_memalign(void** out, size_t alignment, size_t n) {
    ++g_allocations;
    *out = __libc_memalign(alignment, n);
    return *out ? 0 : 12;
}
void* aligned_alloc(size_t alignment, size_t n) {
    ++g_allocations;
    return __libc_memalign(alignment, n);
}
}

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// Keeps fractions of a millisecond. Callers multiply by 1000 for microseconds, so a truncating
// cast here would spoil the per-frame figures.
double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Counts up every frame, as the run display's score does.
class Counter : public Behaviour<Counter> {
public:
    // Both handles are looked up again on every Update, so a counter whose label or ring is unset
    // or gone skips that part and keeps counting.
    Ref<Text> label;
    Ref<Image> ring;
    int value = 0;
    void Update() override {
        // The step changes the digits on every frame, so the label can never be taken as unchanged
        // while the counter is enabled.
        value += 7;
        // Sixteen bytes hold any 32-bit int: at most 11 characters and the terminator. Formatting
        // on the stack keeps this class's own work out of the allocation count.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d", value);
        if (Text* t = label.Get()) t->SetText(buffer);
        // The ring goes round once per 1000 points: 994 gives 0.994, and the next value, 1001,
        // wraps to 0.001.
        if (Image* r = ring.Get()) r->fillAmount = static_cast<float>(value % 1000) / 1000.0f;
    }
};

// Helpers that BuildScreen uses to make objects. It holds references only, so the engine, fonts
// and sprites must outlive it; main fills in those three and BuildScreen sets the canvas.
struct BenchScreen {
    Engine& engine;
    const FontLibrary& fonts;
    const SpriteFactory& sprites;
    GameObject* canvas = nullptr;
    // Raised by Element alone, so the canvas itself is not in it. BuildScreen brings it to 353: 53
    // for the background, buttons, score, ring, view and content, and 60 rows of 5.
    int elements = 0;

    // Every element but the canvas is made here, which keeps the count right. The rectangle is
    // returned so that callers can add components to its object or change its anchors afterwards.
    RectTransform* Element(const char* name, Transform* parent, Vec2 size, Vec2 position) {
        ++elements;
        auto* rt = engine.CreateObject(name, parent)->AddComponent<RectTransform>();
        rt->Place({0.5f, 0.5f}, size, position);
        return rt;
    }
    // The sprite's name serves both as the object's name and as the key for the lookup.
    Image* Picture(Transform* parent, Vec2 size, Vec2 position, const char* sprite, Color color) {
        auto* image = Element(sprite, parent, size, position)->gameObject()->AddComponent<Image>();
        image->sprite = sprites.Get(sprite);
        image->color = color;
        // A sprite with a border is drawn sliced, so that stretching it to the element's size
        // leaves its corners alone. A sprite that was not found is skipped here and keeps the
        // default type.
        if (image->sprite && image->sprite->border.x > 0) image->type = ImageType::sliced;
        return image;
    }
    // `language` is an index into the font library. Numbers and button labels pass 0; the names in
    // the list pass their own.
    Text* Label(Transform* parent, Vec2 size, Vec2 position, const std::string& text, int language,
                int size2) {
        auto* t = Element("Label", parent, size, position)->gameObject()->AddComponent<Text>();
        t->font = fonts.TitleFont(language);
        t->fontSize = size2;
        t->alignment = TextAnchor::middleLeft;
        t->SetText(text);
        return t;
    }
};

void BuildScreen(BenchScreen& s) {
    // Everything on the screen hangs below this object, so main can switch the whole screen off
    // with one SetActive call before the changing label is measured.
    s.canvas = s.engine.CreateObject("Canvas");
    s.canvas->AddComponent<RectTransform>();
    s.canvas->AddComponent<Canvas>();
    Transform* root = &s.canvas->transform();
    s.Picture(root, {720, 1280}, {}, "white", Color::Hex(0x30307a));
    // A bar of buttons with icons and labels.
    const char* icons[] = {"play", "shop", "character", "leaderboard", "gear", "home", "video", "sound"};
    // Four columns by four rows, with the integer division choosing the row: i = 6 is column 2,
    // row 1, at x = -270 + 360 = 90 and y = 560 - 90 = 470. The eight icons are used twice.
    for (int i = 0; i < 16; ++i) {
        Image* face = s.Picture(root, {160, 70}, {-270.0f + 180.0f * (i % 4), 560.0f - 90.0f * (i / 4)},
                                "button", Color::Hex(0xff8a1f));
        face->gameObject()->AddComponent<Button>();
        s.Picture(&face->transform(), {44, 44}, {-50, 0}, icons[i % 8], Color::White());
        s.Label(&face->transform(), {100, 60}, {20, 0}, "Button", 0, 24);
    }
    // Sits on the canvas object, where main finds it again to enable or disable it for each
    // screen.
    Counter* counter = s.canvas->AddComponent<Counter>();
    counter->label = s.Label(root, {300, 60}, {0, 180}, "0", 0, 48);
    Image* ring = s.Picture(root, {80, 80}, {250, 180}, "ring", Color::Hex(0xff5f6d));
    // Set after Picture, which may have picked another type from the sprite's border. The
    // fillAmount that Counter writes is meant for a filled image.
    ring->type = ImageType::filled;
    counter->ring = ring;
    // The list: 60 rows of a rank, a flag, a name in the row's language, and a score.
    Image* view = s.Picture(root, {680, 700}, {0, -250}, "panelSmall", Color::Hex(0xe9edf5));
    // The mask and the scroll view share the view's object and the content is its child, so the
    // rows that slide past the view's edges are clipped.
    view->gameObject()->AddComponent<Mask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollView>();
    RectTransform* content = s.Element("Content", &view->transform(), {0, 0}, {});
    // The anchors span the parent's width along its top edge and the pivot is at the top middle,
    // so the content hangs from the top and grows downwards as its height is fitted.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    // The content starts with no size and takes its height from its rows: 60 of 56 and 59 gaps of
    // 4 make 3596, against a view 700 high, so there is plenty to scroll.
    auto* column = content->gameObject()->AddComponent<VerticalLayout>();
    column->fitContent = true;
    column->controlChildCrossSize = true;
    column->spacing = 4;
    scroll->content = content;
    // The position in this table is also the language index and the flag number of the row, so the
    // order must agree with the font library's languages.
    const char* names[] = {"Alex", "Иван",   "Chloé", "Jürgen", "Lucía", "João",
                           "سارة", "ゆうき", "민준",  "小明",   "Hùng"};
    // Row i = 13, for example, has rank 14, index 13 % 11 = 2 (flag2 and "Chloé") and the score
    // 100000 - 12961 = 87039.
    for (int i = 0; i < 60; ++i) {
        Image* row = s.Picture(&content->transform(), {680, 56}, {}, "panelSmall", Color::White());
        s.Label(&row->transform(), {60, 56}, {-300, 0}, std::to_string(i + 1), 0, 26);
        s.Picture(&row->transform(), {48, 32}, {-230, 0}, ("flag" + std::to_string(i % 11)).c_str(),
                  Color::White());
        s.Label(&row->transform(), {300, 56}, {-40, 0}, names[i % 11], i % 11, 26);
        s.Label(&row->transform(), {160, 56}, {250, 0}, std::to_string(100000 - i * 997), 0, 26);
    }
}

// Times ShapeText by itself, with no UI objects around it. A samples file that cannot be read
// counts as empty, and then only the heading is printed.
void ShapingFigures(const FontLibrary& fonts) {
    auto samples = ReadAssetText("fonts/samples.txt").value_or("");
    std::istringstream lines(samples);
    std::string line;
    TextLayout layout;
    std::printf("\nshaping one sample line, 28 px, wrapped to 600 px (us per line):\n");
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Each line is a language code, a tab and the sample text. Without a tab, find returns
        // npos and npos + 1 wraps to 0, so the whole line serves as both code and text.
        const std::string code = line.substr(0, line.find('\t')), text = line.substr(line.find('\t') + 1);
        TextSettings s;
        // The settings take a bare pointer and own nothing, so the font has to stay alive through
        // the library for as long as they are used.
        s.font = fonts.TitleFont(fonts.FindLanguage(code)).get();
        s.pixelSize = 28;
        s.box = {600, 400};
        ShapeText(text, s, layout); // warm the shaping plans
        constexpr int kRuns = 2000;
        // Read after the warming call, so what the first shaping of a language allocates stays out
        // of the average.
        const uint64_t before = g_allocations;
        const auto t0 = Clock::now();
        for (int i = 0; i < kRuns; ++i) ShapeText(text, s, layout);
        // Total milliseconds to microseconds per call: 50 ms over 2000 runs is 25 us.
        const double us = Ms(Clock::now() - t0) * 1000.0 / kRuns;
        std::printf("  %s %7.2f us  %.2f allocations  %zu glyphs, %zu lines\n", code.c_str(), us,
                    static_cast<double>(g_allocations - before) / kRuns, layout.glyphs.size(),
                    layout.lines.size());
    }
}

// A label on a screen of its own whose text changes every frame (the sample line and a number
// counting up), shaped and drawn through the UI as the game draws it.
void ChangingLabelFigures(Engine& engine, UiSystem& ui, HeadlessDriver& driver, const FontLibrary& fonts) {
    // Main has switched the large screen off before this canvas is made, so the graphics counted
    // below belong to the one label.
    GameObject* canvas = engine.CreateObject("Label canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto* rt = engine.CreateObject("Label", &canvas->transform())->AddComponent<RectTransform>();
    rt->Place({0.5f, 0.5f}, {600, 400}, {});
    Text* label = rt->gameObject()->AddComponent<Text>();
    label->fontSize = 28;
    auto samples = ReadAssetText("fonts/samples.txt").value_or("");
    std::istringstream lines(samples);
    std::string line;
    std::printf("\na label changing every frame (its sample line and a number counting), shaped and drawn "
                "(per frame):\n");
    // Carries on from one language to the next, 7700 further after each one's 1100 frames, so no
    // text comes up twice.
    int value = 0;
    // Kept outside the loops to reuse its storage, and put together before the counters are read,
    // so building the string is not charged to the label.
    std::string text;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::string code = line.substr(0, line.find('\t')), sample = line.substr(line.find('\t') + 1);
        // Changed ahead of the warm-up, so the cost of turning to another font falls in the 100
        // frames that are not counted.
        label->font = fonts.TitleFont(fonts.FindLanguage(code));
        label->language.clear();
        constexpr int kWarm = 100, kFrames = 1000;
        uint64_t allocations = 0, graphics = 0;
        Clock::duration spent{};
        for (int f = 0; f < kWarm + kFrames; ++f) {
            text = sample;
            text += ' ';
            text += std::to_string(value += 7);
            const uint64_t before = g_allocations, drawn = ui.graphicsDrawnCount();
            const auto a = Clock::now();
            label->SetText(text);
            driver.Step();
            ui.BuildOverlay(720, 1280);
            const auto b = Clock::now();
            // Warm-up frames do the same work as the others; only their figures are dropped.
            if (f < kWarm) continue;
            spent += b - a;
            allocations += g_allocations - before;
            graphics += ui.graphicsDrawnCount() - drawn;
        }
        std::printf("  %s %7.2f us  %.2f heap allocations  %.2f graphics drawn anew\n", code.c_str(),
                    Ms(spent) * 1000.0 / kFrames, static_cast<double>(allocations) / kFrames,
                    static_cast<double>(graphics) / kFrames);
    }
}

} // namespace

// Runs in a fixed order: start-up times, the three screens, shaping alone, then the changing
// label. The engine is declared before the UI system and the driver that refer to it, so it is
// destroyed after them.
int main() {
    Platform platform(PlatformConfig{std::filesystem::temp_directory_path() / "lanedash-ui-bench"});
    Engine engine;
    UiSystem ui(engine);
    HeadlessDriver driver(engine);

    auto t0 = Clock::now();
    FontLibrary fonts;
    if (!fonts.Load()) {
        std::fprintf(stderr, "ui_bench: no fonts found\n");
        return 1;
    }
    const double fontsMs = Ms(Clock::now() - t0);
    t0 = Clock::now();
    SpriteFactory sprites;
    const double spritesMs = Ms(Clock::now() - t0);
    BenchScreen screen{engine, fonts, sprites};
    t0 = Clock::now();
    BuildScreen(screen);
    const double buildMs = Ms(Clock::now() - t0);
    t0 = Clock::now();
    ui.BuildOverlay(720, 1280); // the first draw shapes every text and fills the atlas
    const double firstDrawMs = Ms(Clock::now() - t0);

    // Three screens: a finger dragging the list up and down (as a player browsing the leaderboard)
    // while the label counts; the label counting alone (the run display); nothing moving. Each
    // is measured laid out and drawn every frame and skipping what did not change, in turns.
    enum Screen { kScrolling, kCounting, kStill, kScreens };
    // Indexed by Screen, so the order must follow the enumerators.
    const char* const screenNames[kScreens] = {"scrolling, one label counting", "one label counting",
                                               "standing still"};
    // Sums over the measured frames of all rounds, 3 x 1000 for each case; they are divided by
    // `frames` only when printed.
    struct Figures {
        Clock::duration frame{}, draw{};
        uint64_t allocations = 0, layouts = 0, draws = 0, graphics = 0, laidOut = 0;
        int frames = 0;
    };
    Figures figures[kScreens][2]; // [screen][skipping]
    Counter* counter = screen.canvas->GetComponent<Counter>();
    // The 120 warm-up frames cover one whole drag, down to up. Going through all the cases in each
    // round spreads a slow drift of the machine's speed over them instead of loading it on the
    // last one.
    constexpr int kWarm = 120, kFrames = 1000, kRounds = 3;
    int finger = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (int which = 0; which < kScreens; ++which) {
            for (int skipping = 0; skipping < 2; ++skipping) {
                // The inner loop ends with skipping on, so the changing label is later measured in
                // that mode.
                ui.skipUnchangedFrames = skipping != 0;
                counter->SetEnabled(which != kStill);
                Figures& fig = figures[which][skipping];
                for (int f = 0; f < kWarm + kFrames; ++f) {
                    if (which == kScrolling) {
                        // One drag lasts 120 frames: y climbs from 300 by 4 a frame to 540 at
                        // phase 60, then comes back to 304 at phase 119, where the finger lifts.
                        const int phase = finger++ % 120;
                        const Vec2 at{360,
                                      300.0f + 4.0f * static_cast<float>(phase < 60 ? phase : 120 - phase)};
                        if (phase == 0)
                            driver.PointerDown(at);
                        else if (phase == 119)
                            driver.PointerUp(at);
                        else
                            driver.PointerMove(at);
                    }
                    // The UI's counters are running totals, so each frame takes its own
                    // difference. The pointer call above is outside both the clock and the counts;
                    // what the step does with the touch is inside.
                    const uint64_t before = g_allocations, layouts = ui.layoutPassCount(),
                                   draws = ui.drawListBuildCount(), graphics = ui.graphicsDrawnCount(),
                                   laidOut = ui.elementsLaidOutCount();
                    const auto a = Clock::now();
                    driver.Step();
                    const auto b = Clock::now();
                    ui.BuildOverlay(720, 1280);
                    const auto c = Clock::now();
                    if (f < kWarm) continue;
                    fig.frame += b - a;
                    fig.draw += c - b;
                    fig.allocations += g_allocations - before;
                    fig.layouts += ui.layoutPassCount() - layouts;
                    fig.draws += ui.drawListBuildCount() - draws;
                    fig.graphics += ui.graphicsDrawnCount() - graphics;
                    fig.laidOut += ui.elementsLaidOutCount() - laidOut;
                    ++fig.frames;
                }
                // A run of 1120 frames stops 40 frames into a drag with the finger still down.
                // Without this release and the reset of `finger`, the next case would begin with a
                // moving list, and the next scrolling run in mid-drag.
                if (which == kScrolling && finger % 120 != 0) { // lift the finger and let the list stop
                    driver.PointerUp({360, 300});
                    finger = 0;
                    for (int f = 0; f < 240; ++f) driver.Step();
                }
            }
        }
    }
    // Read before the shaping and label sections, so the sizes and the atlas figures describe the
    // large screen alone.
    const DrawList2D& list = ui.drawList();
    std::printf("ui_bench: %d elements, %zu draw commands, %zu vertices, %zu glyphs in %zu atlas pages\n",
                screen.elements, list.commands.size(), list.vertices.size(), ui.glyphAtlas().glyphCount(),
                ui.glyphAtlas().pages().size());
    std::printf("start-up: fonts %.1f ms, sprites %.1f ms, screen objects %.1f ms, first draw %.1f ms\n",
                fontsMs, spritesMs, buildMs, firstDrawMs);
    std::printf("per frame over %d frames each (layout and touches = the engine's frame, UI first; draw list "
                "= the overlay's layout and drawing):\n",
                kFrames * kRounds);
    for (int which = 0; which < kScreens; ++which) {
        for (int skipping = 1; skipping >= 0; --skipping) {
            const Figures& fig = figures[which][skipping];
            const double n = fig.frames;
            std::printf("  %-30s %-22s layout and touches %6.1f us, draw list %6.1f us, %.2f layout passes "
                        "(%.0f elements), %.2f draw lists, %.1f graphics drawn anew, %.2f heap allocations\n",
                        screenNames[which], skipping ? "skipping the unchanged" : "every frame redone",
                        Ms(fig.frame) * 1000.0 / n, Ms(fig.draw) * 1000.0 / n,
                        static_cast<double>(fig.layouts) / n, static_cast<double>(fig.laidOut) / n,
                        static_cast<double>(fig.draws) / n, static_cast<double>(fig.graphics) / n,
                        static_cast<double>(fig.allocations) / n);
        }
    }
    ShapingFigures(fonts);
    // Takes the 353 elements out of the frames that follow; left active, they would be part of the
    // label's cost.
    screen.canvas->SetActive(false);
    ChangingLabelFigures(engine, ui, driver, fonts);
    return 0;
}
