#pragma once
// A Genemapper export table read without touching a project: line 1 is a header that is not
// read; every further line up to the first empty line holds sample, marker, allele 1,
// allele 2 and, in the six-field layout, the two peak heights, separated by TAB. The lines after
// that empty line are found, so that the readers can list them as not imported.

#include <string>
#include <string_view>
#include <vector>

#include "io/imports/import_notes.h"

struct GenemapperLine {
    int line = 0;            // 1-based line of the file
    std::string sample;      // field 1, as written
    std::string marker;      // fields 2 to 6: one leading blank dropped from a longer text
    std::string allele1;
    std::string allele2;     // empty or a single blank in the file: equal to allele 1
    std::string height1;
    std::string height2;     // empty in the file: equal to height 1
};

struct GenemapperExport {
    std::vector<std::string> samples;  // names in the order of their first line, each once
    std::vector<GenemapperLine> lines;
    // Set when a line holds fewer fields than the header ("line 3: 3 fields where the header has 4"):
    // such a line was cut, and nothing of the table may be read.
    std::string error;
    // The lines after the empty line that ended the table: the import leaves them out.
    LinesAfterEnd unread;
};

// Reads the table; field_count is 4 or 6, the header's fields (the heights are read only with 6).
// A present but empty field keeps its meaning; a missing one makes the table malformed.
GenemapperExport ParseGenemapperExport(std::string_view text, int field_count);
