#include <emscripten.h>

#include <string>
#include <vector>

#include "engine/UrlOpener.h"

namespace engine {

// A page starts no processes: the link the handler was given (the last word) opens in a new
// tab. The browser may block it outside a gesture; the caller then carries on as after any
// link that did not open.
bool UrlOpener::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    const int opened = EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank') ? 1 : 0; },
                                  argv.back().c_str());
    return opened != 0;
}

}  // namespace engine
