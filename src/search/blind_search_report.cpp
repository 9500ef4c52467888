/*
 * Writes the two kinds of blind-search output: a text report of a whole match list, and a report
 * of one match. For the one-match report, a small case is built that holds the pair, one pedigree
 * under the match's relationship and one under the search's scale-versus relationship. The
 * match-list report comes from CreateBlindSearchSummary, which asks for a scope and a path and
 * hands both to WriteBlindSearchReport, which writes ComposeBlindSearchReport's text.
 * ReportBlindMatch first builds the case with BuildMatchReportCase, whose per-marker values come
 * from PairLikelihoods under each form. It then asks which output is wanted and writes an LR-only
 * file, an LR table or a Simple, Moderate or Complete report.
 */
#include "search/blind_search_report.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "core/project/frequency_database.h"
#include "core/project/project_data.h"
#include "search/dvi_report_dlg.h"
#include "io/reports/lr_file.h"
#include "io/reports/lr_table.h"
#include "case/report_dlg.h"
#include "io/reports/report_file.h"
#include "io/reports/report_format.h"
#include "io/reports/report_names.h"
#include "io/reports/report_output.h"
#include "io/reports/report_sections.h"
#include "io/reports/report_writer.h"
#include "search/blind_scan.h"
#include "ui/services.h"

