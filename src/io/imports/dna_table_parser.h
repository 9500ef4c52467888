#pragma once
// The program's own DNA table, read without touching a project: the layout of its header,
// the gender column found in the first data row and the cells of each row. The import
// (dna_table_import.h) matches the header to allele systems and asks the user's questions.
//
// Two forms are read. Pair form: "Sample id", "AMEL 1", "AMEL 2", then "<system> 1",
// "<system> 2" for every system, one allele per cell. Comma form: one column per system
// holding both alleles as "12,14".

#include <string>
#include <string_view>
#include <vector>

enum class DnaTableMode { Pair, Comma };

// No gender column in the table.
inline constexpr int kNoGenderColumn = 99999;

// One cell of one system column: the two allele texts as written.
struct DnaTableCell {
    std::string first;
    std::string second;
};

struct DnaTableLayout {
    DnaTableMode mode = DnaTableMode::Pair;
    std::vector<std::string> column_names;  // system name of every column (pair) after the name
    int gender_column = kNoGenderColumn;    // 0-based column number, or kNoGenderColumn
};

// Works out the layout from the first two lines. False when the header's second field is
// empty: such a file is not a table and nothing is imported.
bool ParseDnaTableLayout(std::string_view header, std::string_view first_row, DnaTableLayout& layout);

// The 1-based header field where system column k (0-based) starts.
int DnaTableHeaderField(const DnaTableLayout& layout, std::size_t k);

// Cell k (0-based system column) of a data row already split at TAB. A row shorter than
// the header gives empty texts; a comma-form cell without its comma gives the whole cell
// as first text and an empty second text.
DnaTableCell DnaTableCellAt(const std::vector<std::string>& fields, DnaTableMode mode, std::size_t k);

// True when a comma-form cell holds anything but two alleles: text without a comma (a blank cell or a
// lone no-allele mark only says the system was not typed), or more than one comma ("9,3,10": which
// comma parts the two alleles cannot be told). Pair-form cells always read.
bool IsUnreadableDnaTableCell(const std::vector<std::string>& fields, DnaTableMode mode, std::size_t k);
// The same for the text of one comma-form cell.
bool IsUnreadableCommaCell(std::string_view field);
// The refusal of such a cell, naming the file, line and (1-based) column: "t.txt, line 3, column 2: the
// cell of "vWA" for "A" holds "9,3,10", expected two alleles as "12,14"."
std::string UnreadableCellMessage(const std::string& file, int line, int column, std::string_view system,
                                  std::string_view sample, std::string_view cell);

// Cells of the row from column 0 up to the row's last field.
std::size_t DnaTableCellCount(const std::vector<std::string>& fields, DnaTableMode mode);

// True when the cell gives nothing: either text a single blank, a TAB or empty, or both texts
// one of the no-allele marks "*", "-", "0", "x" (the same mark in both).
bool IsSkippedDnaTableCell(const DnaTableCell& cell);

// "0", "-", "*" and "x" stand for no allele, with or without blanks around them.
bool IsNoAlleleText(std::string_view text);
