#pragma once
// The familial-searching summary report ("Save summary") and the tab-separated match list
// ("Export list") of the search page.
//
// The report prints the settings kept with the matches (those the search ran with), not the
// project's settings of the moment, which may have changed since. Files are composed in memory
// and written whole or not at all; a failure is reported to the user.

#include <string>

#include "core/project/familial_match_list.h"
#include "core/project/item_list.h"

class ProjectData;
struct PersonRecord;

// The names a match shows: the profile's and the candidate's, each followed by " (mixture)" for a
// mixture; empty for a position the list does not hold.
struct FamilialMatchNames {
    std::vector<std::string> profiles;
    std::vector<std::string> candidates;
    std::string Profile(std::uint32_t position) const;
    std::string Candidate(std::uint32_t position) const;
};
FamilialMatchNames MatchNames(const ItemList<PersonRecord>& profiles, const ItemList<PersonRecord>& database);
// The same as the match list on screen shows them: each name as its list shows it (ShownNames).
FamilialMatchNames ShownMatchNames(const ItemList<PersonRecord>& profiles, const ItemList<PersonRecord>& database);

// The report text; scope 1 Simple, 2 Moderate (adds the allele systems), 3 Complete (adds the
// database persons and every person's typing of each system). date_line: the "| Date: " text with
// its line end (NowText()).
std::string ComposeFamilialSearchReport(const ProjectData& project, const FamilialMatchList& matches,
                                        const FamilialSearchSettings& settings, const ItemList<PersonRecord>& database,
                                        const ItemList<PersonRecord>& profiles, int scope,
                                        const std::string& date_line);
// Writes it at the path; 0, or -1 after telling the user.
int WriteFamilialSearchReport(const std::string& path, const ProjectData& project, const FamilialMatchList& matches,
                              const FamilialSearchSettings& settings, const ItemList<PersonRecord>& database,
                              const ItemList<PersonRecord>& profiles, int scope);

// The export: a header line, then one line per match in list order.
std::string ComposeFamilialSearchList(const FamilialMatchList& matches, const ItemList<PersonRecord>& database,
                                      const ItemList<PersonRecord>& profiles);