namespace {

// The line that opens and closes each section of the report: an asterisk followed by 70 dashes.
const std::string kRule = "*" + std::string(70, '-');

std::string Pad(const std::string& text, int width) { return PadColumns(text, width); }

// Numbers as "%g" writes them in the C locale.

const char* const kRtfFilter = "Rtf File (*.rtf)|*.rtf|Txt File (*.txt)|*.txt|All Files (*.*)|*.*||";
const char* const kTxtFilter = "Txt File (*.txt)|*.txt|All Files (*.*)|*.*||";
const char* const kCsvFilter = "csv File (*.csv)|*.csv|Txt File (*.txt)|*.txt|All Files (*.*)|*.*||";

// A copy of a data-set person for a report's own person list.
std::unique_ptr<PersonRecord> CopyForReport(const PersonRecord& person) {
    // The DNA observations are copied one by one into the copy's own list, so the report's persons
    // do not share items with the data set.
    auto copy = std::make_unique<PersonRecord>(person.name, person.sex, person.is_child, person.database,
                                               person.engine_index, person.year_of_birth);
    copy->consider_dropout = person.consider_dropout;
    const auto dna = person.CopyDnaList();
    for (const DnaObservation& obs : *dna) copy->dna.Append(std::make_unique<DnaObservation>(obs));
    return copy;
}

// The position (0-based) of the first person of that name, appending one when there is none
// and `reuse` is set; always appending otherwise.
int AddPerson(ItemList<PersonRecord>& persons, const std::string& name, int sex, bool name_only, bool reuse) {
    // With reuse, the list is searched in order and the first person whose name is equal gives the
    // position, so a structure person already added by an earlier pedigree of the same case is
    // linked again instead of duplicated.
    if (reuse) {
        int k = 0;
        for (const PersonRecord& p : persons) {
            if (p.name == name) return k;
            ++k;
        }
    }
    // A name-only person gets nothing but the name. The others get the given sex, are not a child,
    // and take 1, -1 and -1 for the remaining constructor arguments. The returned position is
    // 0-based, as the relations use it.
    persons.Append(name_only ? std::make_unique<PersonRecord>(name)
                             : std::make_unique<PersonRecord>(name, sex, false, 1, -1, -1));
    return persons.GetCount() - 1;
}

// Parent and child are 0-based positions in the case's person list. Positions 0 and 1 are always
// the matched pair, because BuildMatchReportCase appends them before any pedigree.
void Relate(PedigreeRecord& pedigree, int parent, int child, int direct = 0) {
    pedigree.relations.Append(std::make_unique<RelationRecord>(RelationRecord{parent, child, direct}));
}

// One pedigree of the structure table appended to the case, with its values per marker.
PedigreeRecord& AddMatchPedigree(MatchReportCase& c, const std::string& name, const std::vector<double>& values) {
    auto pedigree = std::make_unique<PedigreeRecord>(name);
    PedigreeRecord& p = *pedigree;
    ItemList<PersonRecord>& persons = c.persons;
    std::string lower;
    // The name is compared in lower case. A name that matches no branch, such as "Unrelated", gets
    // no relations, so the two persons stand unlinked in that pedigree.
    for (char ch : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower == "parent-child") {
        Relate(p, 0, 1);  // person 1 the parent, as the values take it
    } else if (lower == "direct-match") {
        Relate(p, 1, 0, 1);
    } else if (lower == "half-siblings") {
        // Half-siblings share one name-only parent. It is never reused, so each half-siblings
        // pedigree appends its own.
        const int parent = AddPerson(persons, "Parent", 0, true, false);
        Relate(p, parent, 0), Relate(p, parent, 1);
    } else if (lower == "siblings") {
        const int father = AddPerson(persons, "Father", 1, false, false);
        const int mother = AddPerson(persons, "Mother", 0, false, false);
        Relate(p, father, 0), Relate(p, mother, 0), Relate(p, father, 1), Relate(p, mother, 1);
    } else if (lower == "cousins") {
        // Only "Parent" is looked up for reuse here. For example, a Half-siblings match judged
        // against Cousins links the cousins' Parent to the parent the first pedigree added, while
        // Parent2 and the grandparents are always new.
        const int parent = AddPerson(persons, "Parent", 0, true, true);
        const int parent2 = AddPerson(persons, "Parent2", 0, true, false);
        const int grandfather = AddPerson(persons, "Grandfather", 1, false, false);
        const int grandmother = AddPerson(persons, "Grandmother", 0, false, false);
        Relate(p, grandmother, parent2), Relate(p, grandfather, parent2), Relate(p, grandmother, parent);
        Relate(p, grandfather, parent), Relate(p, parent, 0), Relate(p, parent2, 1);
    } else if (lower == "2nd cousins") {
        const int parent = AddPerson(persons, "Parent", 0, true, true);
        const int parent2 = AddPerson(persons, "Parent2", 0, true, true);
        const int great_grandfather = AddPerson(persons, "Great grandfather", 1, false, false);
        const int great_grandmother = AddPerson(persons, "Great grandmother", 0, false, false);
        const int grandparent1 = AddPerson(persons, "Grandparent1", 1, false, false);
        const int grandparent2 = AddPerson(persons, "Grandparent2", 1, false, false);
        Relate(p, great_grandfather, grandparent2), Relate(p, great_grandmother, grandparent2);
        Relate(p, great_grandfather, grandparent1), Relate(p, great_grandmother, grandparent1);
        Relate(p, grandparent2, parent), Relate(p, grandparent1, parent2), Relate(p, parent, 0), Relate(p, parent2, 1);
    }
    // The per-system arrays are sized from the values, which is what lets BuildMatchReportCase
    // write system_lrs at the same indices. The pedigree's log-likelihood is the log of the
    // product over markers, and each of the case's two pedigrees gets prior 0.5.
    const int systems = static_cast<int>(values.size());
    p.ResetSystemResults(systems);
    double product = 1.0;
    for (int i = 0; i < systems; ++i) {
        p.system_likelihoods[static_cast<size_t>(i)] = values[static_cast<size_t>(i)];
        product *= values[static_cast<size_t>(i)];
    }
    p.ln_likelihood = std::log(product);
    p.prior = 0.5;
    c.pedigrees.Append(std::move(pedigree));
    // GetAt takes 1-based positions here, so GetCount() names the pedigree just appended.
    return *c.pedigrees.GetAt(c.pedigrees.GetCount());
}

// Parent-Child and Direct-match become their own kinds. Every other relationship takes its IBD
// coefficients, and if RelationshipCoefficients declines, the form keeps the default kUnrelated.
PairForm FormOf(BlindRelationship relationship) {
    PairForm form;
    switch (relationship) {
        case BlindRelationship::ParentChild: form.kind = PairForm::Kind::ParentChild; break;
        case BlindRelationship::DirectMatch: form.kind = PairForm::Kind::DirectMatch; break;
        default: RelationshipCoefficients(relationship, form.k);
    }
    return form;
}

// Covers the same codes VersusCoefficients accepts (1, 4, 5, 6). The names are spelled so that
// AddMatchPedigree's lower-case branches draw the matching structure. A null result tells
// BuildMatchReportCase that the code is unknown.
const char* VersusName(int code) {
    switch (code) {
        case 1: return "Unrelated";
        case 4: return "Siblings";
        case 5: return "Cousins";
        case 6: return "2nd cousins";
        default: return nullptr;
    }
}

}  // namespace

