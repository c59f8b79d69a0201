// A fresh engine with a UI system and a portrait 720 x 1280 canvas (one canvas unit per pixel),
// and small helpers to build elements.
#pragma once

#include "EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace testing_support {

class UiFixture : public EngineFixture {
protected:
    UiFixture() : ui(*engine) {
        canvasObject = engine->CreateObject("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }

    /// An element of `size` whose centre sits `position` from its parent's centre.
    engine::RectTransform* Element(const char* name, engine::Vec2 size, engine::Vec2 position = {},
                                   engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine->CreateObject(name, &(parent ? parent : canvasObject)->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->Place({0.5f, 0.5f}, size, position);
        return rt;
    }
    engine::Image* Panel(const char* name, engine::Vec2 size, engine::Vec2 position = {},
                         engine::GameObject* parent = nullptr) {
        return Element(name, size, position, parent)->gameObject()->AddComponent<engine::Image>();
    }
    /// Screen point of a canvas point given from the canvas centre (the default screen has
    /// one pixel per canvas unit).
    static engine::Vec2 At(float x, float y) { return {360 + x, 640 + y}; }

    engine::UiSystem ui;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

} // namespace testing_support
