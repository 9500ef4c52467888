#pragma once
// How reports and tables write names. Every name is written by the rule the windows show names by
// (message_name.h): a character that would break a line or a column, or hide something, as its
// escape, a byte that is not UTF-8 as U+FFFD, so that a report and a table keep their layout and
// say what the name holds. A line that holds a name alone writes it whole; a fixed-width column cuts
// it between two characters as they show, within the column, and tells apart the names of one list
// that would read alike.

#include <cstddef>
#include <string>
#include <vector>

#include "core/project/message_name.h"
#include "core/project/written_name.h"

// The width of the name columns of the reports' tables.
inline constexpr std::size_t kReportNameColumns = 20;
// The same for a table whose next column starts right after those 20 columns: one is kept for the
// blank between them, so that every row's next column starts at the same place.
inline constexpr std::size_t kTightNameColumns = kReportNameColumns - 1;

// The names of one list (persons, pedigrees, families) as a report writes them, worked out once for
// the whole report: by 0-based position, whole (WrittenNameList) and cut to the column
// (ColumnNameList).
class ReportNames {
public:
    ReportNames() = default;
    explicit ReportNames(const std::vector<std::string>& names, std::size_t columns = kReportNameColumns);
    template <class Items>
    static ReportNames Of(const Items& items, std::size_t columns = kReportNameColumns) {
        return ReportNames(NamesOf(items), columns);
    }

    std::size_t size() const { return whole_.size(); }
    // A position the list does not hold gives an empty text.
    const std::string& Whole(std::size_t position) const;
    const std::string& Column(std::size_t position) const;

private:
    std::vector<std::string> whole_;
    std::vector<std::string> column_;
};

// The text followed by blanks up to `width` columns, the text counted as it shows (TextColumns): a
// padded column of a report. One blank when the text takes the width or more.
std::string PadColumns(const std::string& text, int width);

// One field of a table separated by ';' or TAB: the text as it stands, or, when it holds the
// separator, a double quote or a line break, in double quotes with each double quote doubled, as a
// reader of such tables (RFC 4180) takes it back.
std::string TableField(const std::string& text, char separator);
