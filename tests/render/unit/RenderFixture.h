// A fresh engine with a render world, a camera at the origin looking along +z, and helpers to make
// mesh objects.
#pragma once

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"

namespace testing_support {

class RenderFixture : public EngineFixture {
protected:
    RenderFixture() : world(*engine) {
        cameraObject = engine->CreateObject("Camera");
        camera = cameraObject->AddComponent<engine::Camera>();
        cube = engine::Primitives::Box({1, 1, 1});
        material = std::make_shared<engine::Material>();
    }

    engine::MeshRenderer* Cube(engine::Vec3 at, engine::MaterialRef mat = nullptr,
                               engine::Transform* parent = nullptr) {
        engine::GameObject* o = engine->CreateObject("Cube", parent);
        o->transform().SetLocalPosition(at);
        return o->AddComponent<engine::MeshRenderer>(cube, mat ? mat : material);
    }
    /// Instances drawn by all packets of the frame.
    static int Instances(const engine::RenderFrame& f) {
        int n = 0;
        for (const auto& p : f.packets) n += static_cast<int>(p.instanceCount);
        return n;
    }

    engine::RenderWorld world;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    engine::MeshRef cube;
    engine::MaterialRef material;
};

} // namespace testing_support
