#include "core/project/canonical_form.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include <utf8proc.h>

#include "core/project/utf8_sequence.h"

namespace {

// True when every character of `text` lies below `limit` and every byte is part of well-formed
// UTF-8.
bool AllBelow(std::string_view text, char32_t limit) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = Utf8SequenceAt(text, i, &code);
        if (length == 0 || code >= limit) return false;
        i += length;
    }
    return true;
}

// Below these characters a text is in the form as it stands: nothing before U+00C0 has a canonical
// decomposition, and nothing before U+0300 (the combining marks) has another form C or joins with
// what stands before it (the second character of every canonical composition comes later).
constexpr char32_t kDecomposedBelow = 0xC0;
constexpr char32_t kComposedBelow = 0x300;

int CombiningClass(utf8proc_int32_t code) { return utf8proc_get_property(code)->combining_class; }

// Appends the canonical decomposition of `code` (the character itself when it has none).
void AppendDecomposed(utf8proc_int32_t code, std::vector<utf8proc_int32_t>& out) {
    if (code < 0xC0) {  // nothing below U+00C0 has a canonical decomposition
        out.push_back(code);
        return;
    }
    // A full canonical decomposition holds at most four characters.
    std::array<utf8proc_int32_t, 8> parts{};
    int boundclass = 0;
    const auto size = static_cast<utf8proc_ssize_t>(parts.size());
    const utf8proc_ssize_t count = utf8proc_decompose_char(code, parts.data(), size, UTF8PROC_DECOMPOSE, &boundclass);
    if (count <= 0 || count > size) {
        out.push_back(code);  // not reached for a well-formed character; keep it as it is
        return;
    }
    out.insert(out.end(), parts.begin(), parts.begin() + count);
}

// Sorts the run of marks codes[start, end) by combining class, marks of one class keeping their order:
// by counting its classes, so that a name of a hundred thousand marks costs what its length costs
// (sorting by exchanging neighbours, as the library's own normalisation does, costs the square of
// the run).
void SortRun(std::vector<utf8proc_int32_t>& codes, std::size_t start, std::size_t end) {
    std::array<std::size_t, 257> first{};  // where the marks of each class go in the run
    for (std::size_t i = start; i < end; ++i) ++first[static_cast<std::size_t>(CombiningClass(codes[i])) + 1];
    for (std::size_t c = 1; c < first.size(); ++c) first[c] += first[c - 1];
    std::vector<utf8proc_int32_t> sorted(end - start);
    for (std::size_t i = start; i < end; ++i)
        sorted[first[static_cast<std::size_t>(CombiningClass(codes[i]))]++] = codes[i];
    std::copy(sorted.begin(), sorted.end(), codes.begin() + static_cast<std::ptrdiff_t>(start));
}

// Puts every run of combining marks into canonical order. Most runs are in order already (a letter
// and its one accent): they are only looked at.
void OrderMarks(std::vector<utf8proc_int32_t>& codes) {
    for (std::size_t start = 0; start < codes.size();) {
        int previous = CombiningClass(codes[start]);
        if (previous == 0) {
            ++start;
            continue;
        }
        std::size_t end = start + 1;
        bool ordered = true;
        for (; end < codes.size(); ++end) {
            const int current = CombiningClass(codes[end]);
            if (current == 0) break;
            if (current < previous) ordered = false;
            previous = current;
        }
        if (!ordered) SortRun(codes, start, end);
        start = end;
    }
}

void AppendEncoded(const std::vector<utf8proc_int32_t>& codes, std::size_t count, std::string& out) {
    utf8proc_uint8_t bytes[4];
    for (std::size_t i = 0; i < count; ++i) {
        const utf8proc_ssize_t n = utf8proc_encode_char(codes[i], bytes);
        out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
    }
}

// `stretch` (well-formed UTF-8) in form D, or in form C when `compose`, appended to `out`.
void AppendNormalised(std::string_view stretch, bool compose, std::vector<utf8proc_int32_t>& codes, std::string& out) {
    codes.clear();
    char32_t code = 0;
    for (std::size_t i = 0; i < stretch.size();) {
        i += Utf8SequenceAt(stretch, i, &code);
        AppendDecomposed(static_cast<utf8proc_int32_t>(code), codes);
    }
    OrderMarks(codes);
    std::size_t count = codes.size();
    // Composing a text in form D looks at each character once, joining it with the last starter.
    if (compose) {
        const auto options = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE);
        count = static_cast<std::size_t>(
            utf8proc_normalize_utf32(codes.data(), static_cast<utf8proc_ssize_t>(count), options));
    }
    AppendEncoded(codes, count, out);
}

std::string Normalised(std::string_view text, bool compose) {
    if (AllBelow(text, compose ? kComposedBelow : kDecomposedBelow)) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    // The characters of a stretch, in a buffer each thread keeps: working out the keys of a long list
    // allocates no buffer per name.
    thread_local std::vector<utf8proc_int32_t> codes;
    std::size_t stretch = 0;  // where the well-formed stretch being read began
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceAt(text, i);
        if (length != 0) {
            i += length;
            continue;
        }
        AppendNormalised(text.substr(stretch, i - stretch), compose, codes, out);
        out += text[i];
        stretch = ++i;
    }
    AppendNormalised(text.substr(stretch), compose, codes, out);
    return out;
}

}  // namespace

std::string ComposedForm(std::string_view text) { return Normalised(text, true); }

std::string DecomposedForm(std::string_view text) { return Normalised(text, false); }

bool ComposedFormMayChange(char32_t code) {
    const utf8proc_property_t* property = utf8proc_get_property(static_cast<utf8proc_int32_t>(code));
    switch (property->category) {
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_MC:
        case UTF8PROC_CATEGORY_ME: return true;
        default: break;
    }
    if (property->boundclass == UTF8PROC_BOUNDCLASS_V || property->boundclass == UTF8PROC_BOUNDCLASS_T) return true;
    // Without a canonical decomposition a character is its own form C; with one, it is when the
    // decomposition composes back into it.
    utf8proc_int32_t parts[4];
    int last_boundclass = 0;
    const utf8proc_ssize_t count = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(code), parts, 4,
                                                           UTF8PROC_DECOMPOSE, &last_boundclass);
    if (count == 1 && parts[0] == static_cast<utf8proc_int32_t>(code)) return false;
    utf8proc_uint8_t encoded[4];
    const utf8proc_ssize_t bytes = utf8proc_encode_char(static_cast<utf8proc_int32_t>(code), encoded);
    const std::string_view alone(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(bytes));
    return ComposedForm(alone) != alone;
}
