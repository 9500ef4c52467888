/*
 * Reads the table in two states: waiting for a block's name line, or reading allele lines into the
 * last block. Blank lines, and a TAB-led line after an allele, go back to waiting; a bare word
 * after an allele opens the next block at once. Only the first name line is checked for the
 * project-file header, and TextStartsAsProjectFile makes the same check on a stream while
 * consuming as few characters as it can.
 */
#include "io/imports/frequency_table_parser.h"

#include <cctype>
#include <charconv>

#include "io/imports/dna_import_text.h"

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// One word and nothing else: no white space anywhere in the line.
bool IsSingleWord(std::string_view line) {
    if (line.empty()) return false;
    for (char c : line)
        if (IsSpace(c)) return false;
    return true;
}

std::string_view DropTrailingTabs(std::string_view line) {
    while (!line.empty() && line.back() == '\t') line.remove_suffix(1);
    return line;
}

// Skips leading white space and returns the run up to the next white space, so " 0.12 note" gives
// "0.12"; empty when only white space remains.
std::string NextWord(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    return std::string(text.substr(start, i - start));
}

FrequencyTableAllele ReadAlleleLine(std::string_view line, int number) {
    FrequencyTableAllele allele;
    allele.line = number;
    std::size_t tab = line.find('\t');
    allele.name = std::string(line.substr(0, tab));
    if (tab != std::string_view::npos) allele.frequency_text = NextWord(line.substr(tab + 1));
    return allele;
}

}  // namespace

bool IsProjectFileHeader(std::string_view line) {
    if (line.size() < 21) return false;
    std::string_view text = line.substr(1, 20);
    return text == "Output from genarium" || text == "Output from Genarium";
}

bool TextStartsAsProjectFile(std::streambuf& text) {
    using Traits = std::streambuf::traits_type;
    // The header is told by the line's first 21 characters: the quote and "Output from Genarium".
    constexpr std::size_t kHeaderLength = 21;
    std::string start;  // the current line's first characters
    bool has_word = false;
    for (;;) {
        const Traits::int_type c = text.sbumpc();
        if (Traits::eq_int_type(c, Traits::eof()) || Traits::to_char_type(c) == '\n') {
            // Trailing CRs, which the table's lines lose, cannot stand among the header's characters.
            if (has_word) return IsProjectFileHeader(start);
            if (Traits::eq_int_type(c, Traits::eof())) return false;
            start.clear();  // a line without a word is skipped, as the table skips it
            continue;
        }
        const char ch = Traits::to_char_type(c);
        // Only 21 characters are kept; a line of more blanks reads on until a word or its end, and
        // its kept start, all blanks, is then no header.
        if (start.size() < kHeaderLength) start.push_back(ch);
        has_word = has_word || !IsSpace(ch);
        if (has_word && start.size() == kHeaderLength) return IsProjectFileHeader(start);
    }
}

FrequencyTable ParseFrequencyTable(std::string_view text) {
    FrequencyTable table;
    const std::vector<std::string> lines = SplitImportLines(text);
    bool expecting_name = true;
    bool first_name_line = true;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const int number = static_cast<int>(n + 1);
        if (expecting_name) {
            if (IsBlankLine(line)) continue;
            // Only the first non-blank line can make the text a project file; the same text later
            // is a block name.
            if (first_name_line && IsProjectFileHeader(line)) {
                table.is_project_file = true;
                table.blocks.clear();
                return table;
            }
            first_name_line = false;
            FrequencyTableBlock block;
            block.line = number;
            block.name = line.substr(0, line.find('\t'));
            table.blocks.push_back(std::move(block));
            expecting_name = false;
            continue;
        }
        FrequencyTableBlock& block = table.blocks.back();
        // Blank lines are tested first, so front() never meets an empty line. A TAB-led line
        // straight after the name line is read below as an allele with an empty name.
        if (IsBlankLine(line) || (line.front() == '\t' && !block.alleles.empty())) {
            if (!IsBlankLine(line)) block.ended_by_tab_line = number;
            expecting_name = true;
            continue;
        }
        // "D8\t\t" becomes "D8", so trailing TABs do not stop a name line being a single word.
        std::string_view trimmed = DropTrailingTabs(line);
        // After the first allele, any line without white space, "16" as well as "TH01", names the
        // next block rather than being an allele without a frequency.
        if (!block.alleles.empty() && IsSingleWord(trimmed)) {
            block.ended_by_single_word = true;
            FrequencyTableBlock next;
            next.line = number;
            next.name = std::string(trimmed);
            table.blocks.push_back(std::move(next));
            continue;
        }
        block.alleles.push_back(ReadAlleleLine(trimmed, number));
    }
    return table;
}

std::string FormatTableFrequency(double value) {
    // to_chars ignores the locale, which a desktop toolkit may have changed
    char buffer[64];
    // to_chars writes no terminating NUL, so the string is built up to the returned end pointer.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

std::string FormatFrequencyTableBlock(const std::string& name,
                                      const std::vector<std::pair<std::string, double>>& alleles) {
    std::string out = name + "\n";
    for (const auto& [allele, frequency] : alleles) out += allele + "\t" + FormatTableFrequency(frequency) + "\n";
    return out;
}
