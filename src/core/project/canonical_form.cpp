#include "core/project/canonical_form.h"

#include <cstdlib>
#include <memory>
#include <new>

#include <utf8proc.h>

#include "core/project/utf8_sequence.h"

namespace {

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// `stretch` (well-formed UTF-8) in the form `options` asks for, appended to `out`.
void AppendNormalised(std::string_view stretch, utf8proc_option_t options, std::string& out) {
    utf8proc_uint8_t* mapped = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(stretch.data()),
                     static_cast<utf8proc_ssize_t>(stretch.size()), &mapped, options);
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(mapped, &std::free);
    // Well-formed UTF-8 leaves the library no other reason to fail than memory.
    if (length < 0) throw std::bad_alloc();
    out.append(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(length));
}

std::string Normalised(std::string_view text, utf8proc_option_t options) {
    if (IsAscii(text)) return std::string(text);  // every form of ASCII is itself
    std::string out;
    out.reserve(text.size());
    std::size_t stretch = 0;  // where the well-formed stretch being read began
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceAt(text, i);
        if (length != 0) {
            i += length;
            continue;
        }
        AppendNormalised(text.substr(stretch, i - stretch), options, out);
        out += text[i];
        stretch = ++i;
    }
    AppendNormalised(text.substr(stretch), options, out);
    return out;
}

}  // namespace

std::string ComposedForm(std::string_view text) {
    return Normalised(text, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
}

std::string DecomposedForm(std::string_view text) {
    return Normalised(text, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE));
}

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
