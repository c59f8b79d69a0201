// What lives on a segment: collection and reset of displays and alternates (at once and spread
// over frames), obstacle and item arming by game state, the obstacle's drive, hiding and horn, and
// the item's spin, reveal and hiding.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/audio/AudioSource.h"
#include "game/runner/BarrierController.h"
#include "game/runner/ItemInformation.h"
#include "game/state/Modules.h"
#include "game/world/TerrainInformation.h"

using game::BarrierController;
using game::ItemInformation;
using game::Modules;
using game::StatusGame;
using game::TypeItems;

namespace {

// Checks how the objects on a segment are collected, armed, moved and hidden, using a few objects
// built by hand instead of a whole track. A test places them with Child, Obstacle and Item, sets
// the game state in Modules, then calls GetStart, Restart or CallStart itself and looks at the
// flags and active states. Behaviour over time is checked by stepping the driver afterwards. State
// has to be in Modules before CallStart, because arming depends on it. Modules and the headless
// audio device are shared between tests, so the fixture resets the first and the horn test clears
// the second.
class TrackObjectsTest : public testing_support::EngineFixture {
protected:
    TrackObjectsTest() {
        Modules.ResetToClassDefaults();
        Modules.gameGuide = "NO";
        Modules.statusGame = StatusGame::play;
    }
    ~TrackObjectsTest() override { Modules.ResetToClassDefaults(); }

