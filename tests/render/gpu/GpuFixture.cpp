// The render tests' shared window and renderer, and their main.
#include "GpuFixture.h"

#include <cstdlib>

namespace render_testing {

// Shares one hidden window and one renderer among the tests of a suite and wires them to each
// test's own engine and world. main starts the display first; SetUpTestSuite then fills these two
// pointers, SetUp attaches the renderer to the test's world and sets the screen size, and Draw
// steps a frame before reading the pixels back.
std::unique_ptr<engine::SdlWindow> GpuTest::window_;
std::unique_ptr<engine::GlRenderer> GpuTest::gl_;

::testing::AssertionResult ColorNear(engine::Rgba8 got, engine::Color want, int tolerance) {
    // Rounds to the nearest step after clamping: 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives 255.
    auto channel = [](float v) { return static_cast<int>(engine::Clamp01(v) * 255.0f + 0.5f); };
    int w[3] = {channel(want.r), channel(want.g), channel(want.b)}, g[3] = {got.r, got.g, got.b};
    // The first channel out of range ends the check; alpha is not compared.
    for (int i = 0; i < 3; ++i)
        if (std::abs(w[i] - g[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << g[0] << ", " << g[1] << ", " << g[2] << "), wanted (" << w[0] << ", " << w[1]
                   << ", " << w[2] << ") within " << tolerance;
    return ::testing::AssertionSuccess();
}

void GpuTest::SetUpTestSuite() {
    // Without a display both pointers stay empty and SetUp skips the tests.
    if (!XvfbDisplay::available() || window_) return;
    engine::WindowConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.hidden = true;
    config.samples = 0;
    std::string error;
    window_ = engine::SdlWindow::Open(config, &error);
    ASSERT_TRUE(window_) << error;
    gl_ = engine::GlRenderer::Create(&error);
    ASSERT_TRUE(gl_) << error;
    ASSERT_TRUE(gl_->SetOffscreen(kWidth, kHeight, 0));
}

void GpuTest::TearDownTestSuite() {
    // GL objects can be deleted only while their context exists, so the renderer goes before the
    // window.
    gl_.reset();
    window_.reset();
}

void GpuTest::SetUp() {
    if (!XvfbDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(gl_);
    world.SetBackend(gl_.get());
    engine->screen().width = kWidth;
    engine->screen().height = kHeight;
}

engine::Bitmap GpuTest::Draw() {
    driver.Step();
    return gl_->ReadPixels();
}

engine::Camera* GpuTest::MakeCamera() {
    auto* cam = engine->CreateObject("Camera")->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClear::solidColor;
    cam->backgroundColor = engine::Color::Black();
    return cam;
}

} // namespace render_testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (at build time) needs no display.
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing |= std::string(argv[i]).rfind("--gtest_list_tests", 0) == 0;
    if (!listing && !render_testing::XvfbDisplay::Start())
        std::fprintf(stderr, "render tests: Xvfb could not be started; tests that draw are skipped\n");
    // The result is held back so that the server is stopped before the process ends.
    int result = RUN_ALL_TESTS();
    render_testing::XvfbDisplay::Stop();
    return result;
}
