#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The sub-commands of mahjong-levels. Each takes the arguments after its name, writes its
// report to out and its problems to err, and returns the process exit status
// (0 sound, 1 a problem was found, 2 bad usage).
namespace leveltool {

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunDeal(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunBuild(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunSimulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace leveltool