    // A null parent makes a root object, whose local position is then also its world position.
    engine::GameObject* Child(engine::GameObject* parent, const char* name, engine::Vec3 at = {}) {
        engine::GameObject* go = engine->CreateObject(name, parent ? &parent->transform() : nullptr);
        go->transform().SetLocalPosition(at);
        return go;
    }
    // The z given is the centre, so the near end lies at z - length / 2: a 30 long train at 130
    // begins at 115.
    BarrierController* Obstacle(engine::GameObject* parent, float z, float length = 2) {
        engine::GameObject* go = Child(parent, "Obstacle", {0, 0, z});
        auto* b = go->AddComponent<BarrierController>();
        b->lengthBarrier = length;
        return b;
    }
    // Pass 0 children for items that need no mesh of their own, such as a letter, which receives
    // its model when it is armed.
    ItemInformation* Item(engine::GameObject* parent, float z, TypeItems type, int children = 1) {
        engine::GameObject* go = Child(parent, "Item", {0, 1, z});
        auto* i = go->AddComponent<ItemInformation>();
        i->typeItem = type;
        for (int k = 0; k < children; ++k) Child(go, "Mesh");
        return i;
    }
};

TEST_F(TrackObjectsTest, SegmentCollectsInOrderAndResetsAtOnce) {
    engine::GameObject* seg = Child(nullptr, "Segment");
    auto* info = seg->AddComponent<game::TerrainInformation>();
    engine::GameObject* displays = Child(seg, "Displays");
    engine::GameObject* insteads = Child(seg, "Insteads");
    engine::GameObject* coins = Child(seg, "Coins");
    engine::GameObject* coinInsteads = Child(seg, "CoinInsteads");
    engine::GameObject* tiles = Child(seg, "Tiles");
    info->containDisplays = displays;
    info->containInsteads = insteads;
    info->coinDisplays = coins;
    // The two entries differ on purpose: Tiles is a holder and is collected as its child, while
    // the childless obstacle is collected as itself.
    info->coinInsteads = coinInsteads;
    info->listObjectChilds = {tiles, Obstacle(seg, 40)->gameObject()};

    BarrierController* train = Obstacle(displays, 60, 30);
    ItemInformation* magnet = Item(displays, 50, TypeItems::magnet);
    BarrierController* alternate = Obstacle(insteads, 65);
    engine::GameObject* row = Child(coins, "Row");
    ItemInformation* coin0 = Item(row, 70, TypeItems::coin);
    ItemInformation* coin1 = Item(row, 74, TypeItems::coin);
    engine::GameObject* rowAlt = Child(coinInsteads, "RowAlt");
    ItemInformation* coinAlt = Item(rowAlt, 80, TypeItems::coin);
    engine::GameObject* tile = Child(tiles, "Tile", {0, 0, 5});

    // Has to run before anything is moved, since the later reset returns objects to the places
    // they had at this point.
    info->GetStart();
    // The order is the direct children of containDisplays, then the coins one level further down
    // inside their rows, then the entries of listObjectChilds.
    std::vector<engine::GameObject*> expectDisplays{train->gameObject(),
                                                    magnet->gameObject(),
                                                    coin0->gameObject(),
                                                    coin1->gameObject(),
                                                    tile,
                                                    info->listObjectChilds[1].Get()};
    ASSERT_EQ(info->listDisplays.size(), expectDisplays.size());
    for (size_t i = 0; i < expectDisplays.size(); ++i)
        EXPECT_EQ(info->listDisplays[i].Get(), expectDisplays[i]) << i;
    // Alternates follow the same pattern: direct children of containInsteads first, then the coins
    // inside the rows of coinInsteads.
    ASSERT_EQ(info->listInsteads.size(), 2u);
    EXPECT_EQ(info->listInsteads[0].Get(), alternate->gameObject());
    EXPECT_EQ(info->listInsteads[1].Get(), coinAlt->gameObject());

    // A pass moves and hides things; the reset puts every one back.
    train->transform().SetLocalPosition({0, 0, -20});
    tile->transform().SetLocalPosition({0, -50, 5});
    magnet->gameObject()->SetActive(false);
    alternate->gameObject()->SetActive(true);
    // With false the whole reset happens inside the call, so the results are checked without
    // stepping the driver.
    info->Restart(false);
    EXPECT_EQ(train->transform().localPosition(), (engine::Vec3{0, 0, 60}));
    EXPECT_EQ(tile->transform().localPosition(), (engine::Vec3{0, 0, 5}));
    EXPECT_TRUE(magnet->gameObject()->activeSelf());
    // The reset also arms the displays again, while the alternates are switched off and wait for
    // something to bring them in.
    EXPECT_TRUE(magnet->startNow);
    EXPECT_TRUE(train->startNow);
    EXPECT_FALSE(alternate->gameObject()->activeSelf());
    EXPECT_FALSE(coinAlt->gameObject()->activeSelf());
    // A set checkShowItems means that the coin is waiting to be revealed; the flag drops once its
    // mesh is shown.
    EXPECT_TRUE(coin0->checkShowItems);
}

TEST_F(TrackObjectsTest, DeferredResetHandlesTenObjectsPerFrame) {
    engine::GameObject* seg = Child(nullptr, "Segment");
    auto* info = seg->AddComponent<game::TerrainInformation>();
    engine::GameObject* displays = Child(seg, "Displays");
    engine::GameObject* insteads = Child(seg, "Insteads");
    info->containDisplays = displays;
    info->containInsteads = insteads;
    std::vector<BarrierController*> shown, alternates;
    for (int i = 0; i < 12; ++i) shown.push_back(Obstacle(displays, 40.0f + i));
    for (int i = 0; i < 5; ++i) alternates.push_back(Obstacle(insteads, 40.0f + i));
    info->GetStart();
    // Every object is put into the opposite of its reset state, so each one that the reset has
    // handled can be told from those still waiting.
    for (auto* b : shown) b->gameObject()->SetActive(false);
    for (auto* b : alternates) b->gameObject()->SetActive(true);

    info->Restart(true);
    EXPECT_TRUE(info->startReset);
    driver.Step(); // 5 alternates, the phase switch, then 4 displays
    for (auto* b : alternates) EXPECT_FALSE(b->gameObject()->activeSelf());
    // Of the ten units of work in this frame, five went to the alternates and one to the phase
    // switch, which leaves displays 0 to 3.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(shown[i]->gameObject()->activeSelf(), i < 4) << i;
    EXPECT_TRUE(info->startReset);
    // Eight displays and the end make nine units, which fit into the second frame.
    driver.Step(); // the other 8 and the end
    for (auto* b : shown) EXPECT_TRUE(b->startNow);
    EXPECT_FALSE(info->startReset);
    // Both counters are back at 0 when startReset drops, so another reset begins again with the
    // alternates.
    EXPECT_EQ(info->typeReset, 0);
    EXPECT_EQ(info->runReset, 0);
}

TEST_F(TrackObjectsTest, ArmingFollowsTheGameState) {
    struct Case {
        StatusGame status;
        bool guide, bonus, rocket;
        float z; // of the object's centre; obstacles are 2 long, so their near end is z - 1
        bool obstacleArmed, itemArmed;
    };
    // The menu rows show the two measures. At z 31 the obstacle's near end is 31 - 1 = 30, which
    // is not beyond 30, while the item is measured at its centre, 31, and is armed. At z 32 the
    // near end is 31 and both are armed.
    const Case cases[] = {
        {StatusGame::play, false, false, false, 10, true, true},
        {StatusGame::play, true, false, false, 80, false, false}, // guided run: nothing
        {StatusGame::menu, false, false, false, 31, false, true}, // near end 30: not beyond 30
        {StatusGame::menu, false, false, false, 32, true, true},
        {StatusGame::start, false, false, false, 10, false, false},
        {StatusGame::flyScene, false, false, false, 40, true, true},
        {StatusGame::bonusEffect, false, true, false, 5, true, true},
        {StatusGame::bonusEffect, false, false, false, 5, false, false},
        {StatusGame::over, false, false, false, 80, false, false},
        {StatusGame::pause, false, false, false, 80, false, false},
        {StatusGame::play, false, false, true, 80, false, false}, // jetpack: short obstacles, ground items
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << static_cast<int>(c.status) << " z " << c.z);
        // Every field that a row depends on is written on each pass, so nothing carries over from
        // the row before.
        Modules.statusGame = c.status;
        Modules.gameGuide = c.guide ? "YES" : "NO";
        Modules.useBonus = c.bonus;
        Modules.useRocket = c.rocket;
        BarrierController* b = Obstacle(nullptr, c.z);
        // A key needs no daily content, unlike mission and letter items, so the game state alone
        // decides here.
        ItemInformation* item = Item(nullptr, c.z, TypeItems::key);
        b->CallStart();
        item->CallStart();
        // An object that is refused is also deactivated, so the active state and startNow have to
        // agree.
        EXPECT_EQ(b->gameObject()->activeSelf(), c.obstacleArmed);
        EXPECT_EQ(b->startNow, c.obstacleArmed);
        EXPECT_EQ(item->gameObject()->activeSelf(), c.itemArmed);
        EXPECT_EQ(item->startNow, c.itemArmed);
    }
}

