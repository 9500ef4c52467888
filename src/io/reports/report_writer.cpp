/*
 * Composes the Simple, Moderate and Complete case reports as text in a string stream set to the
 * classic locale, then writes each one whole through Save. Moderate and Complete share
 * ComposeDetailedReport, which differs only in the Complete report's extra "|" line and closing
 * settings section; Simple adds its own pedigree table instead of the per-pedigree details. The
 * banner names direct-match settings only when a pedigree holds a direct relation, preferring
 * settings the caller passes over the project's. Every Write function composes first and writes
 * after, so a failed write shows a message and returns kReportFailed without touching the old
 * file.
 */
#include "io/reports/report_writer.h"

#include <locale>
#include <optional>
#include <sstream>

#include "core/project/pedigree_record.h"
#include "core/project/pedigree_results.h"
#include "core/project/person_record.h"
#include "core/project/project_data.h"
#include "io/reports/report_file.h"
#include "io/reports/report_format.h"
#include "io/reports/report_names.h"
#include "io/reports/report_output.h"
#include "io/reports/report_sections.h"

namespace {

// Counts bytes rather than shown columns, so Padded suits number texts; names go through
// PadColumns instead.
int Length(const std::string& text) { return static_cast<int>(text.size()); }

// FormatF(0.5, 4) gives "0.5000", six bytes, padded to 9 with three blanks; a text of 9 bytes or
// more still gets one blank from PadSpaces.
std::string Padded(const std::string& text, int width) { return text + PadSpaces(width - Length(text)); }

// Persons and fixed relations, common to the three depths; the Complete report has an extra "|".
void WritePersonsAndRelations(std::ostream& out, const ItemList<PersonRecord>& persons,
                              const ItemList<RelationRecord>& relations, bool complete) {
    WriteRuleLine(out);
    out << "| List of involved persons\n";
    WriteRuleLine(out);
    // Worked out once and shared by both tables, so a person is written alike in the persons table
    // and in the relations.
    const ReportNames names = ReportNames::Of(persons);
    WritePersonsTable(out, persons, names);
    WriteRuleLineBlank(out);
    WriteRuleLine(out);
    out << "| List of fixed relations\n";
    WriteRuleLine(out);
    // Only the Complete report has this extra line.
    if (complete) out << "|\n";
    // With 0 extra females and 0-based indices, any index past the named persons is written as an
    // extra male and -1 as the missing person.
    WriteRelationsTable(out, 0, relations, persons, names, false);
    WriteRuleLineBlank(out);
}

void WriteSimplePedigreeTable(std::ostream& out, const ItemList<PedigreeRecord>* pedigrees, int systems_used) {
    WriteRuleLine(out);
    out << "| List of pedigrees\n";
    WriteRuleLine(out);
    // Without a pedigree list the section holds only its heading between rule lines.
    if (pedigrees != nullptr) {
        out << "| Name" << std::string(16, ' ') << "Prior" << std::string(4, ' ') << "Posterior"
            << std::string(4, ' ') << "LR" << std::string(12, ' ') << "Systems used\n";
        out << "| ----" << std::string(16, ' ') << "-----" << std::string(4, ' ') << "---------"
            << std::string(4, ' ') << "--" << std::string(12, ' ') << "------------\n";
        // Names are cut to 19 columns but padded to 20, so at least one blank always parts a name
        // from its prior; a 25-column name shows 19 columns and a blank.
        const std::vector<std::string> names = ColumnNameList(NamesOf(*pedigrees), kTightNameColumns);
        std::size_t position = 0;
        for (const PedigreeRecord& pedigree : *pedigrees) {
            out << "| " << PadColumns(names[position++], static_cast<int>(kReportNameColumns));
            // Four decimals padded to 9 columns, the width of "Prior" and the four blanks after it
            // in the heading.
            out << Padded(FormatF(pedigree.prior, 4), 9);
            out << Padded(SimplePosteriorText(pedigree.posterior), 13);
            out << Padded(LrText(pedigree.lr, pedigree.ln_lr, 6), 19);
            // The same count on every row, taken once by the caller.
            out << systems_used;
            // Each pedigree row is closed by its own line of 69 hyphens.
            out << "\n| " << std::string(69, '-') << '\n';
        }
    }
    WriteRuleLine(out);
}

// The settings the report names: those of its direct-match LRs, when its pedigrees hold one.
std::optional<ObservationErrors> DirectMatchSettings(const ProjectData& project,
                                                    const ItemList<PedigreeRecord>* pedigrees,
                                                    const ObservationErrors* given) {
    // No value leaves the banner without a direct-match line.
    if (pedigrees == nullptr || !HoldsDirectRelation(*pedigrees)) return std::nullopt;
    // Settings the caller passes win over the project's, so a report keeps the settings its LRs
    // were computed with.
    return given != nullptr ? *given : ProjectDirectMatchSettings(project);
}

// The Moderate report, or with complete set the Complete one: the Moderate content with a "|"
// line above the fixed relations, then the settings and every allele system with the observations.
std::string ComposeDetailedReport(const ProjectData& project, const std::string& project_name,
                                  const ItemList<PedigreeRecord>& pedigrees,
                                  const ItemList<PersonRecord>& persons,
                                  const ItemList<FrequencyDatabase>& databases,
                                  const ItemList<RelationRecord>& relations, bool complete,
                                  const ObservationErrors* direct_match) {
    std::ostringstream out;
    out.imbue(std::locale::classic());  // never a decimal comma, whatever the program's locale
    // The sections write numbers without a format of their own at this precision, the project's
    // decimals.
    out.precision(project.decimals);
    const std::optional<ObservationErrors> direct = DirectMatchSettings(project, &pedigrees, direct_match);
    // The detailed reports ask for the theta line; the Simple report does not.
    WriteReportBanner(out, project, project_name, databases, true, direct ? &*direct : nullptr);
    WritePersonsAndRelations(out, persons, relations, complete);
    // The case relations given here are the fixed relations of every pedigree block, not those of
    // the open case.
    WritePedigreeDetails(out, project, pedigrees, persons, databases, relations);
    // Both depths end with one bare rule line: the Complete one through WriteSettingsAndSystems,
    // the Moderate one here.
    if (complete) {
        WriteRuleLineBlank(out);
        WriteSettingsAndSystems(project, out, &persons, false);
    } else {
        WriteBareRuleLine(out);
    }
    return out.str();
}

// The reason is filled only on failure; the message is shown here, so callers show nothing more.
int Save(const std::string& path, const std::string& text) {
    std::string reason;
    if (WriteTextFile(path, text, &reason)) return kReportWritten;
    TellOutputFileFailure(reason);
    return kReportFailed;
}

}  // namespace

