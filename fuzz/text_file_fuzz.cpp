// libFuzzer target: the decoding every reader's text passes through, on arbitrary bytes. What it
// gives is UTF-8 without a byte-order mark; under the table rules it holds no control character
// but TAB, CR and LF; text that was valid UTF-8 comes out unchanged and without a notice; decoded a
// piece at a time it is the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "import_fuzz_support.h"
#include "io/text/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (TextCheck check : {TextCheck::kNames, TextCheck::kNoNul}) {
        const DecodedText decoded = DecodeText(bytes, "fuzz.txt", check);
        // Decoded a piece at a time: the same text, notice and refusal.
        {
            TextDecoder decoder("fuzz.txt", check);
            const std::size_t piece = 1 + (size > 0 ? data[0] % 7 : 0);
            std::string text;
            bool going = true;
            std::size_t at = 0;
            do {
                const std::string_view part = bytes.substr(at, piece);
                at += part.size();
                going = decoder.Feed(part, at >= bytes.size(), &text);
            } while (going && at < bytes.size());
            import_fuzz::Require(going ? !decoded.refused && text == decoded.text && decoder.Notice() == decoded.notice
                                       : decoded.refused && decoder.refusal() == decoded.refusal,
                                 "decoding in pieces differs from decoding whole");
        }
        if (decoded.refused) {
            import_fuzz::Require(!decoded.refusal.empty() && decoded.text.empty(), "a refusal without its message");
            continue;
        }
        import_fuzz::Require(IsValidUtf8(decoded.text), "the text is not UTF-8");
        import_fuzz::Require(decoded.text.find('\0') == std::string::npos, "a NUL byte passed");
        if (check == TextCheck::kNames)
            import_fuzz::Require(ControlCharacterRefusal(decoded.text, "fuzz.txt").empty(), "a control character passed");
        std::string_view body = bytes;
        if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
        import_fuzz::Require(decoded.text.substr(0, 3) != "\xEF\xBB\xBF" || body.substr(0, 3) == "\xEF\xBB\xBF",
                             "the byte-order mark stayed");
        if (IsValidUtf8(body)) {
            import_fuzz::Require(decoded.text == body, "valid UTF-8 changed");
            import_fuzz::Require(decoded.notice.empty(), "a notice for valid UTF-8");
        } else {
            import_fuzz::Require(!decoded.notice.empty(), "bytes read as Windows-1252 without a notice");
        }
    }
    return 0;
}