TEST_F(TrackObjectsTest, AlternativesTakeThePlaceOfWhatIsNotShown) {
    // An obstacle that never shows brings in its alternative obstacle; an item brings in a coin row.
    BarrierController* other = Obstacle(nullptr, 60);
    other->gameObject()->SetActive(false);
    BarrierController* b = Obstacle(nullptr, 60);
    // A chance of 0 takes the random draw out of the test: the obstacle is always refused.
    b->percentShow = 0;
    b->objectOther = other->gameObject();
    b->CallStart();
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_TRUE(other->gameObject()->activeSelf());
    // The test never calls CallStart on the alternative, so this shows that the refused obstacle
    // armed it.
    EXPECT_TRUE(other->startNow);

    engine::GameObject* row = Child(nullptr, "Row");
    ItemInformation* c0 = Item(row, 50, TypeItems::coin);
    ItemInformation* c1 = Item(row, 54, TypeItems::coin);
    // The coins are hidden one by one while the row itself is left alone, so the item has to reach
    // the children of objectOther and not just the object.
    c0->gameObject()->SetActive(false);
    c1->gameObject()->SetActive(false);
    ItemInformation* item = Item(nullptr, 50, TypeItems::magnet);
    item->percentShow = 0;
    item->objectOther = row;
    item->CallStart();
    EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_TRUE(c0->gameObject()->activeSelf() && c0->startNow && c0->checkShowItems);
    EXPECT_TRUE(c1->gameObject()->activeSelf() && c1->startNow);

    // Lights are off when an obstacle is armed.
    BarrierController* train = Obstacle(nullptr, 80, 30);
    engine::GameObject* lights = Child(train->gameObject(), "Lights");
    train->listLights = lights;
    train->CallStart();
    EXPECT_FALSE(lights->activeSelf());
}

