// The run's input as a player gives it: swipe thresholds at three sensitivities, double taps, the
// keyboard, pausing; and what the runner makes of the swipes: the outer-lane rule, swipes dropped
// in the guide and in flights, the move queue, a lane change in the middle of a jump.
#include "RunnerTestScene.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/locale/AllLanguages.h"

namespace runner_test {

using game::Modules;

class RunnerInput : public RunnerScene {
protected:
    // The order matters: Settle restarts the hero and runs 20 frames, so the runner must exist and
    // the ground must already lie under it.
    void SetUp() override {
        ASSERT_NE(MakeRunner(), nullptr);
        MakeInput();
        Ground(-100, 600);
        Settle();
    }
    // numberLaneOld is the lane last reached, and numberLaneNew is the target of the current move.
    // After a left swipe the target is -1 at once, while this still gives 0 until the runner
    // arrives.
    int Lane() const { return hero->numberLaneOld; }
};

TEST_F(RunnerInput, SwipeNeedsMoreThanTheSensitivityDistance) {
    // Screen 720 × 1280 against the 480 × 800 reference: x distances × 1.5, y distances × 1.6.
    struct Row {
        int sensitivity;
        float minSwipe;
    };
    // The expected distances fall on a line, 60 minus a fifth of the sensitivity: 60 gives 60 - 12
    // = 48, and 100 gives 60 - 20 = 40.
    for (const Row row : {Row{0, 60}, Row{60, 48}, Row{100, 40}}) {
        SCOPED_TRACE(row.sensitivity);
        Modules.valueSensitivity = row.sensitivity;
        // Setting the sensitivity alone is not enough for the test: this call brings the page's
        // two distances in line with it before they are read.
        Modules.UpdateValueSensitivity();
        EXPECT_FLOAT_EQ(page->minSwipeDistX, row.minSwipe);
        EXPECT_FLOAT_EQ(page->minSwipeDistY, row.minSwipe);
        const engine::Vec2 c = Centre();
        // These are the thresholds in screen pixels. At sensitivity 0 they are 60 × 1.5 = 90
        // across and 60 × 1.6 = 96 upwards.
        const float x = row.minSwipe * 1.5f, y = row.minSwipe * 1.6f;
        struct Drag {
            engine::Vec2 by;
            const char* move;
        };
        // A drag of exactly the threshold gives no move, one pixel more does. When both axes pass,
        // the longer pixel distance wins: at sensitivity 0, (95, 101) is "up" and (99, 98) is
        // "right". In reference units the first would be 63.3 against 63.1, so the comparison must
        // use pixels.
        for (const Drag d : {Drag{{x, 0}, ""}, Drag{{x + 1, 0}, "right"}, Drag{{-x - 1, 0}, "left"},
                             Drag{{0, y}, ""}, Drag{{0, y + 1}, "up"}, Drag{{0, -y - 1}, "down"},
                             Drag{{x + 5, y + 5}, "up"}, Drag{{x + 9, x + 8}, "right"}}) {
            page->InputButtonDown(c);
            page->InputButtonStay(c + d.by);
            EXPECT_EQ(page->oldSwipe, d.move) << d.by.x << "," << d.by.y;
            page->InputButtonUp();
            // Without the reset, the next drag's press could count as the second tap of a pair,
            // since all drags start at the same point with no time between them.
            page->ResetDoubleTap();
        }
    }
}

// The first drag beyond the threshold settles the press. The later positions point right and up,
// yet neither changes the lane target nor enters the move queue.
TEST_F(RunnerInput, OneMovePerPress) {
    const engine::Vec2 c = Centre();
    page->InputButtonDown(c);
    page->InputButtonStay(c + engine::Vec2{-200, 0});
    page->InputButtonStay(c + engine::Vec2{200, 0});
    page->InputButtonStay(c + engine::Vec2{200, 400});
    EXPECT_EQ(page->oldSwipe, "left");
    EXPECT_EQ(hero->numberLaneNew, -1);
    EXPECT_EQ(hero->addMoreMove, 0);
}

TEST_F(RunnerInput, DoubleTapWithinAQuarterSecondAndTenReferencePixels) {
    // The guide's last step is the double tap: it shows whether the hoverboard was asked for.
    struct Row {
        float delay, distance;
        bool doubleTap;
    };
    // The first row is inside both limits; each other row breaks just one. At 1.5 pixels per
    // reference pixel, 10 pixels are about 6.7 and 20 about 13.3, on either side of ten.
    for (const Row row : {Row{0.2f, 10, true}, Row{0.3f, 10, false}, Row{0.2f, 20, false}}) {
        SCOPED_TRACE(testing::Message() << row.delay << "s " << row.distance << "px");
        Modules.gameGuide = "YES";
        // Step 4 is set again for every row, because an accepted double tap moves it to 5.
        Modules.stepGuide = 4;
        page->ResetDoubleTap();
        const engine::Vec2 p = Centre();
        driver().PointerDown(p);
        Frames(1);
        driver().PointerUp(p);
        Frames(1);
        // Two frames have already passed since the first press, so they are taken off. The time
        // from press to press is then the row's delay: 0.2 s is 2 frames plus about 0.167 s.
        Seconds(row.delay - 2.0f / 60.0f);
        driver().PointerDown(p + engine::Vec2{row.distance, 0});
        Frames(1);
        driver().PointerUp(p);
        Frames(1);
        EXPECT_EQ(Modules.stepGuide, row.doubleTap ? 5 : 4);
        Seconds(0.5f);
    }
}

// No frames are stepped between the up or space key and its check, so the move must have begun by
// the time PressKey returns.
TEST_F(RunnerInput, KeysSwipeAndDoubleTapThroughTheSameHandling) {
    driver().PressKey(engine::Key::left);
    Seconds(0.5f);
    EXPECT_EQ(Lane(), -1);
    driver().PressKey(engine::Key::d);
    Seconds(0.5f);
    EXPECT_EQ(Lane(), 0);
    driver().PressKey(engine::Key::up);
    EXPECT_FALSE(hero->doneJumpHero);
    // The jump gets time to land, so that the space key is tried on a runner that is idle again.
    Seconds(1.5f);
    Modules.gameGuide = "YES";
    Modules.stepGuide = 4;
    driver().PressKey(engine::Key::space);
    EXPECT_EQ(Modules.stepGuide, 5);
}

TEST_F(RunnerInput, PressesThatBeginOnAButtonNeverSwipe) {
    engine::UiSystem ui(engine());
    engine::GameObject* canvas = engine().CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* pause = engine().CreateObject("ButtonPause", &canvas->transform());
    // The button is centred on the screen, exactly where SwipeLeft starts its drag.
    pause->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {200, 200}, {0, 0});
    pause->AddComponent<engine::Image>();
    pause->AddComponent<engine::Button>();
    SwipeLeft(); // starts in the middle of the screen, on the button
    Seconds(0.5f);
    EXPECT_EQ(Lane(), 0);
    // This drag starts 400 pixels below the centre, clear of the button, and covers 150 pixels,
    // more than the 90 needed at the lowest sensitivity. It proves that only the starting point
    // stopped the first swipe.
    driver().Drag(Centre() + engine::Vec2{0, -400}, Centre() + engine::Vec2{-150, -400}, 3);
    Seconds(0.5f);
    EXPECT_EQ(Lane(), -1);
    // The canvas goes and one frame runs while the local UiSystem is still alive.
    engine::Destroy(canvas);
    Frames(1);
}

