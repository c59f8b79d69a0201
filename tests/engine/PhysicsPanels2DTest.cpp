// 2D bodies in a user-interface parent: timer panels pushed down a column settle into rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

class PhysicsPanels : public testing_support::EngineFixture {
protected:
    PhysicsWorld2D world{*engine};
    GameObject* column = engine->CreateObject("Items");

    PhysicsPanels() {
        GameObject* floor = engine->CreateObject("Floor", &column->transform());
        floor->transform().SetLocalPosition({0, -40, 0});
        floor->AddComponent<BoxCollider2D>()->size = {2000, 20}; // its top at y = -30
    }
    Rigidbody2D* Panel(float x, int slot) {
        GameObject* p = engine->CreateObject("Panel", &column->transform());
        p->transform().SetLocalPosition({x, (slot / 2) * 60.0f, 0});
        p->AddComponent<BoxCollider2D>()->size = {220, 56};
        return p->AddComponent<Rigidbody2D>();
    }
    // Bottom and top edges of the panels, lowest first.
    static std::vector<std::pair<float, float>> Rows(const std::vector<Rigidbody2D*>& panels) {
        std::vector<std::pair<float, float>> rows;
        for (Rigidbody2D* p : panels) {
            Rect r = p->gameObject()->GetComponent<BoxCollider2D>()->bounds();
            rows.push_back({r.y, r.y + r.height});
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    static void ExpectStacked(const std::vector<Rigidbody2D*>& panels) {
        auto rows = Rows(panels);
        EXPECT_NEAR(rows[0].first, -30, 0.5f); // on the floor
        for (size_t i = 1; i < rows.size(); ++i) {
            EXPECT_GE(rows[i].first, rows[i - 1].second - 0.5f); // no overlap
            EXPECT_LE(rows[i].first, rows[i - 1].second + 0.5f); // resting on the one below
        }
        for (Rigidbody2D* p : panels) EXPECT_LT(p->velocity.Length(), 1.0f);
    }
};

TEST_F(PhysicsPanels, ThreePanelsPushedDownSettleIntoThreeRows) {
    std::vector<Rigidbody2D*> left{Panel(-490, 0), Panel(-490, 2), Panel(-490, 4)};
    Rigidbody2D* right = Panel(250, 1);
    for (Rigidbody2D* p : left) p->AddForce({1, -7000});
    right->AddForce({1, -7000});
    driver.RunSeconds(2.0f);
    ExpectStacked(left);
    ExpectStacked({right});
    for (Rigidbody2D* p : left) EXPECT_NEAR(p->position().x, -490, 1.0f); // friction stops the sideways push

    // The lowest goes; the others are pushed down a row and settle again.
    engine->Destroy(left[0]->gameObject());
    left.erase(left.begin());
    driver.Step();
    for (Rigidbody2D* p : left) p->AddForce({1, -7000});
    driver.RunSeconds(2.0f);
    ExpectStacked(left);
}

TEST_F(PhysicsPanels, BodiesStandStillWhilePausedAsleepOrKinematic) {
    Rigidbody2D* a = Panel(-490, 4);
    a->AddForce({0, -7000});
    engine->time().timeScale = 0; // the pause: no physics steps
    driver.RunSeconds(0.5f);
    EXPECT_EQ(a->position().y, 120);
    engine->time().timeScale = 1;
    Rigidbody2D* b = Panel(250, 5);
    b->Sleep();
    Rigidbody2D* c = Panel(0, 4);
    c->isKinematic = true;
    driver.RunSeconds(0.5f);
    EXPECT_LT(a->position().y, 120);
    EXPECT_EQ(b->position().y, 120);
    EXPECT_EQ(c->position().y, 120);
}

} // namespace