TEST_F(TrackObjectsTest, ObstacleDrivesWithinRangeHidesFarBehindAndHornsOncePerPass) {
    engine::GameObject* speaker = Child(nullptr, "Speaker");
    Modules.audioSource = {speaker->AddComponent<engine::AudioSource>()};
    // The device is a single shared instance, so sounds recorded earlier would spoil the counts
    // below.
    engine::HeadlessAudioDevice::Instance().played.clear();
    // The game speed scales the train's own drive: -0.4 per physics step becomes -0.4 * 1.5 =
    // -0.6.
    Modules.speedGame = 1.5f;

    engine::GameObject* seg = Child(nullptr, "Segment", {0, 0, 0});
    BarrierController* train = Obstacle(seg, 130, 30); // near end at 115: beyond the 100 of rangeRunObj
    train->speedMove = -0.4f;
    train->audioHorn = engine::AudioClip::Silent("horn", 0.1f);
    engine::GameObject* lights = Child(train->gameObject(), "Lights");
    train->listLights = lights;
    train->CallStart();

    auto z = [&] { return train->transform().position().z; };
    // The segment carries it towards the runner; the train only drives once within range.
    seg->transform().SetLocalPosition({0, 0, -10});
    driver.Step(6); // 5 physics steps at 60 frames per second
    // The centre is at 130 - 10 = 120 and the near end at 105, still out of range, so only the
    // segment has moved the train.
    EXPECT_FLOAT_EQ(z(), 120.0f);
    seg->transform().SetLocalPosition({0, 0, -20}); // near end 95
    // The physics steps are counted instead of derived from the 12 frames, so the check does not
    // depend on how frames and steps line up. Ten steps, for example, would take the train from
    // 110 to 104.
    const int64_t steps = engine->time().fixedStepCount;
    driver.Step(12);
    const int64_t moved = engine->time().fixedStepCount - steps;
    EXPECT_NEAR(z(), 110.0f - 0.4f * 1.5f * static_cast<float>(moved), 1e-3f);

    // Horn and lights once, at the first step with z <= 70, with the runner in reach.
    EXPECT_TRUE(engine::HeadlessAudioDevice::Instance().played.empty());
    // With ten steps driven the train stands at local z 124, so this puts its centre at 64, past
    // the horn mark of 70.
    seg->transform().SetLocalPosition({0, 0, -60});
    driver.Step(3);
    EXPECT_TRUE(train->statusPlay);
    EXPECT_TRUE(lights->activeSelf());
    ASSERT_EQ(engine::HeadlessAudioDevice::Instance().played.size(), 1u);
    EXPECT_EQ(engine::HeadlessAudioDevice::Instance().played[0].clip, "horn");
    // The train stays below 70 for these 30 frames; statusPlay is already set, so the horn must
    // not sound again.
    driver.Step(30);
    EXPECT_EQ(engine::HeadlessAudioDevice::Instance().played.size(), 1u);

    // Far behind the runner (near end at or below -30 - 10 - farMoreHide) it is hidden.
    train->farMoreHide = 5;
    // Subtracting the current local z lets the next lines place the train's centre at an exact
    // world position, whatever distance it has driven.
    const float local = train->transform().localPosition().z;
    // The limit is -30 - 10 - 5 = -45. The margin of 2 matters because the train drives on by 0.6
    // per step while the two frames run.
    seg->transform().SetLocalPosition({0, 0, -28 - local}); // near end -43: still shown
    driver.Step(2);
    EXPECT_TRUE(train->gameObject()->activeSelf());
    seg->transform().SetLocalPosition({0, 0, -31 - local}); // near end -46
    driver.Step(2);
    EXPECT_FALSE(train->gameObject()->activeSelf());

    // A train in another lane passes without a horn.
    engine::HeadlessAudioDevice::Instance().played.clear();
    // Its centre at 69 is already past the horn mark, so the pass is registered as soon as physics
    // steps run.
    BarrierController* side = Obstacle(nullptr, 69, 30);
    side->transform().SetLocalPosition({5, 0, 69});
    // The clip is set, so the silence below comes from the lane and not from a missing sound.
    side->audioHorn = train->audioHorn;
    side->CallStart();
    driver.Step(2);
    EXPECT_TRUE(side->statusPlay);
    EXPECT_TRUE(engine::HeadlessAudioDevice::Instance().played.empty());
}

