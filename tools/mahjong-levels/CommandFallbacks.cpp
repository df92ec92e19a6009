// Stand-ins for the commands that live in their own files (Build.cpp, Simulate.cpp). They are
// weak, so the real definitions replace them as soon as those files join the tool.
#include <ostream>

#include "mahjong-levels/Commands.h"

namespace leveltool {

__attribute__((weak)) int RunBuild(const std::vector<std::string>&, std::ostream&,
                                   std::ostream& err) {
    err << "mahjong-levels build: this build of the tool does not include the build command\n";
    return 2;
}

__attribute__((weak)) int RunSimulate(const std::vector<std::string>&, std::ostream&,
                                      std::ostream& err) {
    err << "mahjong-levels simulate: this build of the tool does not include the simulate "
           "command\n";
    return 2;
}

}  // namespace leveltool
