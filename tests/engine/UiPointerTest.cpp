// The pointer in the user interface: which element a touch reaches, button clicks, sliders,
// toggles, scroll views and the full-screen touch area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/VerticalLayout.h"

using namespace engine;

namespace {

// Records, in its Update, how many clicks had happened by then.
class ClickWatcher : public Behaviour<ClickWatcher> {
public:
    int clicks = 0;
    // Falls behind clicks when a click arrives after this frame's Update, which is how the button
    // test detects the order of the two.
    int clicksSeenInUpdate = 0;
    std::vector<std::string> pings;
    void Update() override { clicksSeenInUpdate = clicks; }
    void Ping(std::string who) { pings.push_back(who); }
    // Lists Ping as a named operation, so that a binding can refer to it by the string "Ping".
    static void DeclareOps(OpTable& ops) { ENGINE_OP(ops, ClickWatcher, Ping); }
};

// Pointer input goes through the driver: a test presses, moves or releases and then steps a frame
// before looking at the outcome. Tap and Drag run the frames they need themselves.
class UiPointer : public testing_support::UiFixture {
protected:
    // The button sits on the same object as its Image, which gives touches something to hit and
    // shows the button's state through its tint.
    Button* MakeButton(const char* name, Vec2 size, Vec2 position, GameObject* parent = nullptr) {
        Image* image = Panel(name, size, position, parent);
        return image->gameObject()->AddComponent<Button>();
    }
    // Press at `from`, one frame, move in steps to `to` (one frame each), one frame, release.
    void Drag(Vec2 from, Vec2 to, int steps) { driver.Drag(from, to, steps); }
};

TEST_F(UiPointer, TouchesReachTheTopmostElementThatCatchesThem) {
    Panel("Backdrop", {720, 1280});
    Button* a = MakeButton("A", {200, 100}, {0, 0});
    Button* b = MakeButton("B", {200, 100}, {100, 0}); // later sibling: drawn over A's right half
    Image* badge = Panel("Badge", {40, 40}, {-80, 0}, a->gameObject());
    ui.Layout({720, 1280});

    struct Case {
        Vec2 point;
        const char* expected;
    };
    // Measured from the centre, A covers x from -100 to 100, B from 0 to 200 and the badge from
    // -100 to -60. The point at 50 lies in both buttons and goes to B, the later sibling; the
    // point at -90 lies in A and in its child, and the child wins.
    const Case cases[] = {{At(-90, 0), "Badge"},
                          {At(-40, 0), "A"},
                          {At(50, 0), "B"},
                          {At(180, 0), "B"},
                          {At(0, 300), "Backdrop"}};
    for (const Case& c : cases) {
        GameObject* hit = ui.Raycast(c.point);
        // Stops the test here on a miss, since the next line dereferences the hit.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->name(), c.expected) << c.point.x << "," << c.point.y;
    }

    // What does not catch touches lets them through to what lies beneath.
    b->gameObject()->GetComponent<Image>()->raycastTarget = false;
    badge->gameObject()->SetActive(false);
    ui.Layout({720, 1280});
    EXPECT_EQ(ui.Raycast(At(50, 0))->name(), "A");
    EXPECT_EQ(ui.Raycast(At(-90, 0))->name(), "A");
    // The image catches touches again, so only the group's blocksRaycasts can be what lets the
    // next one through to A.
    b->gameObject()->GetComponent<Image>()->raycastTarget = true;
    b->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    ui.Layout({720, 1280});
    EXPECT_EQ(ui.Raycast(At(50, 0))->name(), "A");

    // A canvas with a higher sorting order covers this one, whatever the creation order.
    GameObject* top = engine->CreateObject("Top");
    top->AddComponent<RectTransform>();
    top->AddComponent<Canvas>()->sortingOrder = 5;
    Panel("Cover", {100, 100}, {-40, 0}, top);
    // Both canvases now have an explicit order, 5 against 1. The cover spans x from -90 to 10, so
    // the point at -40 is over A as well, while the last point misses the cover and must still
    // reach the lower canvas.
    canvas->sortingOrder = 1;
    ui.Layout({720, 1280});
    EXPECT_EQ(ui.Raycast(At(-40, 0))->name(), "Cover");
    EXPECT_EQ(ui.Raycast(At(-200, 500))->name(), "Backdrop");
}

TEST_F(UiPointer, AButtonClickFiresOnceOnReleaseOverTheButton) {
    Button* button = MakeButton("Play", {200, 100}, {0, 0});
    auto* watcher = engine->CreateObject("Watcher")->AddComponent<ClickWatcher>();
    button->onClick.AddListener([watcher] { ++watcher->clicks; });
    Image* image = button->gameObject()->GetComponent<Image>();

    driver.PointerDown(At(10, 10));
    // Holding for several frames would expose a click fired on press or repeated while held.
    driver.Step(3);
    EXPECT_EQ(watcher->clicks, 0) << "a press alone is no click";
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image->tint, button->colors.pressed);
    // The release point differs from the press point but is still on the button, so a small slip
    // of the finger keeps the click.
    driver.PointerUp(At(20, 5));
    driver.Step();
    EXPECT_EQ(watcher->clicks, 1);
    EXPECT_EQ(watcher->clicksSeenInUpdate, 1) << "the click runs before the frame's Update";
    driver.Step(5);
    EXPECT_EQ(watcher->clicks, 1) << "one release, one click";
    EXPECT_EQ(image->tint, button->colors.normal);

