#pragma once
// The header of a table whose columns name allele systems (DNA tables, reference-family tables
// and keyword files, typed samples) may name one system only once: two columns of one system
// would give a sample two typings of it.

#include <string>
#include <vector>

struct SystemColumn {
    std::string name;  // as the header writes it
    int column = 0;    // 1-based field of the header
    int system = -1;   // position in the active systems the column matched, -1 for none
};

// The message refusing a header in which two columns name one system, naming both columns;
// empty when every column names its own. Two columns name one system when their names are equal
// ignoring letter case ("Penta E" and "Penta_E" being one name) or when they matched one system.
// Columns without a name are not compared.
std::string RepeatedSystemColumns(const std::vector<SystemColumn>& columns, const std::string& file_name);
