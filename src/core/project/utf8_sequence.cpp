/*
 * Decodes one UTF-8 sequence: the lead byte gives the number of continuation bytes and its payload
 * bits, each continuation byte adds six bits, and the result is refused when it is overlong, a
 * surrogate or past U+10FFFF.
 */
#include "core/project/utf8_sequence.h"

std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, char32_t* code) {
    const std::size_t n = text.size();
    if (i >= n) return 0;
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t follow = 0;
    char32_t value = 0;
    if (c < 0x80) {
        if (code) *code = c;
        return 1;
    }
    if ((c & 0xE0) == 0xC0) {
        follow = 1;
        value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        follow = 2;
        value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        follow = 3;
        value = c & 0x07;
    } else {
        return 0;
    }
    // Example: with i = n - 2 and a three-byte lead (follow 2), only one byte follows, and 2 >= 2
    // returns 0.
    if (follow >= n - i) return 0;  // the sequence runs past the end
    for (std::size_t k = 1; k <= follow; ++k) {
        const auto d = static_cast<unsigned char>(text[i + k]);
        if ((d & 0xC0) != 0x80) return 0;
        value = (value << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    static const char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // kMinimum is indexed by follow: C0 80 decodes to 0, below 0x80, so it is refused as overlong.
    if (value < kMinimum[follow] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return 0;
    if (code) *code = value;
    return follow + 1;
}
