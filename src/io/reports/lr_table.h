#pragma once
// The LR table: the per-marker LRs of every pedigree against the reference pedigree, the total LR
// and the database name, separated by ';' (a ".csv" file) or by tabs.

#include <string>

#include "core/project/item_list.h"

class ProjectData;
struct PedigreeRecord;

// The reference is the first pedigree flagged as reference, pedigree 1 when none is; the others
// are compared in list order. A marker's value is its MarkerRatio: 1 when neither pedigree used
// it, "-" when one of them has no usable likelihood (as the reports write it).
// tab 0: ';' separated; 1: TAB separated. Returns 0 when written; -1 when the file could not be
// opened or written, after telling the user ("Could not open output file"); nothing is left at
// the path then.
int ExportLrTable(const ProjectData& project, const std::string& path, int tab);

// The text ExportLrTable writes.
std::string ComposeLrTable(const ProjectData& project, int tab);
// The same over a pedigree list of the caller's (a match report's two pedigrees).
int ExportLrTable(const ProjectData& project, const ItemList<PedigreeRecord>& pedigrees, const std::string& path,
                  int tab);
std::string ComposeLrTable(const ProjectData& project, const ItemList<PedigreeRecord>& pedigrees, int tab);