    // Pressed, dragged off, released outside: no click; off the button it does not look pressed.
    driver.PointerDown(At(0, 0));
    driver.Step();
    driver.PointerMove(At(0, 300));
    driver.Step();
    // The pointer is still down here. isPressed also depends on the pointer being over the button,
    // so the look changes before the release.
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(image->tint, button->colors.normal);
    driver.PointerUp(At(0, 300));
    driver.Step();
    EXPECT_EQ(watcher->clicks, 1);

    // Pressed elsewhere, released over the button: no click either.
    driver.Drag(At(0, 300), At(0, 0), 3);
    EXPECT_EQ(watcher->clicks, 1);

    // Off and back on before release still clicks.
    driver.PointerDown(At(0, 0));
    driver.Step();
    driver.PointerMove(At(0, 200));
    driver.Step();
    driver.PointerMove(At(5, 0));
    driver.Step();
    driver.PointerUp(At(5, 0));
    driver.Step();
    EXPECT_EQ(watcher->clicks, 2);

    // Not interactable: it swallows the tap and looks disabled.
    button->interactable = false;
    // The tap is taken by the disabled button, not passed on, so pointerCapturedByUi must hold
    // even though no listener ran.
    driver.Tap(At(0, 0));
    EXPECT_EQ(watcher->clicks, 2);
    EXPECT_TRUE(ui.pointerCapturedByUi());
    EXPECT_EQ(image->tint, button->colors.disabled);
    // Pressing from code obeys interactable too: it returns false and runs nothing, then true with
    // one more click.
    EXPECT_FALSE(button->Press());
    button->interactable = true;
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(watcher->clicks, 3);
}

TEST_F(UiPointer, NamedOperationBindingsFollowCopiesButCodeListenersDoNot) {
    GameObject* row = Element("Row", {300, 100}, {0, 0})->gameObject();
    Image* image = row->AddComponent<Image>();
    (void)image;
    auto* button = row->AddComponent<Button>();
    // This watcher is part of the row, so a copy of the row gets its own. The one called outside
    // is not in the copied hierarchy, so the original and the copy share it.
    auto* watcher = row->AddComponent<ClickWatcher>();
    auto* outside = engine->CreateObject("Outside")->AddComponent<ClickWatcher>();
    button->onClick.AddOp(watcher, "Ping", std::string("row"));
    button->onClick.AddOp(outside, "Ping", std::string("outside"));
    int codeCalls = 0;
    button->onClick.AddListener([&codeCalls] { ++codeCalls; });

    GameObject* copy = engine->Instantiate(*row, &canvasObject->transform());
    // The copy is moved clear of the 100-high original so that each tap can reach only one of the
    // two.
    copy->GetComponent<RectTransform>()->SetAnchoredPosition({0, 300});
    driver.Tap(At(0, 300));
    EXPECT_EQ(copy->GetComponent<ClickWatcher>()->pings, (std::vector<std::string>{"row"}));
    EXPECT_TRUE(watcher->pings.empty()) << "the copy's binding points at the copy's component";
    EXPECT_EQ(outside->pings, (std::vector<std::string>{"outside"}));
    // A lambda added in code belongs to the original button's list and does not travel with the
    // copy.
    EXPECT_EQ(codeCalls, 0);

    driver.Tap(At(0, 0));
    EXPECT_EQ(watcher->pings, (std::vector<std::string>{"row"}));
    EXPECT_EQ(codeCalls, 1);
}

