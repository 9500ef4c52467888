/*
 * Skips the header line and turns each later line, up to the first empty one, into a
 * GenemapperLine, gathering sample names in order of first appearance. A line with too few fields
 * throws away everything read so far and leaves only the error; the lines after the ending empty
 * line are collected for the caller to report.
 */
#include "io/imports/genemapper_export_parser.h"

#include <algorithm>

#include "io/imports/dna_import_text.h"

namespace {

std::string Cleaned(const std::vector<std::string>& fields, std::size_t i) {
    std::string field = FieldAt(fields, i);
    // Only one blank is dropped, and only from a longer text: " 12" gives "12", while " " stays "
    // " for the allele 2 check below.
    if (field.size() > 1 && field.front() == ' ') field.erase(0, 1);
    return field;
}

}  // namespace

GenemapperExport ParseGenemapperExport(std::string_view text, int field_count) {
    GenemapperExport result;
    const std::vector<std::string> lines = SplitImportLines(text);
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string& raw = lines[n];
        if (raw.empty()) {  // an empty line ends the table
            result.unread = FindLinesAfterEnd(lines, n);
            break;
        }
        const std::vector<std::string> fields = SplitTabFields(raw);
        if (fields.size() < static_cast<std::size_t>(field_count)) {
            // Reset so that lines and samples read before the short line are not returned with the
            // error.
            result = GenemapperExport{};
            result.error = "line " + std::to_string(n + 1) + ": " + std::to_string(fields.size()) +
                           (fields.size() == 1 ? " field" : " fields") + " where the header has " +
                           std::to_string(field_count);
            return result;
        }
        GenemapperLine line;
        line.line = static_cast<int>(n + 1);
        line.sample = fields[0];
        line.marker = Cleaned(fields, 1);
        line.allele1 = Cleaned(fields, 2);
        line.allele2 = Cleaned(fields, 3);
        if (line.allele2.empty() || line.allele2 == " ") line.allele2 = line.allele1;
        if (field_count >= 6) {
            line.height1 = Cleaned(fields, 4);
            line.height2 = Cleaned(fields, 5);
            if (line.height2.empty()) line.height2 = line.height1;
        }
        if (std::find(result.samples.begin(), result.samples.end(), line.sample) == result.samples.end())
            result.samples.push_back(line.sample);
        result.lines.push_back(std::move(line));
    }
    return result;
}