TEST_F(TrackObjectsTest, ItemSpinsRevealsWithinReachAndHidesOncePassed) {
    ItemInformation* coin = Item(nullptr, 80, TypeItems::coin);
    coin->meshShow = coin->transform().GetChild(0)->gameObject();
    coin->CallStart();
    engine::GameObject* mesh = coin->meshShow.Get();
    EXPECT_FALSE(mesh->activeSelf());
    driver.Step(3);
    EXPECT_FALSE(mesh->activeSelf()); // 80 is beyond the reveal distance of 50

    // Exactly at the reveal distance, which shows that the limit itself counts as within reach.
    coin->transform().SetLocalPosition({0, 1, 50});
    driver.Step(2);
    EXPECT_TRUE(mesh->activeSelf());
    EXPECT_FALSE(coin->checkShowItems);
    driver.Step(60);
    // Sixty frames are one second, or 50 physics steps, so the mesh turns by about one degree per
    // step. The tolerance leaves room for a step more or less around the reveal.
    EXPECT_NEAR(std::fabs(engine::Quat::Angle(mesh->transform().localRotation(), engine::Quat::Identity())),
                50.0f, 1.5f);
    coin->ResetItem();
    EXPECT_EQ(mesh->transform().localRotation(), engine::Quat::Identity());

    // Arms the coin again, so that the hiding below comes from its position behind the runner.
    coin->CallStart();
    coin->transform().SetLocalPosition({0, 1, -10});
    driver.Step(2);
    EXPECT_FALSE(coin->gameObject()->activeSelf());

    // Airborne items reveal only during a flight; ground coins wait while a jetpack flies.
    ItemInformation* high = Item(nullptr, 40, TypeItems::magnet);
    high->heightItem = true;
    ItemInformation* ground = Item(nullptr, 40, TypeItems::coin);
    high->CallStart();
    ground->CallStart();
    driver.Step(2);
    EXPECT_TRUE(high->checkShowItems);
    EXPECT_FALSE(ground->checkShowItems);
    // This has to come before useRocket is set: a ground item that is armed during a jetpack
    // flight is refused and deactivated, as the arming table shows, and could not be seen waiting.
    ground->CallStart();
    Modules.useRocket = true;
    driver.Step(2);
    EXPECT_FALSE(high->checkShowItems);
    EXPECT_TRUE(ground->checkShowItems);
}

TEST_F(TrackObjectsTest, MissionAndLetterItemsNeedTheirDailyContent) {
    engine::GameObject* letterB = engine->CreateTemplate("LetterB");
    // A is listed without a model and C is not listed at all, so B is the one letter that can
    // appear.
    Modules.listChallenge = {{"A", nullptr}, {"B", letterB}};
    Modules.listTextRequire = {"A", "B", "C"};

    ItemInformation* letter = Item(nullptr, 60, TypeItems::challenge, 0);
    letter->CallStart();
    EXPECT_FALSE(letter->gameObject()->activeSelf()); // no challenge today

    Modules.dataChallengeUse = "challenge";
    // With A collected, the next required letter is B at index 1 of listTextRequire.
    Modules.listTextColect = {"A"};
    letter->CallStart();
    EXPECT_TRUE(letter->startNow);
    EXPECT_EQ(letter->valueText, "B");
    EXPECT_EQ(letter->indexText, 1);
    ASSERT_TRUE(letter->meshShow);
    EXPECT_EQ(letter->meshShow->name(), "LetterB");
    // The model hangs under the item, so it moves along with it.
    EXPECT_EQ(letter->meshShow->transform().parent(), &letter->transform());

    for (std::vector<std::string> collected : {std::vector<std::string>{"A", "B"},         // C has no model
                                               std::vector<std::string>{"A", "B", "C"}}) { // word complete
        Modules.listTextColect = collected;
        // The earlier success left startNow set; clearing it means that a true value below could
        // only come from this CallStart.
        letter->startNow = false;
        letter->CallStart();
        EXPECT_FALSE(letter->gameObject()->activeSelf());
        EXPECT_FALSE(letter->startNow);
    }

    // The same item is refused first and armed later, which shows that a refusal is not final:
    // CallStart decides afresh each time.
    ItemInformation* mission = Item(nullptr, 60, TypeItems::missions, 0);
    mission->CallStart();
    EXPECT_FALSE(mission->gameObject()->activeSelf());
    Modules.dataMissionsUse = "mission";
    mission->CallStart();
    EXPECT_TRUE(mission->startNow);
}

} // namespace
