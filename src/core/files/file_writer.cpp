#include "core/files/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <locale>
#include <random>
#include <streambuf>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kMostLinks = 40;          // as the system's own limit on links followed in a path
constexpr int kTemporaryAttempts = 100;
constexpr std::size_t kStreamBlock = std::size_t{1} << 16;

// Follows symbolic links from `path` to the name they end at, which need not exist (a link may
// point at a file still to be made). False with errno set when the chain cannot be followed.
bool FollowLinks(const std::string& path, std::string& real) {
    fs::path at(path);
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) return false;
            real = at.string();
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            real = at.string();
            return true;
        }
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        for (;;) {
            const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
            if (n < 0) return false;
            if (static_cast<std::size_t>(n) < target.size()) {
                target.resize(static_cast<std::size_t>(n));
                break;
            }
            target.resize(target.size() * 2);
        }
        const fs::path next(target);
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    errno = ELOOP;
    return false;
}

std::string FolderOf(const std::string& file) {
    const fs::path folder = fs::path(file).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// The folder as the user can find it: absolute.
std::string ShownFolder(const std::string& file) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(FolderOf(file), ec);
    return ec ? FolderOf(file) : absolute.lexically_normal().string();
}

std::string NameOf(const std::string& file) { return fs::path(file).filename().string(); }

// Six characters for a temporary name, different for every call.
std::string FreshSuffix() {
    static std::atomic<unsigned long long> counter{0};
    static const unsigned long long seed = [] {
        std::random_device device;
        return (static_cast<unsigned long long>(device()) << 32) ^ device() ^
               static_cast<unsigned long long>(::getpid());
    }();
    std::mt19937_64 mix(seed + counter.fetch_add(1));
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 6; ++i) suffix += kChars[mix() % (sizeof kChars - 1)];
    return suffix;
}

// A synced folder holds the rename: without it a power cut can bring back the old name's file.
// Best effort: some file systems cannot sync a folder, and the file's own data is synced already.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