// Scope 1 writes the header, the person list and the match list. Scope 2 adds a section grouped by
// person, and scope 3 adds the project's settings and systems instead.
std::string ComposeBlindSearchReport(const ProjectData& project, const std::string& title,
                                     const BlindMatchList& matches, const ItemList<PersonRecord>& data_set,
                                     const ItemList<FrequencyDatabase>& databases, int scope) {
    std::ostringstream out;
    // The classic locale keeps numbers written with a '.' decimal point and no digit grouping,
    // whatever the user's locale.
    out.imbue(std::locale::classic());
    std::vector<const PersonRecord*> persons;
    for (const PersonRecord& p : data_set) persons.push_back(&p);
    // The data set's names, worked out once: whole where a line holds one, cut to the columns and
    // told apart in the tables.
    const ReportNames names = ReportNames::Of(data_set, kTightNameColumns);
    // Match positions are 1-based and 0 gives an empty cell, while ReportNames indexes from 0.
    auto column = [&names](std::uint32_t position) {
        return position >= 1 ? names.Column(position - 1) : std::string();
    };
    out << kRule << '\n';
    out << "| DNA PROBABILITY COMPUTATIONS REPORT\n";
    out << "| Generated by the Blind search module of Genarium, version " << project.GetVersion() << '\n';
    out << "| Date: " << NowText();
    out << kRule << '\n';
    out << "| Project name: " << WrittenName(title) << '\n';
    if (!databases.IsEmpty()) {
        const FrequencyDatabase* active = databases.GetAt(project.active_database);
        out << "| Database: " << (active ? WrittenName(active->name) : std::string()) << '\n';
    }
    // The direct-match settings are written once, and only when at least one match is a direct
    // match.
    for (const BlindMatch& m : matches.Matches())
        if (m.Relationship() == BlindRelationship::DirectMatch) {
            const BlindSearchRecipe& recipe = matches.Recipe();
            WriteDirectMatchSettings(out, {recipe.typing_error, recipe.dropout, recipe.drop_in});
            break;
        }
    out << kRule << "\n\n\n" << kRule << '\n';
    out << "| List of persons\n" << kRule << '\n';
    WritePersonsTable(out, data_set, names);
    out << kRule << "\n\n" << kRule << '\n';
    out << "| Match list (Divided into matches)\n" << kRule << '\n';
    out << "| Person 1" << std::string(12, ' ') << "Person 2" << std::string(12, ' ') << "Relationship"
        << std::string(4, ' ') << "LR\n";
    out << "| --------" << std::string(12, ' ') << "--------" << std::string(12, ' ') << "------------"
        << std::string(4, ' ') << "--\n";
    // The widths follow the header above: "Person 1" plus 12 spaces is 20 columns, and
    // "Relationship" plus 4 spaces is 16.
    for (const BlindMatch& m : matches.Matches()) {
        out << "| " << Pad(column(m.person1), 20) << Pad(column(m.person2), 20)
            << Pad(BlindRelationshipName(m.Relationship()), 16) << Pad(LrText(m.Lr(), m.KeptLog(), 6), 19) << '\n';
    }
    out << kRule << '\n';
    // For each person every match is looked at, so this section costs persons times matches. A
    // match belongs to a person when either side's name equals that person's name.
    if (scope == 2) {
        out << '\n' << kRule << '\n' << "| Match list (Divided into persons)\n" << kRule << '\n';
        auto name = [&persons](std::uint32_t position) {
            return position >= 1 && position <= persons.size() ? persons[position - 1]->name : std::string();
        };
        std::size_t position = 0;
        for (const PersonRecord* person : persons) {
            out << "| Person: " << names.Whole(position++) << '\n' << "| \n";
            out << "| Match with" << std::string(12, ' ') << "Relationship" << std::string(4, ' ') << "LR\n";
            out << "| ----------" << std::string(12, ' ') << "------------" << std::string(4, ' ') << "--\n";
            for (const BlindMatch& m : matches.Matches()) {
                const std::string n1 = name(m.person1), n2 = name(m.person2);
                if (n1 != person->name && n2 != person->name) continue;
                // When the person is person 2 of the match, the other column shows person 1;
                // otherwise it shows person 2.
                const std::uint32_t other = person->name == n2 ? m.person1 : m.person2;
                out << "| " << Pad(column(other), 22) << Pad(BlindRelationshipName(m.Relationship()), 16)
                    << Pad(LrText(m.Lr(), m.KeptLog(), 6), 19) << '\n';
            }
            out << "| --------------------------------------\n";
        }
        out << kRule << '\n';
    }
    if (scope == 3) WriteSettingsAndSystems(project, out, nullptr, true);
    return out.str();
}

