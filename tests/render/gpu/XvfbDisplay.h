// A virtual X display for the render tests: Xvfb started on a free display number (it picks one
// itself), with Mesa's software renderer, stopped when the test binary ends. Without Xvfb the
// tests that need it skip.
#pragma once

#include <string>

namespace render_testing {

class XvfbDisplay {
public:
    /// Starts Xvfb (720 × 1280, 24-bit) and points DISPLAY at it. Once per process.
    static bool Start();
    static void Stop();
    static bool available();
    /// ":N" of the running server, or "".
    static const std::string& name();
};

} // namespace render_testing
