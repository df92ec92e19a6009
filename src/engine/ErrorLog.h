#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Where a world reports what it caught and carried on from: an exception in a component's step
// or app event, a scene that failed to build or is not registered, a routine that threw, a
// scene-change subscriber that threw. Each line goes to the platform log and to the listener,
// so a scene test can fail on errors it did not expect.
class ErrorLog {
  public:
    using Listener = std::function<void(std::string_view line)>;

    void Report(std::string_view line) const;
    // Replaces the listener; an empty one hears nothing.
    void SetListener(Listener listener) { listener_ = std::move(listener); }

    // The text of a caught exception: its what(), or "unknown error".
    static std::string Describe(const std::exception_ptr& error);

  private:
    Listener listener_;
};

}  // namespace engine