// Returns 0 when the file was written. Otherwise the failure is reported to the user and -1 is
// returned.
int WriteBlindSearchReport(const ProjectData& project, const std::string& path, const std::string& title,
                           const BlindMatchList& matches, const ItemList<PersonRecord>& data_set,
                           const ItemList<FrequencyDatabase>& databases, int scope) {
    std::string reason;
    if (WriteTextFile(path, ComposeBlindSearchReport(project, title, matches, data_set, databases, scope), &reason))
        return 0;
    TellOutputFileFailure(reason);
    return -1;
}

void CreateBlindSearchSummary(ui::Window& owner, const ProjectData& project, const BlindMatchList& matches,
                              const ItemList<PersonRecord>& data_set, const ItemList<FrequencyDatabase>& databases) {
    CDVIReportDlg options(&owner);
    const int scope = options.DoModal();
    // Only scopes 1 to 3 go on to the file dialog; a cancel or any other code ends here without
    // asking for a path.
    if (scope == CDVIReportDlg::kCancelled || scope < 1 || scope > 3) return;
    ui::FileDialog file(false, "rtf", project.GetName() + "_blind_search", 0, kRtfFilter, &owner);
    if (file.DoModal() != ui::IDOK) return;
    const std::string path = file.GetPathName();
    const int result = WriteBlindSearchReport(project, path, "Blind search", matches, data_set, databases, scope);
    FinishOutputFile(result, path, options.GetOpenReport() != 0);
}

// Returns false, leaving `out` untouched, only when the recipe's versus code has no name. The two
// persons are appended first, so the structure persons take positions from 2 on.
bool BuildMatchReportCase(const ProjectData& project, const BlindSearchRecipe& recipe, const PersonRecord& person1,
                          const PersonRecord& person2, BlindRelationship relationship, MatchReportCase& out) {
    const char* versus_name = VersusName(recipe.versus_code);
    if (versus_name == nullptr) return false;
    out.persons.Append(CopyForReport(person1));
    out.persons.Append(CopyForReport(person2));
    const PairForm form = FormOf(relationship);
    PairForm versus;
    // Its result is not needed: VersusName has already confirmed the code is 1, 4, 5 or 6.
    VersusCoefficients(recipe.versus_code, versus.k);
    const std::vector<double> first = PairLikelihoods(project, recipe, person1, person2, form);
    const std::vector<double> second = PairLikelihoods(project, recipe, person1, person2, versus);
    // The match pedigree is appended first, so it sits at position 1 where ReportBlindMatch reads
    // the LR, and the scale-versus pedigree follows as the reference.
    PedigreeRecord& match = AddMatchPedigree(out, BlindRelationshipName(relationship), first);
    PedigreeRecord& reference = AddMatchPedigree(out, versus_name, second);
    LrProduct product;
    // Each marker's LR is the ratio of the two likelihoods; for example, 0.02 under the
    // relationship against 0.01 under the versus form gives 2.
    for (size_t i = 0; i < first.size(); ++i) {
        const double r = first[i] / second[i];
        match.system_lrs[i] = r;
        product.Multiply(r);
    }
    match.lr = product.Value();
    // The log is kept only when the product left the range of a double; otherwise ln_lr is NaN.
    // With equal priors of 0.5, an LR of 3 gives posteriors of 0.75 and 0.25.
    match.ln_lr = product.InRange() ? std::nan("") : product.Log();
    if (product.InRange()) {
        match.posterior = match.lr / (1 + match.lr);
        reference.posterior = 1 / (1 + match.lr);
    } else {  // from logs: LR / (1 + LR) with LR beyond the range
        // ln_sum stands for ln(1 + LR), so the exponentials give LR/(1 + LR) and 1/(1 + LR)
        // without ever forming LR.
        const double ln_lr = product.Log(), ln_sum = LogSumExp(&ln_lr, 1, 0.0);
        match.posterior = std::exp(ln_lr - ln_sum);
        reference.posterior = std::exp(-ln_sum);
    }
    match.reference = false;
    reference.lr = 1.0;
    reference.reference = true;
    return true;
}

