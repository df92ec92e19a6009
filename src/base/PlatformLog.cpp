/*
 * Sends each line to one replaceable sink, shared by the whole process. A capture swaps in a sink
 * of its own and puts the former one back when it ends.
 */
#include "base/PlatformLog.h"

#include <cstdio>

namespace engine {

namespace {

void WriteToStderr(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

PlatformLog::Sink& CurrentSink() {
    static PlatformLog::Sink sink = WriteToStderr;
    return sink;
}

}  // namespace

void PlatformLog::Write(std::string_view line) {
    CurrentSink()(line);
}

void PlatformLog::SetSink(Sink sink) {
    // An empty sink becomes standard error, since calling an empty std::function throws.
    CurrentSink() = sink ? std::move(sink) : WriteToStderr;
}

void PlatformLog::ResetSink() {
    CurrentSink() = WriteToStderr;
}

ScopedLogCapture::ScopedLogCapture() : previous_(CurrentSink()) {
    // The sink holds `this`, so nested captures must end in reverse order, or a sink of a dead
    // capture is restored.
    PlatformLog::SetSink([this](std::string_view line) { lines_.emplace_back(line); });
}

ScopedLogCapture::~ScopedLogCapture() {
    PlatformLog::SetSink(std::move(previous_));
}

bool ScopedLogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines_) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
