/*
 * Keeps a person's two name keys in one heap block laid out as a Header of lengths, the name's
 * bytes, then each key worked out. Key serves both public look-ups: it returns a view into the
 * block when the stored name matches byte for byte and the wanted key is present. Otherwise it
 * works the key out, carries the other key over only when the name is unchanged, and replaces the
 * block, which ends any view handed out before.
 */
#include "core/project/held_name_keys.h"

#include <cstring>
#include <limits>

#include "core/project/name_keys.h"

namespace {

constexpr int kPersonKey = 0;
constexpr int kWrittenKey = 1;
constexpr std::size_t kAbsent = std::numeric_limits<std::size_t>::max();

// The lengths of what follows it in the block: the name, then the keys in the order of their indices
// (a key not worked out takes no room).
struct Header {
    std::size_t name = 0;
    std::size_t keys[2] = {kAbsent, kAbsent};
};

std::size_t KeyOffset(const Header& header, int which) {
    // Example: a name of 10 bytes with keys of 5 and 3 bytes puts key 0 at sizeof(Header) + 10 and
    // key 1 at sizeof(Header) + 15.
    std::size_t offset = sizeof(Header) + header.name;
    for (int k = 0; k < which; ++k)
        if (header.keys[k] != kAbsent) offset += header.keys[k];
    return offset;
}

}  // namespace

std::string_view HeldNameKeys::PersonKey(const std::string& name) const { return Key(name, kPersonKey); }

std::string_view HeldNameKeys::WrittenKey(const std::string& name) const { return Key(name, kWrittenKey); }

std::string_view HeldNameKeys::Key(const std::string& name, int which) const {
    Header header;
    bool same_name = false;
    if (block_ != nullptr) {
        // The header is copied out with memcpy, since the block is a plain char array holding no
        // Header object.
        std::memcpy(&header, block_.get(), sizeof header);
        same_name = header.name == name.size() &&
                    std::memcmp(block_.get() + sizeof header, name.data(), name.size()) == 0;
    }
    if (same_name && header.keys[which] != kAbsent)
        return {block_.get() + KeyOffset(header, which), header.keys[which]};

    const std::string key = which == kPersonKey ? PersonNameKey(name) : WrittenNameKey(name);
    std::string kept[2];
    if (same_name)
        for (int k = 0; k < 2; ++k)
            if (header.keys[k] != kAbsent) kept[k].assign(block_.get() + KeyOffset(header, k), header.keys[k]);
    Header fresh;
    fresh.name = name.size();
    for (int k = 0; k < 2; ++k)
        if (k == which) fresh.keys[k] = key.size();
        else if (same_name && header.keys[k] != kAbsent) fresh.keys[k] = header.keys[k];
    std::size_t size = sizeof fresh + name.size();
    for (const std::size_t length : fresh.keys)
        if (length != kAbsent) size += length;
    auto block = std::make_unique_for_overwrite<char[]>(size);
    std::memcpy(block.get(), &fresh, sizeof fresh);
    std::memcpy(block.get() + sizeof fresh, name.data(), name.size());
    for (int k = 0; k < 2; ++k) {
        if (fresh.keys[k] == kAbsent) continue;
        const std::string& text = k == which ? key : kept[k];
        std::memcpy(block.get() + KeyOffset(fresh, k), text.data(), text.size());
    }
    block_ = std::move(block);
    return {block_.get() + KeyOffset(fresh, which), fresh.keys[which]};
}
