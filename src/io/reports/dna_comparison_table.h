#pragma once
// The DNA comparison table: what the DNA comparison window shows, saved as TAB-separated text: one
// row per allele system of the active database with the value column (a result's per-system LR, or
// one person's 1/RMP) and each person's alleles, then the total.

#include <limits>
#include <string>
#include <vector>

#include "core/project/item_list.h"

class ProjectData;
struct PedigreeRecord;
struct PersonRecord;

// Modes: result (result switch set: the record's per-system LRs, the total is the last element of
// values); single person (no result, exactly one person: values holds the 1/RMP of every system
// in database order, then the total); plain (no value column, no total). Numbers are written at
// the project's number of decimals. total_ln: the natural log of the total, kept beside it by a
// caller whose product may leave the range of a double (NaN: none); a total that reads inf or 0
// while its log is finite is then written from the log through LrText, as the window shows it. A
// value the list or the record does not hold leaves its cell empty. Returns 0 when written; -1 with the message "Could not open output file" (application
// title) when the file cannot be opened or written, and nothing is left at the path then.
int SaveCompareTable(const ProjectData& project, const std::string& path, bool result,
                     const ItemList<PersonRecord>& persons, const PedigreeRecord* record,
                     const std::vector<double>& values,
                     double total_ln = std::numeric_limits<double>::quiet_NaN());

// The text SaveCompareTable writes.
std::string ComposeCompareTable(const ProjectData& project, bool result,
                                const ItemList<PersonRecord>& persons, const PedigreeRecord* record,
                                const std::vector<double>& values,
                                double total_ln = std::numeric_limits<double>::quiet_NaN());

// The same over persons the caller lists without owning them (they stay in their project lists).
int SaveCompareTable(const ProjectData& project, const std::string& path, bool result,
                     const std::vector<const PersonRecord*>& persons, const PedigreeRecord* record,
                     const std::vector<double>& values,
                     double total_ln = std::numeric_limits<double>::quiet_NaN());
std::string ComposeCompareTable(const ProjectData& project, bool result,
                                const std::vector<const PersonRecord*>& persons,
                                const PedigreeRecord* record, const std::vector<double>& values,
                                double total_ln = std::numeric_limits<double>::quiet_NaN());
