#include "search/familial_report.h"

#include <locale>
#include <sstream>

#include "core/project/allele_system.h"
#include "core/project/frequency_database.h"
#include "core/project/message_name.h"
#include "core/project/mutation_model.h"
#include "core/project/project_data.h"
#include "io/reports/report_file.h"
#include "io/reports/report_format.h"
#include "io/reports/report_names.h"
#include "io/reports/report_output.h"
#include "io/reports/report_sections.h"

namespace {

const std::string kRule = "*" + std::string(70, '-');
const std::string kSystemRule = "*" + std::string(69, '-') + "*";

// Numbers as "%g" writes them in the C locale.
std::string General(double value) { return FormatG(value, 6); }

const char* VersusLabel(int code) {
    switch (code) {
        case 1: return "Unrelated";
        case 4: return "Siblings";
        case 5: return "Cousins";
        case 6: return "Second cousins";
        default: return nullptr;
    }
}

// One person's typings of system s: "| name: " and, per typing, the alleles (written names, by
// 1-based position; "-" for allele 0 or one the system lacks).
void WriteObservationLine(std::ostream& out, const PersonRecord& person, const std::string& name,
                          const std::vector<std::string>& allele_names, int s) {
    out << "| " << name << ": ";
    const auto dna = person.CopyDnaList();
    for (const DnaObservation& obs : *dna) {
        if (obs.system != s) continue;
        out << ObservationPad(name);
        if (obs.alleles.size() <= 2) {
            out << WrittenAlleleText(allele_names, obs.allele1) << ", " << WrittenAlleleText(allele_names, obs.allele2);
        } else {
            for (size_t k = 0; k < obs.alleles.size(); ++k)
                out << (k ? ", " : "") << WrittenAlleleText(allele_names, obs.alleles[k]);
        }
    }
    out << '\n';
}

void WriteSystems(std::ostream& out, const ProjectData& project, const ItemList<PersonRecord>& database,
                  const ReportNames& database_names, const ItemList<PersonRecord>& profiles,
                  const ReportNames& profile_names, int scope) {
    out << '\n' << kRule << "\n| List of allele systems\n" << kRule << '\n';
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    const std::vector<std::string> system_names =
        systems != nullptr ? WrittenNameList(NamesOf(*systems)) : std::vector<std::string>();
    int s = 0;
    if (systems)
        for (const AlleleSystem& system : *systems) {
            ++s;
            out << kSystemRule << '\n';
            out << "| Name: " << system_names[static_cast<std::size_t>(s - 1)] << '\n';
            out << "| Female mutation model: " << MutationModelName(system.female_model) << '\n';
            out << "| Female mutation rate: " << General(system.female_rate) << '\n';
            out << "| Female mutation range: " << General(system.female_range) << '\n';
            out << "| Male mutation model: " << MutationModelName(system.male_model) << '\n';
            out << "| Male mutation rate: " << General(system.male_rate) << '\n';
            out << "| Male mutation range: " << General(system.male_range) << '\n';
            out << "| Silent allele frequency: " << General(system.silent_frequency) << '\n';
            out << "|\n";
            out << "| Name " << PadSpaces(7) << "Frequency\n";
            out << "| ---- " << PadSpaces(7) << "---------\n";
            const std::vector<std::string> allele_names = WrittenAlleleNames(system);
            std::size_t k = 0;
            for (const AlleleRecord& allele : system.alleles)
                out << "| " << PadColumns(allele_names[k++], 12) << General(allele.frequency) << '\n';
            out << "|\n";
            if (scope == 3) {
                out << "| Observations for this system\n| Profiles/traces\n| ---------------\n";
                std::size_t position = 0;
                for (const PersonRecord& p : profiles)
                    WriteObservationLine(out, p, profile_names.Whole(position++), allele_names, s);
                out << "| Database\n| --------\n";
                position = 0;
                for (const PersonRecord& p : database)
                    WriteObservationLine(out, p, database_names.Whole(position++), allele_names, s);
            }
        }
    out << kSystemRule;
}

}  // namespace

std::string FamilialMatchNames::Profile(std::uint32_t position) const {
    return position >= 1 && position <= profiles.size() ? profiles[position - 1] : std::string();
}

std::string FamilialMatchNames::Candidate(std::uint32_t position) const {
    return position >= 1 && position <= candidates.size() ? candidates[position - 1] : std::string();
}

FamilialMatchNames MatchNames(const ItemList<PersonRecord>& profiles, const ItemList<PersonRecord>& database) {
    FamilialMatchNames names;
    for (const PersonRecord& p : profiles) names.profiles.push_back(p.name + (p.IsMixture() ? " (mixture)" : ""));
    for (const PersonRecord& p : database) names.candidates.push_back(p.name + (p.IsMixture() ? " (mixture)" : ""));
    return names;
}

FamilialMatchNames ShownMatchNames(const ItemList<PersonRecord>& profiles, const ItemList<PersonRecord>& database) {
    FamilialMatchNames names;
    auto shown = [](const ItemList<PersonRecord>& persons, std::vector<std::string>& out) {
        out = ShownNames(persons);
        std::size_t k = 0;
        for (const PersonRecord& p : persons) out[k++] += p.IsMixture() ? " (mixture)" : "";
    };
    shown(profiles, names.profiles);
    shown(database, names.candidates);
    return names;
}

