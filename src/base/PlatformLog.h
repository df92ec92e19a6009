#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The platform's log: one sink for the few lines the game writes outside its own Log facade.
// Standard error by default; tests capture it.
class PlatformLog {
  public:
    using Sink = std::function<void(std::string_view line)>;

    static void Write(std::string_view line);
    static void SetSink(Sink sink);
    static void ResetSink();
};

// Collects every platform log line written while it lives, then restores the previous sink.
class ScopedLogCapture {
  public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;

  private:
    std::vector<std::string> lines_;
    PlatformLog::Sink previous_;
};

}  // namespace engine
