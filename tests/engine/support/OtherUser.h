#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace enginetest {

// The user "nobody": root passes every permission check, so a test that needs a refusal runs
// its work under this id.
inline constexpr uid_t kNobody = 65534;

// Runs `work` in a child process under the user id `uid` (and the same group id) and returns
// the text it returned; nothing when the child could not change its user or died.
inline std::optional<std::string> RunAsUser(uid_t uid, const std::function<std::string()>& work) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        close(fds[0]);
        if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) _exit(2);
        const std::string text = work();
        const char* at = text.data();
        for (std::size_t left = text.size(); left > 0;) {
            const ssize_t n = write(fds[1], at, left);
            if (n <= 0) _exit(3);
            at += n;
            left -= static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

inline std::optional<std::string> RunAsNobody(const std::function<std::string()>& work) {
    return RunAsUser(kNobody, work);
}

}  // namespace enginetest