std::string ComposeSimpleReport(const ProjectData& project, const ItemList<PedigreeRecord>* pedigrees,
                                const ItemList<PersonRecord>& persons,
                                const ItemList<FrequencyDatabase>& databases,
                                const ItemList<RelationRecord>& relations,
                                const std::string& project_name,
                                const ObservationErrors* direct_match) {
    std::ostringstream out;
    out.imbue(std::locale::classic());  // never a decimal comma, whatever the program's locale
    const std::optional<ObservationErrors> direct = DirectMatchSettings(project, pedigrees, direct_match);
    // No theta line in the Simple report's banner.
    WriteReportBanner(out, project, project_name, databases, false, direct ? &*direct : nullptr);
    WritePersonsAndRelations(out, persons, relations, false);
    // The case calculation uses the same systems for every pedigree: those counted here.
    WriteSimplePedigreeTable(out, pedigrees, CountCalculatedSystems(CalculatedSystems(project, persons)));
    return out.str();
}

std::string ComposeModerateReport(const ProjectData& project, const std::string& project_name,
                                  const ItemList<PedigreeRecord>& pedigrees,
                                  const ItemList<PersonRecord>& persons,
                                  const ItemList<FrequencyDatabase>& databases,
                                  const ItemList<RelationRecord>& relations,
                                  const ObservationErrors* direct_match) {
    return ComposeDetailedReport(project, project_name, pedigrees, persons, databases, relations, false, direct_match);
}

std::string ComposeCompleteReport(const ProjectData& project, const std::string& project_name,
                                  const ItemList<PedigreeRecord>& pedigrees,
                                  const ItemList<PersonRecord>& persons,
                                  const ItemList<FrequencyDatabase>& databases,
                                  const ItemList<RelationRecord>& relations,
                                  const ObservationErrors* direct_match) {
    // Only the Complete report falls back to the project's file path when no project name is
    // given.
    const std::string& name = project_name.empty() ? project.GetFilePath() : project_name;
    return ComposeDetailedReport(project, name, pedigrees, persons, databases, relations, true, direct_match);
}

int WriteSimpleReport(const ProjectData& project, const std::string& path,
                      const ItemList<PedigreeRecord>* pedigrees, const ItemList<PersonRecord>& persons,
                      const ItemList<FrequencyDatabase>& databases,
                      const ItemList<RelationRecord>& relations, const std::string& project_name,
                      const ObservationErrors* direct_match) {
    // The report is composed whole before Save runs, so nothing partial ever reaches the file.
    return Save(path,
                ComposeSimpleReport(project, pedigrees, persons, databases, relations, project_name, direct_match));
}

int WriteModerateReport(const ProjectData& project, const std::string& path,
                        const std::string& project_name, const ItemList<PedigreeRecord>& pedigrees,
                        const ItemList<PersonRecord>& persons,
                        const ItemList<FrequencyDatabase>& databases,
                        const ItemList<RelationRecord>& relations,
                        const ObservationErrors* direct_match) {
    return Save(path,
                ComposeModerateReport(project, project_name, pedigrees, persons, databases, relations, direct_match));
}

int WriteCompleteReport(const ProjectData& project, const std::string& path,
                        const std::string& project_name, const ItemList<PedigreeRecord>& pedigrees,
                        const ItemList<PersonRecord>& persons,
                        const ItemList<FrequencyDatabase>& databases,
                        const ItemList<RelationRecord>& relations,
                        const ObservationErrors* direct_match) {
    return Save(path,
                ComposeCompleteReport(project, project_name, pedigrees, persons, databases, relations, direct_match));
}