void ReportBlindMatch(ui::Window& owner, const ProjectData& project, const BlindMatchList& matches,
                      const ItemList<PersonRecord>& data_set, int position) {
    // The position indexes the match list from 0, while a match's person fields index the data set
    // from 1.
    if (position < 0 || position >= matches.GetCount()) return;
    const BlindMatch& m = matches.Matches()[static_cast<size_t>(position)];
    const PersonRecord* p1 = data_set.GetAt(static_cast<int>(m.person1));
    const PersonRecord* p2 = data_set.GetAt(static_cast<int>(m.person2));
    if (p1 == nullptr || p2 == nullptr) return;
    const std::string base = p1->name + "_" + p2->name;

    MatchReportCase report;
    if (!BuildMatchReportCase(project, matches.Recipe(), *p1, *p2, m.Relationship(), report)) {
        owner.MessageBox("The scale-versus relationship of the search is unknown; no report can be made.", "Error");
        return;
    }
    CReportDlg options(&owner);
    const int code = options.DoModal();
    if (code == kReportCancelled) return;
    const bool open = options.GetOpenReport() != 0;
    // Pedigree 1 is the match pedigree, and its LR goes into the LR-only file.
    const double lr = report.pedigrees.GetAt(1)->lr, ln_lr = report.pedigrees.GetAt(1)->ln_lr;

    auto ask = [&owner](const std::string& name, const char* ext, const char* filter, std::string& path) {
        ui::FileDialog file(false, ext, name, ui::file_flags::kOverwritePrompt, filter, &owner);
        if (file.DoModal() != ui::IDOK) return false;
        path = file.GetPathName();
        return true;
    };
    std::string path;
    // The codes in this range first write the LR-only file, and a failure there stops everything.
    // kReportLrFile ends after that file; the other codes in the range go on to a full report.
    if (code >= kReportLrFile && code <= kReportLrAndComplete) {
        if (!ask(base + "LR", "txt", kTxtFilter, path)) return;
        if (WriteLrOnlyFile(path, lr, ln_lr) != 0) return;
        if (code == kReportLrFile) return;
    }
    int result = -1;
    // The tab variant is saved as txt and the semicolon variant as csv; the last argument of
    // ExportLrTable is 1 for tab.
    if (code == kReportTableSemicolon || code == kReportTableTab) {
        const bool tab = code == kReportTableTab;
        if (!ask(base, tab ? "txt" : "csv", tab ? kTxtFilter : kCsvFilter, path)) return;
        result = ExportLrTable(project, report.pedigrees, path, tab ? 1 : 0);
    } else {
        if (!ask(base + "report", "rtf", kRtfFilter, path)) return;
        const int depth = code <= kReportLrAndComplete ? code - 1 : code - 4;  // 1 Simple, 2 Moderate, 3 Complete
        // A direct match was computed with the search's settings, which the report names.
        const BlindSearchRecipe& recipe = matches.Recipe();
        const ObservationErrors used{recipe.typing_error, recipe.dropout, recipe.drop_in};
        if (depth == 1)
            result = WriteSimpleReport(project, path, &report.pedigrees, report.persons, project.databases,
                                       report.relations, "", &used);
        else if (depth == 2)
            result = WriteModerateReport(project, path, "", report.pedigrees, report.persons, project.databases,
                                         report.relations, &used);
        else
            result = WriteCompleteReport(project, path, "", report.pedigrees, report.persons, project.databases,
                                         report.relations, &used);
    }
    // Given the result and the path, this finishes the output and opens the file when the dialog
    // asked for that.
    FinishOutputFile(result, path, open);
}
