#pragma once
// The frequency database text table read without touching a project: one block per allele
// system, a name line, then "allele<TAB>frequency" lines, blocks separated by a blank line
// (empty or white space only). After a block's first allele line, a line that is a single
// word with nothing around it also starts a new block, and a line starting with a TAB ends it.
// Frequencies are kept as text here; the import reads them with ParseDecimal.

#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

struct FrequencyTableAllele {
    int line = 0;                // 1-based line of the file
    std::string name;            // text up to the first TAB, as written
    std::string frequency_text;  // the word after the TAB; empty when there is none
};

struct FrequencyTableBlock {
    int line = 0;                 // line of the name
    std::string name;             // text of the name line up to its first TAB
    bool ended_by_single_word = false;  // the next block's name line ended this one
    int ended_by_tab_line = 0;    // a line starting with a TAB and holding more than blanks ended the block
                                  // (its number; 0 for none): the line is not read
    std::vector<FrequencyTableAllele> alleles;
};

struct FrequencyTable {
    bool is_project_file = false;  // the first line is the header of a project file
    std::vector<FrequencyTableBlock> blocks;
};

FrequencyTable ParseFrequencyTable(std::string_view text);

// True for the first line of a project file: characters 2 to 21 read "Output from Genarium"
// (or with a lower-case g), after the opening quote.
bool IsProjectFileHeader(std::string_view line);

// ParseFrequencyTable's is_project_file for the text that `text` gives, read only as far as it
// takes to tell: up to the first line with a word in it, and of that line at most the characters
// the header is told by. A large project file is thus recognised without being read.
bool TextStartsAsProjectFile(std::streambuf& text);

// Writes one system block (no empty line after it).
std::string FormatFrequencyTableBlock(const std::string& name,
                                      const std::vector<std::pair<std::string, double>>& alleles);

// A frequency in general format with six significant digits ("0.0123457", "1e-05").
std::string FormatTableFrequency(double value);
