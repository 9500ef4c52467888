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

// What a child process wrote back and how it ended (its status from waitpid); `started` is false,
// and `said` the reason, when no child could be made.
struct ChildReport {
    bool started = false;
    std::string said;
    int status = 0;
};

inline bool EndedWell(const ChildReport& report) { return WIFEXITED(report.status) && WEXITSTATUS(report.status) == 0; }

// Runs `body` in a forked child: the text it returns comes back through a pipe, and the code it
// sets (0 unless it says otherwise) is the child's exit code.
inline ChildReport InChild(const std::function<std::string(int& exit_code)>& body) {
    ChildReport report;
    int channel[2];
    if (::pipe(channel) != 0) {
        report.said = "could not make a pipe";
        return report;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        report.said = "could not fork";
        return report;
    }
    if (child == 0) {
        ::close(channel[0]);
        int code = 0;
        const std::string said = body(code);
        if (!said.empty()) (void)!::write(channel[1], said.data(), said.size());
        ::close(channel[1]);
        ::_exit(code);
    }
    report.started = true;
    ::close(channel[1]);
    char block[512];
    for (ssize_t n; (n = ::read(channel[0], block, sizeof block)) > 0;) report.said.append(block, static_cast<std::size_t>(n));
    ::close(channel[0]);
    ::waitpid(child, &report.status, 0);
    return report;
}

// The piece's complaint, or "could not ..." when the child could not be made or ended badly.
inline std::string Run(const std::function<std::string()>& piece) {
    if (!IsAdministrator()) return piece();
    ChildReport report = InChild([&](int&) -> std::string {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyGroup) != 0 || ::setuid(kNobody) != 0)
            return "could not become nobody";
        return piece();
    });
    if (report.started && !EndedWell(report)) report.said += " (the child ended badly)";
    return report.said;
}

}  // namespace other_user
