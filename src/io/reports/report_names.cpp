/*
 * Works out a list's names once, whole and cut to a column, and pads or quotes single texts for
 * report columns and separated tables.
 */
#include "io/reports/report_names.h"

#include "core/project/text_columns.h"
#include "io/reports/report_format.h"

ReportNames::ReportNames(const std::vector<std::string>& names, std::size_t columns)
    : whole_(WrittenNameList(names)), column_(ColumnNameList(names, columns)) {}

// A position past the list returns a reference to a static empty string, so the caller needs no
// bounds check.
const std::string& ReportNames::Whole(std::size_t position) const {
    static const std::string kNone;
    return position < whole_.size() ? whole_[position] : kNone;
}

const std::string& ReportNames::Column(std::size_t position) const {
    static const std::string kNone;
    return position < column_.size() ? column_[position] : kNone;
}

std::string PadColumns(const std::string& text, int width) {
    return text + PadSpaces(width - static_cast<int>(TextColumns(text)));
}

std::string TableField(const std::string& text, char separator) {
    if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        // Doubling each quote turns a"b into "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}
