#pragma once
// Sections shared by every report of the program: the frame of rule lines, the banner, the tables
// of persons and relations, the detailed block per pedigree and the settings with the allele
// systems. The case reports use them, and so do the reports of blind search, familial searching,
// DVI and simulation with their own lists and switches.
//
// Numbers that these sections write without a format of their own take the stream's default
// notation and precision, which the calling report sets; a report stream should carry the classic
// locale (imbue(std::locale::classic())) so that no locale turns a decimal point into a comma.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/project/dna_observation.h"
#include "core/project/item_list.h"
#include "core/project/pairwise_model.h"

class ProjectData;
class ReportNames;
struct AlleleSystem;
struct FrequencyDatabase;
struct PedigreeRecord;
struct PersonRecord;
struct RelationRecord;

// "*", 69 hyphens and "*".
extern const char* const kRuleLine;

// The rule line and a line break.
void WriteRuleLine(std::ostream& out);
// The rule line and two line breaks (an empty line after it).
void WriteRuleLineBlank(std::ostream& out);
// The rule line alone, as the last line of a report.
void WriteBareRuleLine(std::ostream& out);

// The frame's head: title, version, date, project name and, when the project has a database, its
// active database (with the theta line when asked for), then the direct-match settings when
// given, closed by a rule line and an empty line.
void WriteReportBanner(std::ostream& out, const ProjectData& project, const std::string& project_name,
                       const ItemList<FrequencyDatabase>& databases, bool with_theta,
                       const ObservationErrors* direct_match = nullptr);

// The one line that every report holding a direct-match LR gives the settings it was computed
// with ("| Direct/Identity matches: typing error = 0.001, dropout probability = 0.1, dropin
// parameter = 0.01"): no project file keeps them.
void WriteDirectMatchSettings(std::ostream& out, const ObservationErrors& errors);
// The project's typing error, dropout and drop-in (File > Advanced).
ObservationErrors ProjectDirectMatchSettings(const ProjectData& project);
// Whether a pedigree of the list holds a direct (identity) relation, whose LR then holds a
// direct-match factor.
bool HoldsDirectRelation(const ItemList<PedigreeRecord>& pedigrees);

// Name, gender, year of birth with the is-child mark, and the consider-dropout flag of each person.
// Names are cut to the report's name column and told apart (report_names.h); a report that names
// the list's persons in other tables too works their names out once and passes them.
void WritePersonsTable(std::ostream& out, const ItemList<PersonRecord>& persons);
void WritePersonsTable(std::ostream& out, const ItemList<PersonRecord>& persons, const ReportNames& names);

// One line per parent-child relation, or "| No relations". Person indices are 0-based (1-based
// when one_based is set); positions past the named persons are the pedigree's extra females, then
// its extra males; -1 is the missing person. A person named like one of these entries ("Missing
// person", "Extra male 1") is followed by " (member)" in a family's table (one_based), else by
// " (person)".
void WriteRelationsTable(std::ostream& out, int extra_female_count,
                         const ItemList<RelationRecord>& relations,
                         const ItemList<PersonRecord>& persons, bool one_based);
void WriteRelationsTable(std::ostream& out, int extra_female_count, const ItemList<RelationRecord>& relations,
                         const ItemList<PersonRecord>& persons, const ReportNames& names, bool one_based);

// The text WriteRelationsTable gives one person index.
std::string RelationPersonText(int index, int extra_female_count,
                               const ItemList<PersonRecord>& persons, bool one_based);
std::string RelationPersonText(int index, int extra_female_count, const ItemList<PersonRecord>& persons,
                               const ReportNames& names, bool one_based);

// One block per pedigree: the report's fixed relations (those it was given, never the open case's:
// a match report's persons are not the case's), the pedigree's relations, prior, posterior, ln
// likelihood, and per allele system of the active database its likelihood and, for every pedigree
// but the reference, the LR against it.
void WritePedigreeDetails(std::ostream& out, const ProjectData& project,
                          const ItemList<PedigreeRecord>& pedigrees,
                          const ItemList<PersonRecord>& persons,
                          const ItemList<FrequencyDatabase>& databases,
                          const ItemList<RelationRecord>& fixed_relations);

// General settings and every allele system of the active database with its mutation settings,
// alleles and (unless brief) the observations of the given persons, or of the case persons when
// none or an empty list is given. Ends with a bare rule line.
std::ostream& WriteSettingsAndSystems(const ProjectData& project, std::ostream& out,
                                      const ItemList<PersonRecord>* persons, bool brief);

// The likelihood of the pedigree at system_index (0-based); -1.0 (not computed) for an index its
// vector does not reach, rather than a read past its end.
double SystemLikelihood(const PedigreeRecord& pedigree, int system_index);

// The name of the allele at a 1-based position of the system's list, or the no-allele text for 0
// or a position the list does not hold.
std::string AlleleNameText(const AlleleSystem& system, int position);

// The allele names of a system as reports and tables write them (WrittenNameList), in list order.
std::vector<std::string> WrittenAlleleNames(const AlleleSystem& system);
// The written name at a 1-based position of such a list, or the no-allele text for 0 or a position
// the list does not hold.
std::string WrittenAlleleText(const std::vector<std::string>& allele_names, int position);

// The rows of a system's allele table: "| ", the written name padded to 12 columns, the frequency as
// the stream writes it.
void WriteAlleleRows(std::ostream& out, const AlleleSystem& system, const std::vector<std::string>& allele_names);

// The blanks between "| name: " and the alleles of an observation line: up to 15 columns for the
// written name.
std::string ObservationPad(const std::string& written_name);

// A copy of the person's first observation of the given system position (1-based), if any; also
// for a person whose typings are packed.
std::optional<DnaObservation> FirstObservation(const PersonRecord& person, int system_position);
