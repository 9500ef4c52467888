#pragma once
// Running a piece of a test as another, ordinary user: files the test made stay the administrator's,
// so the piece meets a folder it may not write, a file it does not own. When the tests run as the
// administrator the piece runs in a child process that gives up its rights for those of "nobody";
// an ordinary user is already that, and runs it in place. What the piece returns is its complaint
// (empty when all held), so that the test can report it.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace other_user {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNobodyGroup = 65534;

inline bool IsAdministrator() { return ::geteuid() == 0; }

// The piece's complaint, or "could not ..." when the child could not be made or ended badly.
inline std::string Run(const std::function<std::string()>& piece) {
    if (!IsAdministrator()) return piece();
    int channel[2];
    if (::pipe(channel) != 0) return "could not make a pipe";
    const pid_t child = ::fork();
    if (child < 0) return "could not fork";
    if (child == 0) {
        ::close(channel[0]);
        std::string complaint;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyGroup) != 0 || ::setuid(kNobody) != 0)
            complaint = "could not become nobody";
        else
            complaint = piece();
        if (!complaint.empty()) (void)!::write(channel[1], complaint.data(), complaint.size());
        ::close(channel[1]);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string complaint;
    char block[512];
    for (ssize_t n; (n = ::read(channel[0], block, sizeof block)) > 0;) complaint.append(block, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) complaint += " (the child ended badly)";
    return complaint;
}

}  // namespace other_user