TEST_F(UiPointer, ASliderMapsThePointerAlongItsTrackToItsValue) {
    RectTransform* track = Element("Sensitivity", {400, 40});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->maxValue = 100;
    RectTransform* fill = Element("Fill", {0, 0}, {}, track->gameObject());
    // The slider shows its value by moving the fill's anchors along the track, so the fill starts
    // stretched over it.
    fill->Stretch();
    slider->fillRect = fill;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });

    // The track covers x from -200 to 200, so the value is (-100 + 200) / 400 of 100, which is 25.
    driver.PointerDown(At(-100, 0)); // a quarter along the 400-wide track
    driver.Step();
    EXPECT_NEAR(slider->value(), 25.0f, 0.01f);
    driver.PointerMove(At(100, 30)); // off the track vertically still slides
    driver.Step();
    EXPECT_NEAR(slider->value(), 75.0f, 0.01f);
    // Far beyond the track's end the value stops at maxValue.
    driver.PointerMove(At(900, 0));
    driver.Step();
    EXPECT_EQ(slider->value(), 100.0f);
    driver.PointerUp(At(900, 0));
    driver.Step();
    // One call for the press and one for each of the two moves. The release happens where the last
    // move ended, leaves the value alone and so adds no call.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 25.0f, 0.01f);
    EXPECT_NEAR(fill->anchorMax.x, 1.0f, 1e-6f);

    slider->wholeNumbers = true;
    slider->direction = SliderDirection::rightToLeft;
    driver.Tap(At(-123, 0)); // 77 of 400 from the left: 80.75% from the right
    EXPECT_EQ(slider->value(), 81.0f);
    // The fill follows the rounded value: 1 - 0.81 = 0.19, and not the pointer's 0.1925. Running
    // right to left, it is the left anchor that moves.
    EXPECT_NEAR(fill->anchorMin.x, 0.19f, 1e-3f);

    slider->SetValue(-5);
    EXPECT_EQ(slider->value(), 0.0f);
    // Comparisons with NaN are false, so a plain clamp can let it through; the slider must not end
    // up holding it.
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider->value(), 0.0f);
}

TEST_F(UiPointer, ATogglesTapFlipsItAndItsCheckMark) {
    Image* box = Panel("Music", {80, 80});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    // The mark covers the middle of the box, so the first tap lands on this child and still has to
    // reach the toggle on its parent. Once the mark is disabled, the second tap hits the box
    // itself.
    Image* mark = Panel("Check", {60, 60}, {}, box->gameObject());
    toggle->graphic = mark;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&seen](bool on) { seen.push_back(on); });
    driver.Tap(At(0, 0));
    // The toggle starts on, so the first tap turns it off.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->enabled());
    driver.Tap(At(0, 0));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->enabled());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

