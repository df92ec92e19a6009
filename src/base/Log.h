#pragma once

#include <functional>
#include <string_view>

// The game's own log channel: one operation per kind of message. All six discard their text;
// the calls stay so that the code says what it would report. A listener (tests, a debugging
// session) can hear the lines; without one, a call costs a test of an empty function.
class Log {
  public:
    enum class Kind { Message, State, Var, Game, Error, Warning };
    using Listener = std::function<void(Kind kind, std::string_view text)>;

    static void Message(std::string_view text) { Emit(Kind::Message, text); }
    static void State(std::string_view text) { Emit(Kind::State, text); }
    static void Var(std::string_view text) { Emit(Kind::Var, text); }
    static void Game(std::string_view text) { Emit(Kind::Game, text); }
    static void Error(std::string_view text) { Emit(Kind::Error, text); }
    static void Warning(std::string_view text) { Emit(Kind::Warning, text); }

    // Replaces the listener; an empty one goes back to discarding. Returns the previous one.
    static Listener SetListener(Listener listener);

  private:
    static void Emit(Kind kind, std::string_view text);
};
