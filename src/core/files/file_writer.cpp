#include "core/files/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <locale>
#include <optional>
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

// The temporary file's own name: short, so that it fits wherever the file's name fits (a name may
// take all of the system's 255 bytes), and hidden, as it is no file of the user's.
constexpr char kTemporaryPrefix[] = ".gnr-";

// Errors of a rename that cannot put a new file in the old one's place though the old file may be
// written: a mount point (a file bound over another), a sticky folder whose file belongs to
// another user, a file that may only be appended to or that a security module guards.
bool RenameCannotReplace(int error) { return error == EBUSY || error == EPERM || error == EACCES || error == EXDEV; }

// The names of the extended attributes of `path` (the access list among them), or nullopt when they
// cannot be listed. A file system without them lists none.
std::optional<std::vector<std::string>> AttributeNames(const std::string& path, int fd) {
    std::vector<char> list;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::listxattr(path.c_str(), nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP) return std::vector<std::string>{};
            return std::nullopt;
        }
        list.resize(static_cast<std::size_t>(size));
        const ssize_t got = size == 0 ? 0
                            : fd >= 0 ? ::flistxattr(fd, list.data(), list.size())
                                      : ::listxattr(path.c_str(), list.data(), list.size());
        if (got >= 0) {
            list.resize(static_cast<std::size_t>(got));
            std::vector<std::string> names;
            for (std::size_t at = 0; at < list.size();) {
                const std::string name(list.data() + at);
                at += name.size() + 1;
                if (!name.empty()) names.push_back(name);
            }
            return names;
        }
        if (errno != ERANGE) return std::nullopt;  // ERANGE: the list grew meanwhile
    }
    return std::nullopt;
}

// The value of one extended attribute, or nullopt when it cannot be read (or is gone).
std::optional<std::string> AttributeValue(const std::string& path, int fd, const std::string& name) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = fd >= 0 ? ::fgetxattr(fd, name.c_str(), nullptr, 0)
                                     : ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = size == 0 ? 0
                            : fd >= 0 ? ::fgetxattr(fd, name.c_str(), value.data(), value.size())
                                      : ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE) return std::nullopt;
    }
    return std::nullopt;
}

// The access list of a file, in the extended attribute the system keeps it in.
constexpr char kAccessList[] = "system.posix_acl_access";

// Gives the file open as `to` exactly the extended attributes of `from`: each of them, the access
// list included, and none it has of its own (an access list taken from the folder's default, say).
// The access list comes last, once every other attribute is given: until then the file grants no
// more than it did, so a failure on the way widens nothing. False when one could not be read, set
// or removed: the new file would then not be what the old one was, and may grant more than it did.
bool CopyAttributes(const std::string& from, int to) {
    std::optional<std::vector<std::string>> names = AttributeNames(from, -1);
    const std::optional<std::vector<std::string>> own = AttributeNames({}, to);
    if (!names || !own) return false;
    std::stable_partition(names->begin(), names->end(), [](const std::string& name) { return name != kAccessList; });
    for (const std::string& name : *own) {
        if (std::find(names->begin(), names->end(), name) != names->end()) continue;
        if (::fremovexattr(to, name.c_str()) != 0) return false;
    }
    for (const std::string& name : *names) {
        const std::optional<std::string> value = AttributeValue(from, -1, name);
        if (!value) return false;
        if (AttributeValue({}, to, name) == value) continue;  // given already (a security label, say)
        if (::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) return false;
    }
    return true;
}

// Leaves the file open as `fd` to its owner alone: no access list (one a folder's default gave it,
// or one given it on the way to becoming the file it replaces) and mode 0600. False when an access
// list is there and cannot be taken off; the mode alone then still keeps out everybody but the
// owner, as a list's named entries count only within the group bits the mode leaves them.
bool OwnerOnly(int fd) {
    const bool list_gone = ::fremovexattr(fd, kAccessList) == 0 || errno == ENODATA || errno == ENOTSUP;
    const bool mode_set = ::fchmod(fd, 0600) == 0;
    return list_gone && mode_set;
}

// The mode and access list the system gives a file made in `folder` as programs make files (mode
// 0666 less the umask, or the folder's default access list): what a new file of the user's is. A
// nameless file shows them, so that nothing is left to remove; where a file system has none, a
// named one is made and removed at once: it stays empty. False when neither can be made.
bool NewFileRights(const std::string& folder, const std::string& stem, mode_t& mode, std::optional<std::string>& list) {
    int probe = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    std::string named;
    for (int attempt = 0; probe < 0 && attempt < kTemporaryAttempts; ++attempt) {
        named = stem + FreshSuffix();
        probe = ::open(named.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (probe < 0 && errno != EEXIST) break;
    }
    if (probe < 0) return false;
    if (!named.empty()) ::unlink(named.c_str());
    struct stat st {};
    const bool got = ::fstat(probe, &st) == 0;
    mode = st.st_mode & 07777;
    list = AttributeValue({}, probe, kAccessList);
    ::close(probe);
    return got;
}

// Room for `size` bytes in the file open as `out` (of `old_size` bytes), so that a full disk or a
// quota shows before any of its contents are overwritten. A file system that cannot reserve room
// is written as it was before. False with `error` set when there is no room; the file is then as
// it was, its size included.
bool ReserveRoom(int out, off_t size, off_t old_size, int& error) {
    if (size <= 0) return true;
    int reserved = 0;
    do reserved = ::posix_fallocate(out, 0, size);
    while (reserved == EINTR);
    if (reserved == 0 || reserved == EOPNOTSUPP || reserved == EINVAL || reserved == ENODEV || reserved == ENOSYS ||
        reserved == EBADF)
        return true;
    struct stat st {};
    if (::fstat(out, &st) == 0 && st.st_size > old_size) (void)::ftruncate(out, old_size);
    error = reserved;
    return false;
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
        result_.reason = shown +
                         (several_names_ ? " has several names (hard links) and was being rewritten in place"
                                         : " could not be replaced whole and was being rewritten in place") +
                         " when that failed" + why + ": it may be incomplete. Its complete new contents are in " +
                         temporary_ + ".";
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
        several_names_ = st.st_nlink > 1;
        in_place_ = several_names_;
    }
    return CreateTemporary();
}

