/*
 * Turns the header and TAB-split rows of a DNA table into per-system cells. ParseDnaTableLayout
 * reads the header and the first data row once, and sets three things: Pair mode (each system
 * takes two header fields such as "D3 1" and "D3 2") or Comma mode (one field holds "12,14"), the
 * gender column and the column names. Each row's k-th cell is then fetched in that mode with
 * DnaTableCellAt, and checked with IsUnreadableDnaTableCell and IsSkippedDnaTableCell.
 * DnaTableHeaderField gives the cell's file column for messages.
 */
#include "io/imports/dna_table_parser.h"

#include <algorithm>

#include "io/imports/dna_import_text.h"

namespace {

// A header field without its last two characters (" 1", " 2"); a shorter field whole.
std::string_view WithoutSuffix(std::string_view field) {
    return field.size() < 2 ? field : field.substr(0, field.size() - 2);
}

}  // namespace

std::size_t DnaTableCellCount(const std::vector<std::string>& fields, DnaTableMode mode) {
    if (fields.size() <= 1) return 0;
    std::size_t after_name = fields.size() - 1;
    // Pair mode rounds up, so a row ending in a lone first allele still counts that cell: 4 fields
    // leave 3 after the name and give 2 cells.
    return mode == DnaTableMode::Pair ? (after_name + 1) / 2 : after_name;
}

DnaTableCell DnaTableCellAt(const std::vector<std::string>& fields, DnaTableMode mode, std::size_t k) {
    DnaTableCell cell;
    if (mode == DnaTableMode::Pair) {
        cell.first = FieldAt(fields, 1 + 2 * k);
        cell.second = FieldAt(fields, 2 + 2 * k);
        return cell;
    }
    std::string field = FieldAt(fields, 1 + k);
    std::size_t comma = field.find(',');
    if (comma == std::string::npos) {
        cell.first = field;  // the cell ends at its TAB: never run on into the next cell
    } else {
        // Only the first comma splits; a field with more commas keeps them in `second` and is
        // refused by IsUnreadableCommaCell instead.
        cell.first = field.substr(0, comma);
        cell.second = field.substr(comma + 1);
    }
    return cell;
}

bool IsUnreadableDnaTableCell(const std::vector<std::string>& fields, DnaTableMode mode, std::size_t k) {
    return mode == DnaTableMode::Comma && IsUnreadableCommaCell(FieldAt(fields, 1 + k));
}

bool IsUnreadableCommaCell(std::string_view field) {
    const auto commas = std::count(field.begin(), field.end(), ',');
    // Without a comma only an empty, single-blank or no-allele field is readable: "12" is refused,
    // "x" is not.
    if (commas == 0) return !(field.empty() || field == " " || IsNoAlleleText(field));
    return commas > 1;
}

std::string UnreadableCellMessage(const std::string& file, int line, int column, std::string_view system,
                                  std::string_view sample, std::string_view cell) {
    return file + ", line " + std::to_string(line) + ", column " + std::to_string(column) + ": the cell of " +
           QuoteForMessage(system) + " for " + QuoteForMessage(sample) + " holds " + QuoteForMessage(cell) +
           ", expected two alleles as \"12,14\".";
}

bool ParseDnaTableLayout(std::string_view header, std::string_view first_row, DnaTableLayout& layout) {
    layout = DnaTableLayout();
    const std::vector<std::string> head = SplitTabFields(header);
    const std::string second = FieldAt(head, 1);
    if (second.empty()) return false;
    const std::string third = FieldAt(head, 2);
    // Pair mode only when the second and third fields agree once their suffixes are cut: "D3 1"
    // and "D3 2" both give "D3".
    layout.mode = (third.empty() || WithoutSuffix(third) != WithoutSuffix(second)) ? DnaTableMode::Comma
                                                                                   : DnaTableMode::Pair;

    // The gender column is the first cell of the first data row that starts with X, Y or x.
    const std::vector<std::string> row = SplitTabFields(first_row);
    const std::size_t cells = DnaTableCellCount(row, layout.mode);
    // Only the first data row decides; a gender cell placed elsewhere on later rows is not found.
    for (std::size_t k = 0; k < cells; ++k) {
        const std::string first = DnaTableCellAt(row, layout.mode, k).first;
        if (first == "X" || first == "Y" || first == "x") {
            layout.gender_column = static_cast<int>(k);
            break;
        }
    }

    // Column names: an empty header field ends the header.
    std::size_t i = 1;
    for (;;) {
        const std::string name_field = FieldAt(head, i);
        if (name_field.empty()) break;
        if (layout.mode == DnaTableMode::Comma) {
            layout.column_names.push_back(name_field);
            i += 1;
            continue;
        }
        // In Pair mode a name whose partner field is empty ends the header, so an unpaired last
        // field names no column.
        if (FieldAt(head, i + 1).empty()) break;
        layout.column_names.emplace_back(WithoutSuffix(name_field));
        i += 2;
    }
    return true;
}

int DnaTableHeaderField(const DnaTableLayout& layout, std::size_t k) {
    // The 1-based file column of the cell's first field: k=0 gives 2 in either mode, k=1 gives 3
    // (Comma) or 4 (Pair).
    return static_cast<int>(layout.mode == DnaTableMode::Comma ? k + 2 : 2 * k + 2);
}

bool IsNoAlleleText(std::string_view text) {
    // Blanks around a mark are no part of it, as they are no part of an allele name.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text == "0" || text == "-" || text == "*" || text == "x";
}

bool IsSkippedDnaTableCell(const DnaTableCell& cell) {
    auto blank = [](const std::string& t) { return t.empty() || t == " " || t == "\t"; };
    // A Comma cell without a comma has an empty second allele and so is skipped, as is a pair of
    // equal marks such as "0" and "0".
    if (blank(cell.first) || blank(cell.second)) return true;
    return cell.first == cell.second && IsNoAlleleText(cell.first);
}
