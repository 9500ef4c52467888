#include "core/project/unseen_characters.h"

#include <algorithm>
#include <iterator>

namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Categories Cf, Zl and Zp, and Zs without U+0020, as Unicode 14.0 assigns them, adjacent ranges
// merged, in ascending order. tools/unseen_characters.py prints this table from a Unicode database
// and checks it.
constexpr CodeRange kUnseen[] = {
    {0x00A0, 0x00A0},
    {0x00AD, 0x00AD},
    {0x0600, 0x0605},
    {0x061C, 0x061C},
    {0x06DD, 0x06DD},
    {0x070F, 0x070F},
    {0x0890, 0x0891},
    {0x08E2, 0x08E2},
    {0x1680, 0x1680},
    {0x180E, 0x180E},
    {0x2000, 0x200F},
    {0x2028, 0x202F},
    {0x205F, 0x2064},
    {0x2066, 0x206F},
    {0x3000, 0x3000},
    {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD},
    {0x110CD, 0x110CD},
    {0x13430, 0x13438},
    {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A},
    {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

}  // namespace

bool IsUnseenCharacter(char32_t code) {
    // The first range that ends at or after `code`.
    const CodeRange* range = std::lower_bound(std::begin(kUnseen), std::end(kUnseen), code,
                                              [](const CodeRange& r, char32_t c) { return r.last < c; });
    return range != std::end(kUnseen) && range->first <= code;
}
