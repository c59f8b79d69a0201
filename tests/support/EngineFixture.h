// A fresh engine and platform (in a temporary data folder) per test, with a headless driver.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "TempDir.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Platform.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture()
        : platform(std::make_unique<engine::Platform>(engine::PlatformConfig{dir.path()})),
          engine(std::make_unique<engine::Engine>()), driver(*engine) {}
    ~EngineFixture() override {
        engine.reset();
        platform.reset();
    }
    TempDir dir;
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::Engine> engine;
    engine::HeadlessDriver driver;
};

} // namespace testing_support