// The stream of the new contents: blocks of kStreamBlock bytes handed to the writer.
class FileWriter::Buffer : public std::streambuf {
public:
    explicit Buffer(FileWriter& writer) : writer_(writer), block_(kStreamBlock) {
        setp(block_.data(), block_.data() + block_.size());
    }

protected:
    int_type overflow(int_type c) override {
        if (!Drain()) return traits_type::eof();
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain() {
        const std::string_view held(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(block_.data(), block_.data() + block_.size());
        return writer_.Write(held);
    }

    FileWriter& writer_;
    std::vector<char> block_;
};

FileWriter::FileWriter(std::string path) : path_(std::move(path)) {}

FileWriter::~FileWriter() { Abandon(); }

bool FileWriter::Fail(WriteFailure failure, int error_number) {
    result_.failure = failure;
    result_.error_number = error_number;
    const std::string why = error_number != 0 ? std::string(" (") + std::strerror(error_number) + ")" : std::string();
    const std::string shown = path_;
    const std::string name = NameOf(target_.empty() ? path_ : target_);
    const std::string folder = ShownFolder(target_.empty() ? path_ : target_);
    switch (failure) {
    case WriteFailure::kNone:
        result_.reason.clear();
        return true;
    case WriteFailure::kReadOnly:
        result_.reason = shown + " is read-only; it was left as it was.";
        break;
    case WriteFailure::kFolderClosed:
        result_.reason =
            exists_ ? "The folder " + folder + " does not allow new files" + why + ", so " + name +
                          " cannot be saved safely there: its new contents are written whole beside it before "
                          "they take its place. " + name + " was left as it was."
                    : "The folder " + folder + " does not allow new files" + why + "; " + name + " was not written.";
        break;
    case WriteFailure::kNotAFile:
        result_.reason = shown + " is a folder, not a file; nothing was written.";
        break;
    case WriteFailure::kNoFolder:
        result_.reason = "The folder " + folder + " does not exist" + why + "; " + name + " was not written.";
        break;
    case WriteFailure::kWriteFailed:
        result_.reason = shown + " could not be written" + why + "; " +
                         (direct_   ? "what it took may be incomplete."
                          : exists_ ? "it was left as it was."
                                    : "no file was made.");
        break;
    case WriteFailure::kReplaceFailed:
        result_.reason = shown + " could not be replaced" + why + "; it was left as it was.";
        break;
    case WriteFailure::kDamaged:
        result_.reason = shown + " has several names (hard links) and was being rewritten in place when that failed" +
                         why + ": it may be incomplete. Its complete new contents are in " + temporary_ + ".";
        break;
    }
    return false;
}

bool FileWriter::Open() {
    if (fd_ >= 0 || committed_) return false;
    if (path_.empty()) return Fail(WriteFailure::kWriteFailed, ENOENT);  // no file named
    if (!FollowLinks(path_, target_)) {
        const int error = errno;
        return Fail(error == ENOTDIR ? WriteFailure::kNoFolder : WriteFailure::kWriteFailed, error);
    }
    struct stat st {};
    exists_ = ::stat(target_.c_str(), &st) == 0;
    if (exists_) {
        if (S_ISDIR(st.st_mode)) return Fail(WriteFailure::kNotAFile, 0);
        if (!S_ISREG(st.st_mode)) {
            // A device or a pipe cannot be replaced: it takes the text itself.
            direct_ = true;
            fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
            if (fd_ < 0) return Fail(WriteFailure::kWriteFailed, errno);
            return true;
        }
        // A file nobody may write is read-only even for the administrator, who could replace it.
        if ((st.st_mode & 0222) == 0) return Fail(WriteFailure::kReadOnly, 0);
        if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) return Fail(WriteFailure::kReadOnly, errno);
        mode_ = st.st_mode & 07777;
        owner_ = st.st_uid;
        group_ = st.st_gid;
        in_place_ = st.st_nlink > 1;
    }
    return CreateTemporary();
}

bool FileWriter::CreateTemporary() {
    const std::string folder = FolderOf(target_);
    const std::string stem = (fs::path(folder) / NameOf(target_)).string() + ".saving-";
    // Never more open than the old file: created with its mode (less the umask), then given it exactly.
    const mode_t mode = exists_ ? static_cast<mode_t>(mode_ & 0777) : 0666;
    const int flags = (in_place_ ? O_RDWR : O_WRONLY) | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int error = EEXIST;
    for (int attempt = 0; attempt < kTemporaryAttempts && error == EEXIST; ++attempt) {
        const std::string candidate = stem + FreshSuffix();
        fd_ = ::open(candidate.c_str(), flags, mode);
        if (fd_ >= 0) {
            temporary_ = candidate;
            break;
        }
        error = errno;
    }
    if (fd_ < 0) {
        if (error == EACCES || error == EPERM || error == EROFS) return Fail(WriteFailure::kFolderClosed, error);
        if (error == ENOENT || error == ENOTDIR) return Fail(WriteFailure::kNoFolder, error);
        return Fail(WriteFailure::kWriteFailed, error);
    }
    if (exists_) {
        // The owner can be given away only by the administrator, the group by a member of it;
        // what cannot be kept stays this user's.
        if (owner_ != ::geteuid() || group_ != ::getegid()) {
            if (::fchown(fd_, owner_, group_) != 0) (void)::fchown(fd_, static_cast<uid_t>(-1), group_);
        }
        // After the owner: changing it clears the set-id bits.
        (void)::fchmod(fd_, static_cast<mode_t>(mode_));
    }
    return true;
}

bool FileWriter::WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool FileWriter::Write(std::string_view bytes) {
    if (fd_ < 0 || write_errno_ != 0) return false;
    if (WriteAll(fd_, bytes)) return true;
    write_errno_ = errno != 0 ? errno : EIO;
    return false;
}

std::ostream& FileWriter::Stream() {
    if (!stream_) {
        buffer_ = std::make_unique<Buffer>(*this);
        stream_ = std::make_unique<std::ostream>(buffer_.get());
        stream_->imbue(std::locale::classic());
    }
    return *stream_;
}

void FileWriter::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool FileWriter::Commit() {
    if (fd_ < 0 || committed_) return false;
    if (stream_) stream_->flush();
    if (write_errno_ != 0) {
        Abandon();
        return Fail(WriteFailure::kWriteFailed, write_errno_);
    }
    if (direct_) {
        const bool closed = ::close(fd_) == 0;
        const int error = errno;
        fd_ = -1;
        committed_ = true;
        return closed ? true : Fail(WriteFailure::kWriteFailed, error);
    }
    if (::fsync(fd_) != 0) {
        const int error = errno;
        Abandon();
        return Fail(WriteFailure::kWriteFailed, error);
    }
    if (in_place_) return CopyInPlace();
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!closed) {
        const int error = errno;
        Abandon();
        return Fail(WriteFailure::kWriteFailed, error);
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        Abandon();
        return Fail(WriteFailure::kReplaceFailed, error);
    }
    temporary_.clear();
    committed_ = true;
    SyncFolder(FolderOf(target_));
    return true;
}

// A file with several names: the complete, synced new contents are copied into the file itself,
// so that every name shows them. Should that fail half-way, the complete copy stays beside it.
bool FileWriter::CopyInPlace() {
    const int out = ::open(target_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (out < 0) {
        const int error = errno;
        Abandon();
        return Fail(error == EACCES || error == EPERM ? WriteFailure::kReadOnly : WriteFailure::kReplaceFailed, error);
    }
    off_t offset = 0;
    std::array<char, 1 << 16> block{};
    int error = 0;
    for (;;) {
        const ssize_t n = ::pread(fd_, block.data(), block.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0) break;
        if (!WriteAll(out, std::string_view(block.data(), static_cast<std::size_t>(n)))) {
            error = errno != 0 ? errno : EIO;
            break;
        }
        offset += n;
    }
    if (error == 0 && ::ftruncate(out, offset) != 0) error = errno;
    if (error == 0 && ::fsync(out) != 0) error = errno;
    if (::close(out) != 0 && error == 0) error = errno;
    if (error != 0) {
        keep_temporary_ = true;
        Close();
        committed_ = true;  // nothing more to undo: the temporary is the complete copy
        return Fail(WriteFailure::kDamaged, error);
    }
    Close();
    ::unlink(temporary_.c_str());
    temporary_.clear();
    committed_ = true;
    SyncFolder(FolderOf(target_));
    return true;
}

void FileWriter::Abandon() {
    Close();
    if (!temporary_.empty() && !keep_temporary_) ::unlink(temporary_.c_str());
    if (!keep_temporary_) temporary_.clear();
    stream_.reset();
    buffer_.reset();
}

WriteResult WriteWholeFile(const std::string& path, std::string_view text) {
    FileWriter writer(path);
    if (writer.Open()) {
        writer.Write(text);
        writer.Commit();
    }
    return writer.Result();
}
