#include "io/imports/codis_line_parser.h"

#include "io/imports/dna_import_text.h"

namespace {

// Position just after the ">" that closes the line's first tag, or npos.
std::size_t AfterTag(std::string_view line, std::string* tag) {
    std::size_t open = line.find('<');
    if (open == std::string_view::npos) return std::string_view::npos;
    std::size_t close = line.find('>', open + 1);
    if (close == std::string_view::npos) return std::string_view::npos;
    if (tag) *tag = std::string(line.substr(open + 1, close - open - 1));
    return close + 1;
}

std::string_view UpToNextOpen(std::string_view text) {
    std::size_t open = text.find('<');
    return open == std::string_view::npos ? text : text.substr(0, open);
}

}  // namespace

CodisLine ParseCodisLine(std::string_view line) {
    CodisLine result;
    std::size_t after = AfterTag(line, &result.tag);
    if (after == std::string_view::npos) return result;
    result.has_tag = true;
    result.value = DecodeXmlEntities(UpToNextOpen(line.substr(after)));
    return result;
}

std::string CodisAlleleValue(std::string_view line) {
    std::size_t after = AfterTag(line, nullptr);
    if (after == std::string_view::npos) return std::string();
    std::string_view rest = line.substr(after);
    std::string_view value = UpToNextOpen(rest);
    if (value.empty() && !rest.empty() && rest.front() == '<') {
        std::string_view raw = rest.substr(1);
        if (raw.empty() || raw.front() != '/') return "<" + DecodeXmlEntities(UpToNextOpen(raw));
    }
    return DecodeXmlEntities(value);
}

std::vector<std::string> CodisSpecimenIds(const std::vector<std::string>& lines) {
    std::vector<std::string> ids;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        CodisLine line = ParseCodisLine(lines[n]);
        if (line.has_tag && line.tag == "SPECIMENID") ids.push_back(std::move(line.value));
    }
    return ids;
}
