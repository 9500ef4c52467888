#pragma once
// The one door through which the program writes a file: project files, reports, LR files and
// tables, exports, R scripts, simulation data, match lists, statistics and settings all pass here.
//
// A file is written whole under a temporary name beside the file it replaces, synced to the disk,
// and only then renamed over it, and the folder is synced after the rename: a failed write, a full
// disk, a killed program or a power cut leaves the old file or the new one, never half of one.
// The file stays what it was:
// - a path that is a symbolic link is followed: the file it ends at is replaced, in that file's
//   own folder, and the link stays a link;
// - the new file gets the old one's mode, owner and group, and every extended attribute of it, its
//   access list included, before it takes the old one's place;
// - a file with several names (hard links) keeps every name: once its new contents are written
//   whole and synced beside it, room for them is reserved in the file itself (a full disk then
//   leaves it whole) and they are copied into it;
// - a file that a new one cannot replace keeping all it is, written in place the same way: one
//   whose owner, group or extended attributes the new file cannot be given (another user's file,
//   an attribute only the administrator may set), a mount point, or another user's file in a
//   sticky folder, which the rename may not remove;
// - a read-only file (no write permission for this user, or none for anybody) is refused, never
//   replaced;
// - a folder that takes no new file is refused with words naming it, even where the file itself
//   is writable: a file rewritten in place could be left half written;
// - a device or a pipe (not a regular file) is written directly, as it cannot be replaced.
// The temporary file is created exclusively under a fresh short name of its own (".gnr-XXXXXX"), so
// an existing file or link of that name is never followed or overwritten, and every name the system
// allows for a file fits. It is its owner's alone (mode 0600, no access list, whatever the folder's
// default list grants) for as long as it is not the file: it takes the old file's rights (or, for a
// new file, those the system gives a new file there) only just before it takes the file's place,
// and a copy kept beside a file rewritten in place stays its owner's alone. A write that is not
// committed (failed, abandoned, or the writer destroyed first) removes its temporary file and leaves
// the old file untouched.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

enum class WriteFailure {
    kNone,
    kReadOnly,       // the file exists and may not be written
    kFolderClosed,   // the folder takes no new file, so nothing can be written whole beside the file
    kNotAFile,       // the path names a folder
    kNoFolder,       // the folder does not exist
    kWriteFailed,    // making, writing or syncing the new contents, or room for them in place, failed (disk full)
    kReplaceFailed,  // the new contents were complete but could neither take the old file's place
                     // nor be written into it; the old file is as it was
    kDamaged,        // a file rewritten in place (several names, or one that cannot be replaced whole)
                     // failed part-way; the complete new contents are kept beside it (named in the reason)
};

// True when another name or folder is the way out (a read-only file, a folder that takes no new
// file, a file that can be neither replaced nor written): the caller may offer to save under
// another name.
inline bool AnotherPlaceHelps(WriteFailure failure) {
    return failure == WriteFailure::kReadOnly || failure == WriteFailure::kFolderClosed ||
           failure == WriteFailure::kReplaceFailed;
}

struct WriteResult {
    WriteFailure failure = WriteFailure::kNone;
    int error_number = 0;  // errno of the failed call, 0 when none
    std::string reason;    // for the user: the file (or folder) named, what happened, what became of it

    bool ok() const { return failure == WriteFailure::kNone; }
    bool AnotherPlaceHelps() const { return ::AnotherPlaceHelps(failure); }
};

class FileWriter {
public:
    // Nothing is touched until Open.
    explicit FileWriter(std::string path);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Checks the target and creates the temporary file. False (Result() says why) when the file
    // cannot be written; nothing on the disk changed then.
    bool Open();
    // Appends bytes to the new contents. False once any write has failed (the first failure is
    // kept and reported by Commit).
    bool Write(std::string_view bytes);
    // The new contents as a stream (classic locale: a decimal point whatever the user's locale).
    // What is written reaches the file only after a successful Open; after a failed one it goes
    // nowhere, so a caller may write on and learn the outcome from Commit.
    std::ostream& Stream();
    // Syncs the new contents and puts them in the file's place. False (Result() says why) when
    // anything failed; the old file is then as it was (kDamaged excepted, see above).
    bool Commit();
    // Drops the new contents: the temporary file goes, the old file stays.
    void Abandon();

    const WriteResult& Result() const { return result_; }
    const std::string& Path() const { return path_; }

private:
    class Buffer;
    bool Fail(WriteFailure failure, int error_number);
    bool CreateTemporary();
    bool TakeOverWhatTheFileIs();
    void TakeOverWhatANewFileIs();
    bool CopyInPlace();
    bool WriteAll(int fd, std::string_view bytes);
    void Close();

    std::string path_;       // as given
    std::string target_;     // the file written: links followed
    std::string temporary_;  // beside the target; empty when there is none (direct writes)
    int fd_ = -1;
    bool exists_ = false;    // the target was there when opened
    bool direct_ = false;    // a device or pipe, written in place
    bool several_names_ = false;  // a regular file with hard links
    bool in_place_ = false;  // a regular file rewritten in place: several names, or not replaceable whole
    bool committed_ = false;
    bool keep_temporary_ = false;  // kDamaged: the only complete copy
    int write_errno_ = 0;    // first failed write
    unsigned mode_ = 0;      // the old file's mode, owner and group
    unsigned owner_ = 0;
    unsigned group_ = 0;
    WriteResult result_;
    std::unique_ptr<Buffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
};

// The whole of `text` written to `path` through a FileWriter.
WriteResult WriteWholeFile(const std::string& path, std::string_view text);
