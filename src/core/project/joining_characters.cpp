#include "core/project/joining_characters.h"

#include <algorithm>
#include <cstddef>

#include <unicode/uchar.h>

#include "core/project/name_scripts.h"

namespace {

constexpr char32_t kZeroWidthNonJoiner = 0x200C;
constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kFirstTag = 0xE0020;
constexpr char32_t kCancelTag = 0xE007F;
constexpr char32_t kBlackFlag = 0x1F3F4;
constexpr char32_t kTextSelector = 0xFE0E;
constexpr char32_t kEmojiSelector = 0xFE0F;
constexpr char32_t kCombiningKeycap = 0x20E3;
// A region is named by its subdivision code: two letters or three digits, then up to four letters
// or digits; a longer run of tags spells text that never shows.
constexpr std::size_t kMostRegionTags = 7;

bool Valid(char32_t code) { return code <= 0x10FFFF; }

bool Has(char32_t code, UProperty property) {
    return Valid(code) && u_hasBinaryProperty(static_cast<UChar32>(code), property);
}

int IntProperty(char32_t code, UProperty property) {
    return Valid(code) ? u_getIntPropertyValue(static_cast<UChar32>(code), property) : 0;
}

bool IsRegionTag(char32_t code) {
    return (code >= 0xE0030 && code <= 0xE0039) || (code >= 0xE0061 && code <= 0xE007A);
}

bool IsLetterMarkOrNumber(char32_t code) {
    return Valid(code) &&
           (U_GET_GC_MASK(static_cast<UChar32>(code)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

// A letter whose joining type makes it join, or keep apart from, the letters beside it.
bool Joins(char32_t code) {
    switch (IntProperty(code, UCHAR_JOINING_TYPE)) {
        case U_JT_DUAL_JOINING:
        case U_JT_LEFT_JOINING:
        case U_JT_RIGHT_JOINING:
        case U_JT_JOIN_CAUSING: return true;
        default: return false;
    }
}

bool IsTransparent(char32_t code) { return IntProperty(code, UCHAR_JOINING_TYPE) == U_JT_TRANSPARENT; }

bool IsIndic(char32_t code) { return IntProperty(code, UCHAR_INDIC_SYLLABIC_CATEGORY) != U_INSC_OTHER; }

bool IsVirama(char32_t code) { return IntProperty(code, UCHAR_INDIC_SYLLABIC_CATEGORY) == U_INSC_VIRAMA; }

bool IsEmoji(char32_t code) {
    return Has(code, UCHAR_EXTENDED_PICTOGRAPHIC) || Has(code, UCHAR_EMOJI_MODIFIER) ||
           Has(code, UCHAR_REGIONAL_INDICATOR);
}

bool IsVariationSelector(char32_t code) { return Has(code, UCHAR_VARIATION_SELECTOR); }

bool IsMongolianSelector(char32_t code) { return (code >= 0x180B && code <= 0x180D) || code == 0x180F; }

// Whether the variation selector at `i` picks a form of the character before it.
bool SelectsForm(const std::vector<char32_t>& name, const std::vector<bool>& shows, std::size_t i) {
    if (i == 0 || !shows[i - 1]) return false;
    const char32_t base = name[i - 1];
    const char32_t selector = name[i];
    if (selector == kTextSelector || selector == kEmojiSelector) {
        if (!Has(base, UCHAR_EMOJI)) return false;
        // The digits, "#" and "*" are emoji only as keycaps: the selector then stands before the keycap.
        return base >= 0x80 || (i + 1 < name.size() && name[i + 1] == kCombiningKeycap);
    }
    if (IsMongolianSelector(selector)) return IsLetterMarkOrNumber(base) && ShareScript(base, 0x1820);
    return Has(base, UCHAR_IDEOGRAPHIC);
}

}  // namespace

bool IsJoiner(char32_t code) { return code == kZeroWidthNonJoiner || code == kZeroWidthJoiner; }

bool IsTagCharacter(char32_t code) { return code >= kFirstTag && code <= kCancelTag; }

std::vector<bool> InvisiblesShownAsWritten(const std::vector<char32_t>& name, const std::vector<bool>& shows) {
    const std::size_t n = name.size();
    std::vector<bool> written(n, false);
    if (std::none_of(name.begin(), name.end(), [](char32_t c) {
            return IsJoiner(c) || IsTagCharacter(c) || IsVariationSelector(c);
        }))
        return written;

    // The region tags of a flag, right after the flag.
    for (std::size_t i = 1; i < n; ++i) {
        if (name[i - 1] != kBlackFlag || !shows[i - 1] || !IsRegionTag(name[i])) continue;
        std::size_t end = i;
        while (end < n && IsRegionTag(name[end])) ++end;
        if (end - i <= kMostRegionTags && end < n && name[end] == kCancelTag) {
            std::fill(written.begin() + static_cast<std::ptrdiff_t>(i),
                      written.begin() + static_cast<std::ptrdiff_t>(end) + 1, true);
            i = end;
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        if (IsVariationSelector(name[i])) written[i] = SelectsForm(name, shows, i);

    // What ends an emoji: the emoji itself, its skin tone, its selector, the tags of its flag.
    std::vector<bool> emoji_end(n, false);
    for (std::size_t i = 0; i < n; ++i)
        emoji_end[i] = shows[i] ? IsEmoji(name[i]) : (written[i] && i > 0 && emoji_end[i - 1]);

    for (std::size_t i = 1; i < n; ++i) {
        if (!IsJoiner(name[i])) continue;
        const std::size_t p = i - 1;
        const bool next = i + 1 < n && shows[i + 1];
        if (name[i] == kZeroWidthJoiner && emoji_end[p] && next && Has(name[i + 1], UCHAR_EXTENDED_PICTOGRAPHIC)) {
            written[i] = true;
            continue;
        }
        if (!shows[p]) continue;
        // A joining script: the letter before (past its vowel marks) and the letter after join.
        std::size_t base = p;
        while (base > 0 && shows[base - 1] && IsTransparent(name[base])) --base;
        if (next && Joins(name[base]) && Joins(name[i + 1]) && ShareScript(name[base], name[i + 1])) {
            written[i] = true;
            continue;
        }
        // An Indic script: the characters on both sides belong to its syllables.
        if (next && IsIndic(name[p]) && IsIndic(name[i + 1]) && ShareScript(name[p], name[i + 1])) {
            written[i] = true;
            continue;
        }
        // A joiner after a virama at the end of a word gives the consonant its final form.
        if (name[i] == kZeroWidthJoiner && IsVirama(name[p]) &&
            (i + 1 == n || (shows[i + 1] && !IsLetterMarkOrNumber(name[i + 1]))))
            written[i] = true;
    }
    return written;
}
