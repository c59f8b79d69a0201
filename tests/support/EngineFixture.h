// A fresh engine and platform (in a temporary data folder) per test, with a headless driver.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "TempDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Platform.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture()
        : platform(std::make_unique<engine::Platform>(engine::PlatformConfig{dir.path()})),
          engine(std::make_unique<engine::Engine>()), driver(*engine) {
        // A call by a name nothing answers to fails the test where it happens.
        previousNames = engine::SetUnknownNameHandler([this](const std::string& line) {
            if (expectingUnknownNames > 0)
                ++unknownNamesReported;
            else
                ADD_FAILURE() << "unknown name: " << line;
        });
    }
    /// Runs `body`, where names nothing answers to are the point, and returns how many it reported.
    template <class F>
    int CountUnknownNames(F&& body) {
        const int before = unknownNamesReported;
        ++expectingUnknownNames;
        body();
        --expectingUnknownNames;
        return unknownNamesReported - before;
    }
    ~EngineFixture() override {
        engine.reset();
        platform.reset();
        engine::SetUnknownNameHandler(std::move(previousNames));
    }
    engine::UnknownNameHandler previousNames;
    int expectingUnknownNames = 0, unknownNamesReported = 0;
    TempDir dir;
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::Engine> engine;
    engine::HeadlessDriver driver;
};

} // namespace testing_support
