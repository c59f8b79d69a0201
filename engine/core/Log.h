// Engine log: one line per message to standard error, or to a sink a test installs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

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

/// A call by a name that nothing answers to: a timed call, a message, an animation event or an
/// animator trigger that does not exist. Names in code are checked by the compiler where C++ can
/// name the member; the rest come here. The report goes to the handler: by default an error line,
/// and in debug builds an abort, so a misspelt name fails at once rather than doing nothing.
/// `what` is the kind ("timed call", "message" …), `owner` the component, object or animator.
void ReportUnknownName(std::string_view what, std::string_view owner, std::string_view name);
/// Replaces what a report does (null restores the default). Tests turn reports into failures.
using UnknownNameHandler = std::function<void(const std::string& line)>;
UnknownNameHandler SetUnknownNameHandler(UnknownNameHandler handler);

} // namespace engine