TEST_F(RunnerInput, GuideStepsFollowTheMovesInTheirOrder) {
    engine::GameObject* panel = engine().CreateObject("PanelGameGuide");
    engine::GameObject* label = engine().CreateObject("TextGuide", &panel->transform());
    auto* text = label->AddComponent<engine::Text>();
    engine::GameObject* arrow = engine().CreateObject("ArrowGuide", &panel->transform());
    Modules.panelGameGuide = panel;
    Modules.gameGuide = "YES";
    Modules.stepGuide = 0;
    // One hoverboard lets the final double tap succeed, and no head starts means that the guide
    // has nothing left to teach after it.
    Modules.totalSkis = 1;
    Modules.totalHeadStart = 0;
    const int lang = Modules.indexLanguage;
    SwipeUp(); // any move is allowed; only the expected one advances
    Seconds(1.5f);
    EXPECT_EQ(Modules.stepGuide, 0);
    struct Step {
        engine::Vec2 swipe;
        const game::LocalText* text;
        float arrowZ; // < 0: hidden
    };
    // Row i holds the swipe expected at step i and what the panel shows afterwards, which is the
    // hint for the next move. So the left swipe of row 0 brings up the text for swiping right.
    const Step steps[] = {{{-1, 0}, &game::AllLanguages::playSwipeRight, 180},
                          {{1, 0}, &game::AllLanguages::playSwipeUp, 270},
                          {{0, 1}, &game::AllLanguages::playSwipeDown, 90},
                          {{0, -1}, &game::AllLanguages::playUseHoverboard, -1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Swipe(steps[i].swipe);
        Seconds(1.5f);
        EXPECT_EQ(Modules.stepGuide, i + 1);
        EXPECT_EQ(text->text(), (*steps[i].text)[lang]);
        if (steps[i].arrowZ < 0) {
            EXPECT_FALSE(arrow->activeSelf());
        } else {
            EXPECT_NEAR(arrow->transform().localEulerAngles().z, steps[i].arrowZ, 0.01f);
        }
    }
    // The double tap puts the board on; without head starts to try, the guide is over.
    driver().Tap(Centre());
    driver().Tap(Centre());
    EXPECT_EQ(Modules.stepGuide, 5);
    EXPECT_EQ(Modules.gameGuide, "NO");
    EXPECT_EQ(text->text(), game::AllLanguages::playBeginMove[lang]);
    // The closing text stays up for a moment; the panel must be hidden within 1.1 s.
    Seconds(1.1f);
    EXPECT_FALSE(panel->activeSelf());
}

// Time runs again before the check, so a swipe that had merely been stored during the pause would
// show up as a lane change.
TEST_F(RunnerInput, NothingIsReadWhilePaused) {
    engine().time().timeScale = 0;
    SwipeLeft();
    engine().time().timeScale = 1;
    Seconds(0.5f);
    EXPECT_EQ(Lane(), 0);
    EXPECT_TRUE(page->oldSwipe.empty());
}

// Lanes lie 5 units apart, so the second swipe from lane -1 leads to x = -10, where the run still
// goes on.
TEST_F(RunnerInput, OuterLaneSwipeRunsToTheSideOfTheTrackWithoutLeavingIt) {
    SwipeLeft();
    Seconds(0.5f);
    SwipeLeft();
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(RunnerPosition().x, -10);
    EXPECT_EQ(Modules.statusGame, game::StatusGame::play);
    // One lane further is off the track: the run ends at once.
    SwipeLeft();
    Seconds(0.6f);
    EXPECT_EQ(Modules.statusGame, game::StatusGame::over);
}

TEST_F(RunnerInput, OuterLaneSwipeIsDroppedInTheGuideOnTheBonusRoadAndInFlights) {
    struct Row {
        const char* name;
        void (*set)();
    };
    // The lambdas capture nothing and so convert to plain function pointers; they act on the
    // global Modules.
    const Row rows[] = {
        {"guide", [] { Modules.gameGuide = "YES"; }},     {"bonus road", [] { Modules.useBonus = true; }},
        {"trampoline", [] { Modules.useJumper = true; }}, {"jetpack", [] { Modules.useRocket = true; }},
        {"hoverbike", [] { Modules.useCable = true; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (int side : {-1, 1}) {
            // The flags are cleared before the first swipe, so the outer lane is reached under
            // ordinary rules, and only then is the row's state switched on. They are cleared again
            // below for the swipe back to the middle.
            Modules.gameGuide = "NO";
            Modules.useBonus = Modules.useJumper = Modules.useRocket = Modules.useCable = false;
            Swipe({static_cast<float>(side), 0});
            Seconds(0.5f);
            ASSERT_EQ(Lane(), side);
            row.set();
            Swipe({static_cast<float>(side), 0});
            Seconds(0.5f);
            EXPECT_EQ(Lane(), side);
            EXPECT_EQ(hero->addMoreMove, 0);
            Modules.gameGuide = "NO";
            Modules.useBonus = Modules.useJumper = Modules.useRocket = Modules.useCable = false;
            Swipe({static_cast<float>(-side), 0});
            Seconds(0.5f);
            ASSERT_EQ(Lane(), 0);
        }
    }
}

TEST_F(RunnerInput, SwipeDuringALaneChangeIsReplayedAtTheLane) {
    hero->MoveLeft(true);
    Frames(2);
    hero->MoveRight(true);
    // The queue holds one code: 2 for a move to the right, 1 for a move to the left, 0 for none.
    EXPECT_EQ(hero->addMoreMove, 2);
    Seconds(0.3f);
    EXPECT_EQ(hero->numberLaneNew, 0) << "replayed as soon as lane -1 was reached";
    Seconds(0.3f);
    EXPECT_EQ(Lane(), 0);
    // A move that arrives while busy without the queue flag is dropped.
    hero->MoveLeft(true);
    // The argument false means do not queue, so this call leaves nothing behind while the move to
    // the left is still under way.
    hero->MoveRight(false);
    EXPECT_EQ(hero->addMoreMove, 0);
}

// A queued move is treated differently from a fresh one. A second left swipe made after arriving
// runs out to x = -10, but one queued on the way is thrown away and the runner stays at x = -5.
TEST_F(RunnerInput, QueuedLeftSwipeOnTheLeftLaneIsDiscarded) {
    hero->MoveLeft(true);
    Frames(2);
    hero->MoveLeft(true);
    EXPECT_EQ(hero->addMoreMove, 1);
    Seconds(0.6f);
    EXPECT_EQ(Lane(), -1);
    EXPECT_FLOAT_EQ(RunnerPosition().x, -5);
}

// Both conditions hold at once eight frames after the swipe: x has left the middle lane and y is
// still high, so the lane change neither ends the jump nor waits for it.
TEST_F(RunnerInput, LaneChangeInAJumpKeepsTheJumpClip) {
    SwipeUp();
    Frames(3);
    ASSERT_EQ(hero->mesAniRunNow, game::TypeAniRun::jumpNormal);
    SwipeRight();
    Frames(8);
    EXPECT_EQ(hero->mesAniRunNow, game::TypeAniRun::jumpNormal);
    EXPECT_GT(RunnerPosition().x, 1.0f);
    EXPECT_GT(RunnerPosition().y, 2.0f);
    Seconds(1.5f);
    EXPECT_EQ(Lane(), 1);
    EXPECT_TRUE(hero->doneJumpHero);
    EXPECT_EQ(hero->statusHero, game::StatusHero::run);
}

// The moves are called directly with the queue flag set, which bypasses the page's input and shows
// that the hero itself refuses them. A queued move would otherwise fire when play begins.
TEST_F(RunnerInput, MovesOutsideThePlayStateAreIgnoredWithoutQueueing) {
    for (game::StatusGame s : {game::StatusGame::menu, game::StatusGame::start, game::StatusGame::over,
                               game::StatusGame::flyScene}) {
        Modules.statusGame = s;
        hero->MoveLeft(true);
        hero->MoveUp(true);
        hero->MoveDown(true);
        EXPECT_EQ(hero->addMoreMove, 0);
        EXPECT_TRUE(hero->doneMoveLeftRight);
        EXPECT_TRUE(hero->doneJumpHero);
        EXPECT_FALSE(hero->isDown);
    }
}

} // namespace runner_test
