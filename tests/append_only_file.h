#pragma once
// A file marked as one that may only be appended to, for as long as the mark lives: such a file can
// neither be replaced (renamed over) nor rewritten, by anybody, though every check of its rights
// says it may be written. Only the administrator can mark a file, on a file system that keeps the
// mark; set() says whether it took.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

namespace test_files {

class AppendOnly {
public:
    explicit AppendOnly(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        int flags = 0;
        if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return;
        flags |= FS_APPEND_FL;
        set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // The mark goes, so that the file can be removed with its folder.
    ~AppendOnly() {
        int flags = 0;
        if (set_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_APPEND_FL;
            (void)::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    AppendOnly(const AppendOnly&) = delete;
    AppendOnly& operator=(const AppendOnly&) = delete;
    bool set() const { return set_; }

private:
    int fd_;
    bool set_ = false;
};

}  // namespace test_files