// Adds a ready-made scroll view to the pointer fixture. GoogleTest constructs a new fixture for
// each test, so scrolling in one does not carry over to the next.
class UiScroll : public UiPointer {
protected:
    // A 300 x 300 masked viewport with ten 100-high rows stacked in its content.
    UiScroll() {
        Image* view = Panel("Viewport", {300, 300});
        view->gameObject()->AddComponent<Mask>();
        scroll = view->gameObject()->AddComponent<ScrollView>();
        content = Element("Content", {300, 0}, {}, view->gameObject());
        // Anchored along the viewport's top edge with the pivot there, the content has offset 0
        // when its first row touches the top, and the offset grows as later rows come up.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        // Under stretched anchors sizeDelta is added to the parent's width, so the 300 given to
        // Element would make the content 600 wide. The height comes from fitContent: ten rows of
        // 100 make 1000.
        content->sizeDelta = {0, 0};
        auto* column = content->gameObject()->AddComponent<VerticalLayout>();
        column->fitContent = true;
        column->controlChildCrossSize = true;
        for (int i = 0; i < 10; ++i) {
            std::string name = "Row" + std::to_string(i);
            rows.push_back(Panel(name.c_str(), {300, 100}, {}, content->gameObject()));
        }
        scroll->content = content;
        // Gives the content its size and the rows their places before a test body starts.
        ui.Layout({720, 1280});
    }
    // Runs from 0 at the top to 1000 - 300 = 700 at the end of the rows.
    float Offset() const { return content->anchoredPosition().y; }

    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Image*> rows;
};

TEST_F(UiScroll, RowsOutsideTheViewportAreClippedFromDrawingAndTouches) {
    const DrawList2D& list = ui.BuildOverlay(720, 1280);
    const Rect viewport{210, 490, 300, 300};
    // The viewport's own image is not clipped; the rows are, in one command, and only the three
    // that show are drawn at all.
    ASSERT_EQ(list.commands.size(), 2u);
    // A clip of zero width stands for no clipping.
    EXPECT_EQ(list.commands[0].clip.width, 0.0f);
    EXPECT_EQ(list.commands[0].indexCount, 6u);
    EXPECT_EQ(list.commands[1].clip, viewport);
    EXPECT_EQ(list.commands[1].indexCount, 3u * 6u);
    // A command points to a run in the shared index list, so vertices are reached through
    // firstIndex and then the index stored there.
    for (uint32_t i = 0; i < list.commands[1].indexCount; ++i) {
        const Vec2 p = list.vertices[list.indices[list.commands[1].firstIndex + i]].position;
        EXPECT_GE(p.y, 490.0f);
        EXPECT_LE(p.y, 790.0f);
    }
    // Scrolled by half a row, a fourth row peeks in at the bottom.
    content->SetAnchoredPosition({0, 50});
    // The window now shows the lower half of Row0, Row1, Row2 and the upper half of Row3: four
    // quads of six indices.
    EXPECT_EQ(ui.BuildOverlay(720, 1280).commands[1].indexCount, 4u * 6u);
    content->SetAnchoredPosition({0, 0});
    ui.Layout({720, 1280});
    // From the centre, Row0 covers y from 50 to 150, Row1 from -50 to 50 and Row2 from -150 to
    // -50. Row3 would start just under that, outside the mask, so the last point finds nothing.
    EXPECT_EQ(ui.Raycast(At(0, 100))->name(), "Row0");
    EXPECT_EQ(ui.Raycast(At(0, -120))->name(), "Row2");
    EXPECT_EQ(ui.Raycast(At(0, -40))->name(), "Row1");
    EXPECT_EQ(ui.Raycast(At(0, -200)), nullptr) << "Row3 lies below the viewport";
}

TEST_F(UiScroll, DraggingScrollsWithinTheContentsEdgesAndGlidesAfterRelease) {
    EXPECT_FLOAT_EQ(Offset(), 0.0f);
    Drag(At(0, 100), At(0, 40), 4); // pulling down at the top goes nowhere
    // These frames let any movement left over from the drag settle before the offset is read.
    driver.Step(30);
    EXPECT_NEAR(Offset(), 0.0f, 0.01f);

    driver.PointerDown(At(0, -100));
    driver.Step();
    // Five moves of 40 take the pointer 200 up. The offset may fall short of 200 by the distance
    // used up before the press counted as a drag, hence the range below.
    for (int i = 1; i <= 5; ++i) {
        driver.PointerMove(At(0, -100 + 40.0f * i));
        driver.Step();
    }
    // The drag follows the pointer from where it passed the threshold.
    const float dragged = Offset();
    EXPECT_GT(dragged, 150.0f);
    EXPECT_LE(dragged, 200.0f);
    driver.PointerUp(At(0, 100));
    driver.Step();
    const float atRelease = Offset();
    driver.Step(10);
    EXPECT_GT(Offset(), atRelease) << "it glides on after release";
    driver.Step(300);
    // The speed has to reach exactly zero and not just become tiny, or the offset would keep
    // creeping and the exact comparison below would fail.
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    const float rest = Offset();
    driver.Step(10);
    EXPECT_EQ(Offset(), rest);

    // Far past the end, the last row stops at the viewport's bottom edge.
    Drag(At(0, -140), At(0, 140), 2);
    Drag(At(0, -140), At(0, 140), 2);
    Drag(At(0, -140), At(0, 140), 2);
    Drag(At(0, -140), At(0, 140), 2);
    driver.Step(200);
    EXPECT_NEAR(Offset(), 700.0f, 0.5f);
    // The normalized position runs the other way from the offset: 0 is the end of the content and
    // 1 its top.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3f);
    scroll->SetVerticalNormalizedPosition(1);
    driver.Step();
    EXPECT_NEAR(Offset(), 0.0f, 0.5f);
}

