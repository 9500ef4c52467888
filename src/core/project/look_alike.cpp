#include "core/project/look_alike.h"

#include <array>
#include <memory>
#include <unordered_map>

#include <unicode/uspoof.h>
#include <unicode/utf8.h>

#include "core/project/canonical_form.h"
#include "core/project/utf8_sequence.h"

namespace {

struct CheckerClose {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

// The spoof checker is only read once made: ICU lets threads share it for skeletons.
const USpoofChecker* Checker() {
    static const std::unique_ptr<USpoofChecker, CheckerClose> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, CheckerClose> made(uspoof_open(&status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return checker.get();
}

std::string Encoded(char32_t code) {
    char bytes[U8_MAX_LENGTH];
    std::size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(code));
    return std::string(bytes, length);
}

// The character its look-alikes share (its prototype), from ICU; the character itself when the
// checker cannot be had.
std::string PrototypeFromLibrary(char32_t code) {
    const std::string alone = Encoded(code);
    const USpoofChecker* checker = Checker();
    if (checker == nullptr) return alone;
    char buffer[64];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uspoof_getSkeletonUTF8(checker, 0, alone.data(), static_cast<int32_t>(alone.size()), buffer,
                                                  static_cast<int32_t>(sizeof buffer), &status);
    if (U_FAILURE(status) || length < 0) return alone;
    return std::string(buffer, static_cast<std::size_t>(length));
}

const std::array<std::string, 128>& AsciiPrototypes() {
    static const std::array<std::string, 128> prototypes = [] {
        std::array<std::string, 128> made;
        for (char32_t c = 0; c < 128; ++c) made[c] = PrototypeFromLibrary(c);
        return made;
    }();
    return prototypes;
}

// A character's prototype; asking the library costs some microseconds, so each thread keeps what it
// was told (a list of names meets few different characters).
const std::string& Prototype(char32_t code) {
    if (code < 0x80) return AsciiPrototypes()[code];
    thread_local std::unordered_map<char32_t, std::string> known;
    const auto found = known.find(code);
    if (found != known.end()) return found->second;
    return known.emplace(code, PrototypeFromLibrary(code)).first->second;
}

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

std::string LookOf(std::string_view text) {
    std::string look;
    look.reserve(text.size());
    if (IsAscii(text)) {
        for (const char c : text) look += Prototype(static_cast<unsigned char>(c));
        return IsAscii(look) ? look : DecomposedForm(look);
    }
    const std::string decomposed = DecomposedForm(text);
    for (std::size_t i = 0; i < decomposed.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8SequenceAt(decomposed, i, &code);
        if (length == 0) {
            look += decomposed[i++];
            continue;
        }
        look += Prototype(code);
        i += length;
    }
    return DecomposedForm(look);
}

bool LooksLikeAnother(char32_t code) {
    if (code < 0x80 || code > 0x10FFFF) return false;
    return Prototype(code) != Encoded(code);
}
