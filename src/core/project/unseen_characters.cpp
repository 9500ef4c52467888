/*
 * Tells whether a code point draws as nothing or as a misleading blank or box, using ICU's
 * character properties plus two listed exceptions.
 */
#include "core/project/unseen_characters.h"

#include <unicode/uchar.h>

namespace {

constexpr char32_t kBraillePatternBlank = 0x2800;
constexpr char32_t kNullNotehead = 0x1D159;

}  // namespace

bool IsUnseenCharacter(char32_t code) {
    // Values past Unicode are refused before being cast to UChar32 and passed to ICU.
    if (code > 0x10FFFF) return false;
    const auto c = static_cast<UChar32>(code);
    if (code == kBraillePatternBlank || code == kNullNotehead) return true;
    if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return true;
    switch (u_charType(c)) {
        case U_FORMAT_CHAR:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_UNASSIGNED:
        case U_PRIVATE_USE_CHAR: return true;
        // Only the plain space counts as seen; U+00A0 gives true.
        case U_SPACE_SEPARATOR: return code != U' ';
        default: return false;
    }
}
