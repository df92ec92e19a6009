/*
 * Keeps one listener for the whole process, made empty at first use, and passes each text to it.
 */
#include "base/Log.h"

#include <utility>

namespace {

Log::Listener& CurrentListener() {
    static Log::Listener listener;
    return listener;
}

}  // namespace

Log::Listener Log::SetListener(Listener listener) {
    return std::exchange(CurrentListener(), std::move(listener));
}

void Log::Emit(Kind kind, std::string_view text) {
    if (const Listener& listener = CurrentListener()) listener(kind, text);
}
