// The world bend's formula, frustum culling with and without it, and placing points on screen.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Culling.h"
#include "engine/render/WorldBend.h"

using namespace engine;

namespace {

TEST(WorldBendTest, OffsetGrowsWithTheSquareOfTheDistanceBeyondTheBias) {
    const WorldBendState s{true, {2.0f, -1.0f}, {10.0f, 0.0f}};
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {{0, 0, 5}, {0, -0.025f, 5}}, // before the sideways bias: only the vertical bend
        {{0, 0, 10}, {0, -0.1f, 10}},
        {{1, 2, 110}, {21, -10.1f, 110}}, // 2 × 100² / 1000 sideways, -1 × 110² / 1000 down
        {{0, 0, -30}, {0, 0, -30}},       // behind the camera: untouched
    };
    for (const Case& c : cases) {
        Vec3 r = ApplyWorldBend(c.in, s);
        EXPECT_NEAR(r.x, c.out.x, 1e-3f);
        EXPECT_NEAR(r.y, c.out.y, 1e-3f);
        EXPECT_EQ(r.z, c.out.z);
    }
    EXPECT_EQ(ApplyWorldBend({1, 2, 300}, WorldBendState{false, {5, 5}, {}}), Vec3(1, 2, 300));
}

TEST(CullingTest, FrustumKeepsWhatIsInViewAndDropsTheRest) {
    const float aspect = 720.0f / 1280.0f;
    ViewFrustum plain = ViewFrustum::Perspective(Mat4::Identity(), 60, aspect, 0.3f, 200, {});
    // Sideways at 100 m a bend of -2 moves things 20 m left: a box 45 m to the right comes into view,
    // and at 190 m the bend has outgrown the view.
    ViewFrustum bent =
        ViewFrustum::Perspective(Mat4::Identity(), 60, aspect, 0.3f, 200, {true, {-2.0f, 0}, {}});
    struct Case {
        const char* what;
        Bounds box;
        bool plainVisible, bentVisible;
    } cases[] = {
        {"ahead", {{0, 0, 20}, {1, 1, 1}}, true, true},
        {"behind", {{0, 0, -20}, {1, 1, 1}}, false, false},
        {"beyond the far plane", {{0, 0, 260}, {1, 1, 1}}, false, false},
        {"straddling the near plane", {{0, 0, 0}, {1, 1, 1}}, true, true},
        {"far to the left", {{-40, 0, 30}, {1, 1, 1}}, false, false},
        {"above", {{0, 40, 30}, {1, 1, 1}}, false, false},
        {"off to the right, bent into view", {{45, 0, 100}, {1, 1, 1}}, false, true},
        {"in view, bent out of it", {{0, 0, 190}, {1, 1, 1}}, true, false},
        {"long piece reaching into view", {{0, 0, -50}, {1, 1, 60}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plain.Intersects(c.box), c.plainVisible);
        EXPECT_EQ(bent.Intersects(c.box), c.bentVisible);
    }
}

TEST(CullingTest, TransformedBoundsContainTheTurnedBox) {
    Bounds b =
        TransformBounds({{0, 0, 0}, {1, 1, 2}}, Mat4::TRS({5, 0, 0}, Quat::Euler(0, 90, 0), {1, 1, 1}));
    EXPECT_NEAR(b.center.x, 5, 1e-5f);
    EXPECT_NEAR(b.extents.x, 2, 1e-5f);
    EXPECT_NEAR(b.extents.z, 1, 1e-5f);
}

class CameraTest : public testing_support::RenderFixture {};

TEST_F(CameraTest, WorldPointsLandOnTheScreenWhereTheyAreDrawn) {
    cameraObject->transform().SetLocalPosition({0, 2, 0});
    Vec3 centre = camera->WorldToScreenPoint({0, 2, 10}, 720, 1280);
    EXPECT_NEAR(centre.x, 360, 0.01f);
    EXPECT_NEAR(centre.y, 640, 0.01f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    // At 60° vertical view a point tan(30°) × distance up reaches the top edge.
    Vec3 top = camera->WorldToScreenPoint({0, 2 + 10 * std::tan(30 * kDeg2Rad), 10}, 720, 1280);
    EXPECT_NEAR(top.y, 1280, 0.05f);
    // The bent point moves by the bend's offset.
    WorldBendState bend{true, {0, -1}, {}};
    Vec3 bent = camera->WorldToScreenPoint({0, 2, 100}, 720, 1280, bend);
    Vec3 expected = camera->WorldToScreenPoint({0, 2 - 10, 100}, 720, 1280);
    EXPECT_NEAR(bent.y, expected.y, 0.05f);
    // And a ray through a pixel comes back to the point.
    Ray r = camera->ScreenPointToRay({top.x, top.y}, 720, 1280);
    Vec3 onRay = r.origin + r.direction * (10 / r.direction.z);
    EXPECT_NEAR(onRay.y, 2 + 10 * std::tan(30 * kDeg2Rad), 1e-3f);
    // With the render world's bend controller active, the short form follows it.
    auto* controller = cameraObject->AddComponent<WorldBend>();
    controller->bend = {0, -1};
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 2, 100}).y, expected.y, 0.05f);
    cameraObject->SetActive(false);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 2, 100}).y, 640, 0.05f);
}

} // namespace
