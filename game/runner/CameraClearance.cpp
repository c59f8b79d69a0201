// The main camera's clearance from the track and the runner's view.
#include "game/runner/CameraClearance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/runner/BarrierInformation.h"
#include "game/runner/ItemInformation.h"
#include "game/state/Modules.h"

namespace game {

namespace {

engine::LayerMask SolidMask() {
    static const engine::LayerMask mask = engine::LayerMask::GetMask({"Zel-Barrier", "Zel-Terrain"});
    return mask;
}

/// The object that stands for a whole obstacle (a train with its body, roof and lamps).
engine::GameObject* PieceOf(engine::Collider* collider) {
    engine::GameObject* o = collider->gameObject();
    if (const auto* info = o->GetComponentInParent<BarrierInformation>())
        if (engine::GameObject* root = info->parentBarrier.Get()) return root;
    return o;
}

} // namespace

CameraClearance::CameraClearance() {
    executionOrder = 1200; // after the follow has placed the camera
}

void CameraClearance::Awake() {
    camera_ = gameObject()->GetComponent<engine::Camera>();
    hidden_.reserve(32);
    scratch_.reserve(32);
}

void CameraClearance::OnDisable() {
    ShowAll();
}

void CameraClearance::LateUpdate() {
    const engine::Camera* camera = camera_.Get();
    if (!camera) return;
    // Without a runner (the track preview) the camera keeps clear of the track all the same, as if
    // the runner stood at the origin.
    const engine::GameObject* runnerObject = Modules.mainCharacter.Get();
    const engine::Vec3 runner = runnerObject && runnerObject->activeInHierarchy()
                                    ? runnerObject->transform().position()
                                    : engine::Vec3{0, Modules.pointHeroTerrain, 0};
    KeepOutOfSolids(*camera, runner);
    ShowAgainWhatHasPassed(runner);
    HideWhatCoversTheRunner(runner);
    HidePassedItems(*camera, runner);
}

void CameraClearance::KeepOutOfSolids(const engine::Camera& camera, engine::Vec3 runner) {
    const float halfH = camera.nearClipPlane * std::tan(camera.fieldOfView * engine::kDeg2Rad * 0.5f);
    const float radius = std::sqrt(camera.nearClipPlane * camera.nearClipPlane + 2 * halfH * halfH) + margin;
    engine::Vec3 eye = transform().position();
    std::array<engine::Collider*, 16> found{};
    bool moved = false;
    for (int pass = 0; pass < 4; ++pass) {
        const int n = engine::Physics::OverlapSphere(eye, radius, std::span<engine::Collider*>(found),
                                                     SolidMask(), engine::QueryTriggers::ignore);
        if (n == 0) break;
        for (int i = 0; i < std::min<int>(n, static_cast<int>(found.size())); ++i) {
            const engine::Collider* c = found[static_cast<size_t>(i)];
            const engine::Vec3 q = c->ClosestPoint(eye);
            const engine::Vec3 away = eye - q;
            const float d = away.Length();
            if (d >= radius) continue;
            if (d > 1e-4f) {
                eye += away * ((radius - d) / d);
            } else {
                // Inside: out through the nearer of its top and bottom, so a train passing under
                // the lens lifts the camera and a roof above it lowers the camera.
                const engine::Bounds b = c->bounds();
                const float up = b.Max().y + radius - eye.y, down = eye.y - (b.Min().y - radius);
                eye.y += up <= down || b.Min().y - radius < runner.y ? up : -down;
            }
            moved = true;
        }
    }
    if (moved) transform().SetPosition(eye);
}

void CameraClearance::HidePassedItems(const engine::Camera& camera, engine::Vec3 runner) {
    const engine::Vec3 eye = transform().position();
    const float tanHalf = std::tan(camera.fieldOfView * engine::kDeg2Rad * 0.5f);
    const engine::Screen& screen = engine::GetScreen();
    const float aspect = screen.height > 0 ? static_cast<float>(screen.width) / screen.height : 0.5625f;
    const float reach = (eye - runner).Length() + 2;
    std::array<engine::Collider*, 64> found{};
    const int n = engine::Physics::OverlapSphere(eye, reach, std::span<engine::Collider*>(found),
                                                 engine::LayerMask{1u}, engine::QueryTriggers::collide);
    for (int i = 0; i < std::min<int>(n, static_cast<int>(found.size())); ++i) {
        engine::Collider* c = found[static_cast<size_t>(i)];
        auto* item = c->gameObject()->GetComponentInParent<ItemInformation>();
        if (!item || item->flyToMagnet || !item->gameObject()->activeInHierarchy()) continue;
        const engine::Bounds b = c->bounds();
        if (b.center.z > runner.z - 0.5f) continue; // not yet passed
        const float d = std::max((b.center - eye).Length(), 0.01f);
        const float width = 2 * std::max(b.extents.x, b.extents.y) / (2 * d * tanHalf * aspect);
        // The item's own rule hides it once it is well behind the runner; a big one close to the
        // lens goes a little earlier, the same way.
        if (width > largestItem) item->gameObject()->SetActive(false);
    }
}

void CameraClearance::HideWhatCoversTheRunner(engine::Vec3 runner) {
    const engine::Vec3 eye = transform().position();
    for (const float h : viewHeights) {
        const engine::Vec3 target = runner + engine::Vec3{0, h, 0};
        const engine::Vec3 toward = target - eye;
        const float length = toward.Length();
        if (length < 0.5f) continue;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(eye, toward / length, hit, length - 0.4f, SolidMask(),
                                      engine::QueryTriggers::ignore))
            continue;
        // Only what stands behind the runner: what is ahead of it is the track to read.
        if (hit.collider && hit.collider->bounds().Max().z < runner.z + 0.5f) Hide(PieceOf(hit.collider));
    }
}

void CameraClearance::Hide(engine::GameObject* piece) {
    if (!piece) return;
    scratch_.clear();
    piece->GetComponentsInChildren(scratch_);
    for (engine::MeshRenderer* r : scratch_) {
        if (!r->enabled()) continue;
        r->SetEnabled(false);
        hidden_.emplace_back(r);
    }
}

void CameraClearance::ShowAgainWhatHasPassed(engine::Vec3 runner) {
    const float eyeZ = transform().position().z;
    for (size_t i = 0; i < hidden_.size();) {
        engine::MeshRenderer* r = hidden_[i].Get();
        bool keep = false;
        if (r && r->gameObject()->activeInHierarchy()) {
            const engine::Bounds b = r->worldBounds();
            // Hidden until it is wholly behind the lens (out of view), or laid ahead again.
            keep = b.Max().z >= eyeZ - 0.5f && b.Min().z <= runner.z + 1.0f;
        }
        if (keep) {
            ++i;
            continue;
        }
        if (r) r->SetEnabled(true);
        hidden_[i] = hidden_.back();
        hidden_.pop_back();
    }
}

void CameraClearance::ShowAll() {
    for (const auto& ref : hidden_)
        if (engine::MeshRenderer* r = ref.Get()) r->SetEnabled(true);
    hidden_.clear();
}

} // namespace game
