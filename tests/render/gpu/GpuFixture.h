// Drawing for real in tests: one hidden window with a GLES 3 context on the test display, a GL
// renderer drawing into an off-screen picture, and per test a fresh engine with a render world.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "EngineFixture.h"
#include "XvfbDisplay.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/GlRenderer.h"

namespace render_testing {

/// Both colours within `tolerance` (0..255) on every channel.
::testing::AssertionResult ColorNear(engine::Rgba8 got, engine::Color want, int tolerance);

class GpuTest : public testing_support::EngineFixture {
protected:
    static constexpr int kWidth = 256, kHeight = 256;
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    /// Runs one frame and reads back what it drew.
    engine::Bitmap Draw();
    /// A camera at the origin looking along +z, clearing to black.
    engine::Camera* MakeCamera();

    static engine::SdlWindow* window() { return window_.get(); }
    static engine::GlRenderer* gl() { return gl_.get(); }
    engine::RenderWorld world{*engine};

private:
    static std::unique_ptr<engine::SdlWindow> window_;
    static std::unique_ptr<engine::GlRenderer> gl_;
};

} // namespace render_testing
