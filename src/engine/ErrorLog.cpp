/*
 * Writes each error line to the platform log first, then to the listener if one is set, and
 * rethrows a stored exception to obtain its text.
 */
#include "engine/ErrorLog.h"

#include "base/PlatformLog.h"

namespace engine {

void ErrorLog::Report(std::string_view line) const {
    PlatformLog::Write(line);
    if (listener_) listener_(line);
}

std::string ErrorLog::Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace engine
