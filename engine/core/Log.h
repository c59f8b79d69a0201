// Engine log: one line per message to standard error, or to a sink a test installs.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { debug, info, warning, error };

void Log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
#define LOG_INFO(...) ::engine::Log(::engine::LogLevel::info, __VA_ARGS__)
#define LOG_WARN(...) ::engine::Log(::engine::LogLevel::warning, __VA_ARGS__)
#define LOG_ERROR(...) ::engine::Log(::engine::LogLevel::error, __VA_ARGS__)

/// Replaces where log lines go (null restores standard error). Returns the previous sink.
using LogSink = std::function<void(LogLevel, const std::string&)>;
LogSink SetLogSink(LogSink sink);
/// Lines below this level are dropped. = info
void SetLogLevel(LogLevel level);

} // namespace engine
