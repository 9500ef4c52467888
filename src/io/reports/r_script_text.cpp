#include "io/reports/r_script_text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/project/shown_name.h"
#include "core/project/utf8_sequence.h"

namespace {

// How a literal writes what is not printable ASCII (see RStringLiteral).
enum class Form { kAsWritten, kCodes, kBytes };

std::string Escape(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string CodeEscape(char32_t code) {
    return Escape(code > 0xFFFF ? "\\U{%08X}" : "\\u{%04X}", static_cast<unsigned>(code));
}

std::string ByteEscapes(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) text += Escape("\\x%02X", static_cast<unsigned char>(byte));
    return text;
}

// The pieces of the literal, each one character (or one byte that is none) as the form writes it.
std::vector<std::string> Tokens(std::string_view text, const std::vector<char32_t>& codes,
                                const std::vector<std::size_t>& starts, Form form) {
    std::vector<std::string> tokens;
    tokens.reserve(codes.size());
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const char32_t code = codes[k];
        const std::string_view bytes = text.substr(starts[k], starts[k + 1] - starts[k]);
        switch (code) {
        case '\\': tokens.emplace_back("\\\\"); continue;
        case '"': tokens.emplace_back("\\\""); continue;
        case '\t': tokens.emplace_back("\\t"); continue;
        case '\n': tokens.emplace_back("\\n"); continue;
        case '\r': tokens.emplace_back("\\r"); continue;
        default: break;
        }
        if (code >= 0x20 && code < 0x7F) {
            tokens.emplace_back(bytes);
        } else if (form == Form::kCodes) {
            tokens.push_back(CodeEscape(code));
        } else if (form == Form::kBytes || code < 0x80) {
            tokens.push_back(ByteEscapes(bytes));
        } else {
            tokens.emplace_back(bytes);
        }
    }
    return tokens;
}

}  // namespace

std::optional<std::string> RStringLiteral(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    std::vector<char32_t> codes;
    std::vector<std::size_t> starts;
    bool well_formed = true;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Character character = Utf8CharacterAt(text, i);
        well_formed = well_formed && character.code != kNoCharacter;
        codes.push_back(character.code);
        starts.push_back(i);
        i += character.length;
    }
    starts.push_back(text.size());

    // R refuses a direction control written as it is; every character the screen would show as its
    // escape is written by its code, so that the script hides nothing either.
    Form form = Form::kBytes;
    if (well_formed) form = ShowsAsWrittenButForControls(text) ? Form::kAsWritten : Form::kCodes;
    const std::vector<std::string> tokens = Tokens(text, codes, starts, form);

    std::vector<std::string> pieces(1, "\"");
    for (const std::string& token : tokens) {
        if (pieces.back().size() + token.size() + 1 > kRLiteralPieceBytes) {
            pieces.back() += '"';
            pieces.emplace_back("\"");
        }
        pieces.back() += token;
    }
    pieces.back() += '"';
    if (pieces.size() == 1) return pieces.front();
    std::string pasted = "paste0(";
    for (std::size_t k = 0; k < pieces.size(); ++k) pasted += (k > 0 ? "," : "") + pieces[k];
    return pasted + ")";
}

namespace {

// Where `line` may break: just after each comma outside string literals.
std::vector<std::size_t> BreakPlaces(std::string_view line) {
    std::vector<std::size_t> places;
    bool in_string = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (in_string) {
            if (c == '\\') ++i;  // the escaped character cannot end the literal
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == ',') {
            places.push_back(i + 1);
        }
    }
    return places;
}

void AppendWrapped(std::string_view line, std::string& out) {
    if (line.size() <= kRLineBytes || line.front() == '#') {
        out += line;
        return;
    }
    const std::vector<std::size_t> places = BreakPlaces(line);
    std::size_t start = 0;
    while (line.size() - start > kRLineBytes) {
        // The last place that keeps this line within the bound; else the first one after it.
        auto after = std::upper_bound(places.begin(), places.end(), start + kRLineBytes);
        std::size_t cut = 0;
        if (after != places.begin() && *(after - 1) > start) cut = *(after - 1);
        else if (after != places.end()) cut = *after;
        else break;  // no comma left: the rest stays one line
        out += line.substr(start, cut - start);
        out += '\n';
        start = cut;
        if (start < line.size() && line[start] == ' ') ++start;
    }
    out += line.substr(start);
}

}  // namespace

std::string WrapRLines(std::string_view script) {
    std::string out;
    out.reserve(script.size() + script.size() / kRLineBytes + 1);
    for (std::size_t begin = 0; begin < script.size();) {
        std::size_t end = script.find('\n', begin);
        const bool broken = end != std::string_view::npos;
        if (!broken) end = script.size();
        AppendWrapped(script.substr(begin, end - begin), out);
        if (broken) out += '\n';
        begin = end + 1;
    }
    return out;
}