bool FileWriter::CreateTemporary() {
    const std::string stem = (fs::path(FolderOf(target_)) / kTemporaryPrefix).string();
    // For its owner alone until it takes the file's place: made 0600, so that whatever a folder's
    // default access list would grant counts for nothing from the start (its named entries count only
    // within the group bits of the mode), and that list is then taken off. Open for reading too:
    // should the file have to be rewritten in place, its new contents are read back from here.
    const int flags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int error = EEXIST;
    for (int attempt = 0; attempt < kTemporaryAttempts && error == EEXIST; ++attempt) {
        const std::string candidate = stem + FreshSuffix();
        fd_ = ::open(candidate.c_str(), flags, 0600);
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
    (void)OwnerOnly(fd_);
    return true;
}

// Gives the temporary file the old one's owner, group, extended attributes (its access list among
// them) and mode, just before it takes the old one's place. False when any of them cannot be
// given; the temporary file is then its owner's alone again.
bool FileWriter::TakeOverWhatTheFileIs() {
    // The owner can be given away only by the administrator, the group by a member of it.
    struct stat st {};
    bool given = ::fstat(fd_, &st) == 0;
    if (given && (st.st_uid != owner_ || st.st_gid != group_)) given = ::fchown(fd_, owner_, group_) == 0;
    // After the owner (changing it drops some attributes), before the mode (an access list sets
    // the group's bits; the old mode agrees with the old list).
    given = given && CopyAttributes(target_, fd_);
    // Last: changing the owner clears the set-id bits.
    given = given && ::fchmod(fd_, static_cast<mode_t>(mode_)) == 0;
    if (!given) (void)OwnerOnly(fd_);
    return given;
}

// A new file takes the rights the system gives any new file of the user's in its folder, just
// before it takes its name. Where they cannot be learnt or given it stays its owner's alone: never
// more open than a new file would be.
void FileWriter::TakeOverWhatANewFileIs() {
    mode_t mode = 0600;
    std::optional<std::string> list;
    if (!NewFileRights(FolderOf(target_), (fs::path(FolderOf(target_)) / kTemporaryPrefix).string(), mode, list))
        return;
    if (list && ::fsetxattr(fd_, kAccessList, list->data(), list->size(), 0) != 0) return;
    (void)::fchmod(fd_, mode);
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
    // A new file that cannot be made what the old one is would change who may do what with it: the
    // old file is then rewritten in place instead, keeping all it has.
    if (!in_place_ && exists_ && !TakeOverWhatTheFileIs()) in_place_ = true;
    if (in_place_) return CopyInPlace();
    if (!exists_) TakeOverWhatANewFileIs();
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        // The file may be written though not replaced: its contents go into it, as for several names,
        // and the copy beside it, no longer becoming the file, is its owner's alone again.
        if (RenameCannotReplace(error)) {
            (void)OwnerOnly(fd_);
            return CopyInPlace();
        }
        Abandon();
        return Fail(WriteFailure::kReplaceFailed, error);
    }
    // Synced already: closing has nothing left to report.
    Close();
    temporary_.clear();
    committed_ = true;
    SyncFolder(FolderOf(target_));
    return true;
}

// The file is rewritten in place (several names, or it cannot be replaced whole): the complete,
// synced new contents are copied into the file itself once room for them is reserved, so that
// every name shows them and the file keeps all it is. Should copying fail half-way, the complete
// copy stays beside it.
bool FileWriter::CopyInPlace() {
    in_place_ = true;
    const int out = ::open(target_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (out < 0) {
        // Neither replaced nor written: another name is the way out.
        const int error = errno;
        Abandon();
        return Fail(error == EACCES ? WriteFailure::kReadOnly : WriteFailure::kReplaceFailed, error);
    }
    struct stat now {};
    struct stat old {};
    int error = 0;
    if (::fstat(fd_, &now) != 0 || ::fstat(out, &old) != 0) error = errno;
    if (error == 0) (void)ReserveRoom(out, now.st_size, old.st_size, error);
    if (error != 0) {
        // Nothing of the file was touched.
        ::close(out);
        Abandon();
        return Fail(WriteFailure::kWriteFailed, error);
    }
    off_t offset = 0;
    std::array<char, 1 << 16> block{};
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
