#pragma once
// The two reports of the blind-search results window: the summary of the whole match list
// ("Create summary") and the case report of one match ("Report match"), for which the match
// becomes a small case of two pedigrees, the match's relationship and the scale-versus one.
//
// Every file is written whole or not at all; a failure is reported ("Could not open output
// file") and nothing is opened.

#include <string>

#include "core/project/blind_match_list.h"
#include "core/project/item_list.h"
#include "core/project/pedigree_record.h"
#include "core/project/person_record.h"
#include "core/project/relation_record.h"

class ProjectData;
struct FrequencyDatabase;

namespace ui {
class Window;
}

// The summary text; scope 1 Simple, 2 Moderate (adds the matches of each person), 3 Complete
// (adds the settings and the allele systems).
std::string ComposeBlindSearchReport(const ProjectData& project, const std::string& title,
                                     const BlindMatchList& matches, const ItemList<PersonRecord>& data_set,
                                     const ItemList<FrequencyDatabase>& databases, int scope);
// Writes it; 0, or -1 after telling the user.
int WriteBlindSearchReport(const ProjectData& project, const std::string& path, const std::string& title,
                           const BlindMatchList& matches, const ItemList<PersonRecord>& data_set,
                           const ItemList<FrequencyDatabase>& databases, int scope);

// "Create summary": scope and "Open report", file name, the summary, and the file opened when asked.
void CreateBlindSearchSummary(ui::Window& owner, const ProjectData& project, const BlindMatchList& matches,
                              const ItemList<PersonRecord>& data_set, const ItemList<FrequencyDatabase>& databases);

// The case of one match's report: copies of the two persons (entries 0 and 1) and the extra
// persons of the pedigree structures, the two pedigrees (the match's relationship, then the
// scale-versus relationship, the reference) with their per-marker values, LRs and posteriors, and
// no known relations.
struct MatchReportCase {
    ItemList<PersonRecord> persons;
    ItemList<PedigreeRecord> pedigrees;
    ItemList<RelationRecord> relations;
};
// False when the recipe's scale-versus code names no relationship.
bool BuildMatchReportCase(const ProjectData& project, const BlindSearchRecipe& recipe, const PersonRecord& person1,
                          const PersonRecord& person2, BlindRelationship relationship, MatchReportCase& out);

// "Report match" on the match at a 0-based position of the list: the report options, the file
// names asked under `owner`, the report written and opened when asked.
void ReportBlindMatch(ui::Window& owner, const ProjectData& project, const BlindMatchList& matches,
                      const ItemList<PersonRecord>& data_set, int position);
