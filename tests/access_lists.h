#pragma once
// Access lists and extended attributes for the tests of files that keep them: a list as the system
// stores it, every attribute of a file, and a folder on a file system that keeps them.

#include <sys/xattr.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "file_test_support.h"

namespace test_files {

// An access list as the system stores it in "system.posix_acl_access" (a file's) or
// "system.posix_acl_default" (what a folder gives the files made in it): a version, then entries of
// tag, rights and id, little-endian, ordered by tag and id.
enum AccessTag : std::uint16_t {
    kOwner = 0x01,
    kNamedUser = 0x02,
    kOwningGroup = 0x04,
    kNamedGroup = 0x08,
    kMask = 0x10,
    kOthers = 0x20
};
inline constexpr std::uint32_t kNoId = 0xffffffffu;
inline constexpr char kAccessList[] = "system.posix_acl_access";
inline constexpr char kDefaultAccessList[] = "system.posix_acl_default";

struct AccessEntry {
    AccessTag tag;
    std::uint16_t rights;  // 4 read, 2 write, 1 execute
    std::uint32_t id;
};

inline void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

inline std::uint32_t LittleEndian(const std::string& in, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return value;
}

inline std::string AccessList(std::initializer_list<AccessEntry> entries) {
    std::string list;
    PutLittleEndian(list, 2, 4);
    for (const AccessEntry& e : entries) {
        PutLittleEndian(list, e.tag, 2);
        PutLittleEndian(list, e.rights, 2);
        PutLittleEndian(list, e.id, 4);
    }
    return list;
}

// Every extended attribute of a file, by name.
inline std::map<std::string, std::string> Attributes(const std::string& path) {
    std::map<std::string, std::string> attributes;
    const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size <= 0) return attributes;
    std::string names(static_cast<std::size_t>(size), '\0');
    names.resize(static_cast<std::size_t>(std::max<ssize_t>(::listxattr(path.c_str(), names.data(), names.size()), 0)));
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.c_str() + at);
        at += name.size() + 1;
        const ssize_t length = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
        std::string value(static_cast<std::size_t>(std::max<ssize_t>(length, 0)), '\0');
        if (length > 0) value.resize(static_cast<std::size_t>(
                            std::max<ssize_t>(::getxattr(path.c_str(), name.c_str(), value.data(), value.size()), 0)));
        attributes[name] = value;
    }
    return attributes;
}

// The access list of a file, nullopt when it has none (its mode says all).
inline std::optional<std::string> AccessListOf(const std::string& path) {
    const std::map<std::string, std::string> attributes = Attributes(path);
    const auto it = attributes.find(kAccessList);
    if (it == attributes.end()) return std::nullopt;
    return it->second;
}

inline bool SetAttribute(const std::string& path, const std::string& name, const std::string& value) {
    return ::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0;
}

// A folder whose file system keeps user attributes and access lists: the temporary folder's, or
// else the build folder's; nullopt when neither does.
inline std::optional<std::filesystem::path> FolderTakingAccessLists() {
    const std::string list = AccessList({{kOwner, 6, kNoId},
                                         {kNamedUser, 6, 65534},
                                         {kOwningGroup, 4, kNoId},
                                         {kMask, 6, kNoId},
                                         {kOthers, 0, kNoId}});
    for (const std::filesystem::path& parent : {std::filesystem::temp_directory_path(), std::filesystem::current_path()}) {
        ScratchFolder probe(parent);
        const std::string file = probe.Write("probe", "probe\n");
        if (SetAttribute(file, "user.probe", "1") && SetAttribute(file, kAccessList, list)) return parent;
    }
    return std::nullopt;
}

}  // namespace test_files