TEST_F(UiScroll, AButtonInARowHandsADragToTheScrollViewAndDoesNotClick) {
    auto* button = rows[1]->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    // Row1 lies across the viewport's centre, so this tap proves that the button works before the
    // drag is tried.
    driver.Tap(At(0, 0));
    EXPECT_EQ(clicks, 1);
    Drag(At(0, 0), At(0, 120), 6);
    // The row travels along with the pointer, so leaving the button cannot be relied on to cancel
    // the click. The press has to be given up once the scroll view takes the drag.
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(Offset(), 60.0f);
}

TEST_F(UiPointer, TheTouchAreaGetsOnlyWhatNoElementAboveItTakes) {
    RectTransform* area = Element("TouchArea", {0, 0});
    area->Stretch();
    auto* touch = area->gameObject()->AddComponent<TouchArea>();
    std::vector<std::string> events;
    touch->onPointerDown.AddListener([&events] { events.push_back("down"); });
    touch->onPointerHeld.AddListener([&events] { events.push_back("held"); });
    touch->onPointerUp.AddListener([&events] { events.push_back("up"); });
    // Created after the area and therefore above it, the button covers x from 250 to 350 and y
    // from 530 to 630.
    Button* pause = MakeButton("Pause", {100, 100}, {300, 580});
    int clicks = 0;
    pause->onClick.AddListener([&clicks] { ++clicks; });

    driver.PointerDown(At(0, 0));
    driver.Step();
    // The touch area handles the press but does not count as user interface, so game code asking
    // whether the pointer is taken gets no.
    EXPECT_FALSE(ui.pointerCapturedByUi());
    EXPECT_EQ(ui.pressedHandler(), touch);
    driver.PointerMove(At(0, 200)); // a swipe: the area does not hand it to anyone
    driver.Step();
    driver.PointerUp(At(0, 200));
    driver.Step();
    // One event for each of the three frames: the press, the move with the pointer still down, and
    // the release.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "held", "up"}));
    EXPECT_FALSE(ui.IsPointerOverUi(At(0, 0)));

    // Emptied so that the check after the tap sees only what that tap caused.
    events.clear();
    driver.Tap(At(300, 580));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ui.pointerCapturedByUi());
    EXPECT_TRUE(ui.IsPointerOverUi(At(300, 580)));
    EXPECT_TRUE(events.empty());

    // A locked dialog above the area still shields it.
    GameObject* dialog = Panel("Dialog", {400, 400})->gameObject();
    // A group that is not interactable disables the controls in it, but its graphics still catch
    // touches; blocksRaycasts is the setting that would let them through.
    dialog->AddComponent<CanvasGroup>()->interactable = false;
    MakeButton("Okay", {100, 60}, {}, dialog);
    driver.Tap(At(0, 0));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(ui.pointerCapturedByUi());
    dialog->SetActive(false);
    driver.Tap(At(0, 0));
    // With the dialog inactive the same tap reaches the area again and gives a down and an up. The
    // list was empty before, so both come from this tap.
    EXPECT_EQ(events.size(), 2u);
}

} // namespace
