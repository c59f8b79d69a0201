// Engine log implementation.
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
LogLevel g_level = LogLevel::info;
UnknownNameHandler& NameHandler() {
    static UnknownNameHandler handler;
    return handler;
}
} // namespace

void SetLogLevel(LogLevel level) {
    g_level = level;
}

LogSink SetLogSink(LogSink sink) {
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void Log(LogLevel level, const char* format, ...) {
    if (level < g_level) return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (Sink()) {
        Sink()(level, buffer);
        return;
    }
    static const char* names[] = {"debug", "info", "warning", "error"};
    std::fprintf(stderr, "[lanedash %s] %s\n", names[static_cast<int>(level)], buffer);
}

UnknownNameHandler SetUnknownNameHandler(UnknownNameHandler handler) {
    UnknownNameHandler previous = std::move(NameHandler());
    NameHandler() = std::move(handler);
    return previous;
}

void ReportUnknownName(std::string_view what, std::string_view owner, std::string_view name) {
    std::string line(owner);
    line += " has no ";
    line += what;
    line += " \"";
    line += name;
    line += "\"";
    if (NameHandler()) {
        NameHandler()(line);
        return;
    }
    Log(LogLevel::error, "%s", line.c_str());
#ifndef NDEBUG
    std::abort();
#endif
}

} // namespace engine
