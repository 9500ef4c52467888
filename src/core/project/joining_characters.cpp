#include "core/project/joining_characters.h"

#include <algorithm>
#include <cstddef>

#include <utf8proc.h>

namespace {

constexpr char32_t kZeroWidthNonJoiner = 0x200C;
constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kFirstTag = 0xE0020;
constexpr char32_t kCancelTag = 0xE007F;
// A region is named by its subdivision code: two letters or three digits, then up to four letters
// or digits; a longer run of tags spells text that never shows.
constexpr std::size_t kMostRegionTags = 7;

const utf8proc_property_t& PropertyOf(char32_t code) {
    // Outside Unicode (a byte that is not UTF-8) the library answers with an unassigned character's
    // properties: it shows nothing.
    return *utf8proc_get_property(code <= 0x10FFFF ? static_cast<utf8proc_int32_t>(code) : -1);
}

bool IsRegionTag(char32_t code) {
    return (code >= 0xE0030 && code <= 0xE0039) || (code >= 0xE0061 && code <= 0xE007A);
}

bool IsEmoji(char32_t code) {
    const utf8proc_property_t& p = PropertyOf(code);
    switch (p.boundclass) {
        case UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC:
        case UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR:
        case UTF8PROC_BOUNDCLASS_E_BASE:
        case UTF8PROC_BOUNDCLASS_E_BASE_GAZ:
        case UTF8PROC_BOUNDCLASS_GLUE_AFTER_ZWJ:
        case UTF8PROC_BOUNDCLASS_E_MODIFIER: return true;
        // Since Unicode 11 the skin tones are classed as extending the emoji before them; they are
        // the only modifier symbols so classed.
        case UTF8PROC_BOUNDCLASS_EXTEND: return p.category == UTF8PROC_CATEGORY_SK;
        default: return false;
    }
}

bool IsMark(char32_t code) {
    const utf8proc_propval_t category = PropertyOf(code).category;
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_ME;
}

// A mark that shows as nothing itself but picks the form of the character before it (the variation
// selectors): it shows where that character does.
bool IsSelector(char32_t code) { return IsMark(code) && PropertyOf(code).ignorable; }

// Letters, marks, digits and emoji show, unless they are among the characters that show as nothing
// (the Hangul fillers, the variation selectors on their own).
bool Shows(char32_t code) {
    const utf8proc_property_t& p = PropertyOf(code);
    const bool letter_mark_or_number = p.category >= UTF8PROC_CATEGORY_LU && p.category <= UTF8PROC_CATEGORY_NO;
    return (letter_mark_or_number || IsEmoji(code)) && !p.ignorable;
}

}  // namespace

bool IsJoiner(char32_t code) { return code == kZeroWidthNonJoiner || code == kZeroWidthJoiner; }

bool IsTagCharacter(char32_t code) { return code >= kFirstTag && code <= kCancelTag; }

std::vector<bool> JoinersShownAsWritten(const std::vector<char32_t>& name) {
    const std::size_t n = name.size();
    std::vector<bool> written(n, false);
    if (std::none_of(name.begin(), name.end(), [](char32_t c) { return IsJoiner(c) || IsTagCharacter(c); }))
        return written;

    // The region tags of a flag, after an emoji and its variation selector or skin tone.
    bool after_emoji = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (after_emoji && IsRegionTag(name[i])) {
            std::size_t end = i;
            while (end < n && IsRegionTag(name[end])) ++end;
            if (end - i <= kMostRegionTags && end < n && name[end] == kCancelTag) {
                std::fill(written.begin() + static_cast<std::ptrdiff_t>(i),
                          written.begin() + static_cast<std::ptrdiff_t>(end) + 1, true);
                i = end;
                after_emoji = false;
                continue;
            }
        }
        after_emoji = IsEmoji(name[i]) || (after_emoji && IsSelector(name[i]));
    }

    std::vector<bool> shows(n, false);
    for (std::size_t i = 0; i < n; ++i)
        shows[i] = written[i] || Shows(name[i]) || (i > 0 && shows[i - 1] && IsSelector(name[i]));
    // Joiners are never among the characters that show, so two side by side are both escaped.
    for (std::size_t i = 1; i + 1 < n; ++i)
        if (IsJoiner(name[i])) written[i] = shows[i - 1] && shows[i + 1];
    return written;
}