std::string ComposeFamilialSearchReport(const ProjectData& project, const FamilialMatchList& matches,
                                        const FamilialSearchSettings& settings, const ItemList<PersonRecord>& database,
                                        const ItemList<PersonRecord>& profiles, int scope,
                                        const std::string& date_line) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << kRule << '\n';
    out << "| DNA PROBABILITY COMPUTATIONS REPORT\n";
    out << "| Generated by the Familial searching module of Genarium, version 3.0\n";
    out << "| Date: " << date_line;
    out << kRule << '\n';
    out << "| Project name: " << WrittenName(project.GetName()) << '\n';
    if (!project.databases.IsEmpty()) {
        const FrequencyDatabase* db = project.databases.GetAt(project.active_database);
        out << "| Frequency database: " << (db ? WrittenName(db->name) : std::string()) << '\n';
    }
    out << kRule << "\n\n";

    out << '\n' << kRule << "\n| Search setting\n" << kRule << '\n';
    out << "| Relationships: ";
    for (size_t i = 0; i < settings.relationship_names.size(); ++i)
        out << (i ? ", " : "") << WrittenName(settings.relationship_names[i]);
    out << '\n';
    out << "| Scale against: ";
    if (const char* label = VersusLabel(settings.versus_code)) out << label << '\n';
    out << "| Theta (Fst): " << General(settings.theta) << '\n';
    out << "| LR threshold: " << General(settings.threshold) << '\n';
    out << "| Dropout/Dropin/Error probabilities\n";
    for (const FamilialMatch& m : matches.Matches())
        if (m.Relationship() == FamilialRelationship::DirectMatch) {
            WriteDirectMatchSettings(out, {settings.typing_error, settings.dropout, settings.drop_in});
            break;
        }
    out << kRule << '\n';

    out << '\n' << kRule << "\n| Database (Size = " << database.GetCount() << ")\n" << kRule << '\n';
    // Each list's names worked out once: whole where a line holds one, cut to the columns and told
    // apart in the tables.
    const ReportNames database_names = scope == 3 ? ReportNames::Of(database) : ReportNames();
    const ReportNames profile_names = ReportNames::Of(profiles);
    if (scope == 3)
        WritePersonsTable(out, database, database_names);
    else
        out << "| Choose another extent to display the database\n";
    out << kRule << '\n';

    out << '\n' << kRule << "\n| Profiles (Size = " << profiles.GetCount() << ")\n" << kRule << '\n';
    WritePersonsTable(out, profiles, profile_names);
    out << kRule << '\n';

    out << '\n' << kRule << "\n| List of matches (Number of matches: " << matches.GetCount() << ")\n" << kRule << '\n';
    out << "| Profile/trace" << PadSpaces(10) << "Database hit" << PadSpaces(4) << "Relationship" << PadSpaces(4)
        << "LR\n";
    out << "| -------------" << PadSpaces(10) << "------------" << PadSpaces(4) << "------------" << PadSpaces(4)
        << "--\n";
    // The names as the match list shows them (a mixture marked), each column's list told apart.
    const FamilialMatchNames names = MatchNames(profiles, database);
    const std::vector<std::string> profile_column = ColumnNameList(names.profiles, kTightNameColumns);
    const std::vector<std::string> candidate_column = ColumnNameList(names.candidates, kTightNameColumns);
    auto at = [](const std::vector<std::string>& column, std::uint32_t position) {
        return position >= 1 && position <= column.size() ? column[position - 1] : std::string();
    };
    for (const FamilialMatch& m : matches.Matches()) {
        const std::string relationship = FamilialRelationshipName(m.Relationship());
        const std::string lr = LrText(m.Lr(), m.KeptLog(), 6);
        out << "| " << PadColumns(at(profile_column, m.profile), 20)
            << PadColumns(at(candidate_column, m.candidate), 20) << PadColumns(relationship, 16) << PadColumns(lr, 19)
            << '\n';
    }
    out << kRule << '\n';
    if (scope >= 2) WriteSystems(out, project, database, database_names, profiles, profile_names, scope);
    return out.str();
}

int WriteFamilialSearchReport(const std::string& path, const ProjectData& project, const FamilialMatchList& matches,
                              const FamilialSearchSettings& settings, const ItemList<PersonRecord>& database,
                              const ItemList<PersonRecord>& profiles, int scope) {
    const std::string text = ComposeFamilialSearchReport(project, matches, settings, database, profiles, scope,
                                                         NowText());
    std::string reason;
    if (WriteTextFile(path, text, &reason)) return 0;
    TellOutputFileFailure(reason);
    return -1;
}

std::string ComposeFamilialSearchList(const FamilialMatchList& matches, const ItemList<PersonRecord>& database,
                                      const ItemList<PersonRecord>& profiles) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "Profile/Trace\tCandidate (Hit)\tIndex\tGender\tRelationship\tLR\tExclusions\tOverlapping markers\n";
    // Names as the windows show them, whole: a tab or line break in a name must not make a column or
    // a row of its own.
    FamilialMatchNames names = MatchNames(profiles, database);
    names.profiles = WrittenNameList(names.profiles);
    names.candidates = WrittenNameList(names.candidates);
    for (const FamilialMatch& m : matches.Matches()) {
        const FamilialRelationship r = m.Relationship();
        out << TableField(names.Profile(m.profile), '\t') << '\t' << TableField(names.Candidate(m.candidate), '\t')
            << '\t' << m.candidate << '\t'
            << (m.gender == 2 ? "Female" : "Male") << '\t' << FamilialRelationshipName(r) << '\t'
            << LrText(m.Lr(), m.KeptLog(), 6) << '\t';  // as the stream writes a double
        if (r == FamilialRelationship::ParentChild || r == FamilialRelationship::DirectMatch)
            out << m.excluding << '\t';
        else
            out << "N/A\t";
        out << m.overlapping << '\n';
    }
    return out.str();
}
