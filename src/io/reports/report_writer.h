#pragma once
// The three case reports: Simple (one table row per pedigree), Moderate (a detailed block per
// pedigree) and Complete (Moderate followed by the settings, the allele systems and the observed
// genotypes). Plain text in fixed-width columns inside a frame of rule lines, also when saved
// under an ".rtf" name.
//
// The case passes its pedigrees, its persons, the project's database list, the known relations and
// the project name; the other tools pass their own lists.

#include <string>

#include "core/project/item_list.h"

class ProjectData;
struct ObservationErrors;
struct FrequencyDatabase;
struct PedigreeRecord;
struct PersonRecord;
struct RelationRecord;

// Results of the writers: 0 after the whole report was written; -1 when the file could not be
// opened or written: the writer has told the user ("Could not open output file"), a partly
// written file is removed, and the caller must not open the path (FinishOutputFile).
inline constexpr int kReportWritten = 0;
inline constexpr int kReportFailed = -1;

// A report whose pedigrees hold a direct (identity) relation names the direct-match settings its
// LRs were computed with: `direct_match` when given (a search's own), else the project's.
//
// pedigrees may be null: the pedigree section then has its headings only.
int WriteSimpleReport(const ProjectData& project, const std::string& path,
                      const ItemList<PedigreeRecord>* pedigrees, const ItemList<PersonRecord>& persons,
                      const ItemList<FrequencyDatabase>& databases,
                      const ItemList<RelationRecord>& relations, const std::string& project_name,
                      const ObservationErrors* direct_match = nullptr);

int WriteModerateReport(const ProjectData& project, const std::string& path,
                        const std::string& project_name, const ItemList<PedigreeRecord>& pedigrees,
                        const ItemList<PersonRecord>& persons,
                        const ItemList<FrequencyDatabase>& databases,
                        const ItemList<RelationRecord>& relations,
                        const ObservationErrors* direct_match = nullptr);

// An empty project name is replaced by the project's file path.
int WriteCompleteReport(const ProjectData& project, const std::string& path,
                        const std::string& project_name, const ItemList<PedigreeRecord>& pedigrees,
                        const ItemList<PersonRecord>& persons,
                        const ItemList<FrequencyDatabase>& databases,
                        const ItemList<RelationRecord>& relations,
                        const ObservationErrors* direct_match = nullptr);

// The texts the writers put into the file.
std::string ComposeSimpleReport(const ProjectData& project, const ItemList<PedigreeRecord>* pedigrees,
                                const ItemList<PersonRecord>& persons,
                                const ItemList<FrequencyDatabase>& databases,
                                const ItemList<RelationRecord>& relations,
                                const std::string& project_name,
                                const ObservationErrors* direct_match = nullptr);
std::string ComposeModerateReport(const ProjectData& project, const std::string& project_name,
                                  const ItemList<PedigreeRecord>& pedigrees,
                                  const ItemList<PersonRecord>& persons,
                                  const ItemList<FrequencyDatabase>& databases,
                                  const ItemList<RelationRecord>& relations,
                                  const ObservationErrors* direct_match = nullptr);
std::string ComposeCompleteReport(const ProjectData& project, const std::string& project_name,
                                  const ItemList<PedigreeRecord>& pedigrees,
                                  const ItemList<PersonRecord>& persons,
                                  const ItemList<FrequencyDatabase>& databases,
                                  const ItemList<RelationRecord>& relations,
                                  const ObservationErrors* direct_match = nullptr);
