#include "io/reports/dna_comparison_table.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "core/project/lr_value.h"
#include "core/project/project_data.h"
#include "io/reports/report_file.h"
#include "io/reports/report_names.h"
#include "io/reports/report_sections.h"
#include "io/reports/report_output.h"

namespace {

enum class Mode { Result, SinglePerson, Plain };

}  // namespace

std::string ComposeCompareTable(const ProjectData& project, bool result,
                                const ItemList<PersonRecord>& persons, const PedigreeRecord* record,
                                const std::vector<double>& values, double total_ln) {
    std::vector<const PersonRecord*> listed;
    for (const PersonRecord& person : persons) listed.push_back(&person);
    return ComposeCompareTable(project, result, listed, record, values, total_ln);
}

std::string ComposeCompareTable(const ProjectData& project, bool result,
                                const std::vector<const PersonRecord*>& persons,
                                const PedigreeRecord* record, const std::vector<double>& values,
                                double total_ln) {
    const Mode mode = result ? Mode::Result
                             : (persons.size() == 1 ? Mode::SinglePerson : Mode::Plain);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(project.decimals);
    out << "System\t";
    if (mode == Mode::Result) out << "LR\t";
    if (mode == Mode::SinglePerson) out << "1/RMP\t";
    // Names as the windows show them, whole: a tab or line break in a name must not make a column or
    // a row of its own; a spreadsheet reads the header's columns.
    std::vector<std::string> person_names;
    for (const PersonRecord* person : persons) person_names.push_back(person->name);
    for (const std::string& name : WrittenNameList(person_names)) out << TableField(name, '\t') << '\t';
    out << '\n';

    const FrequencyDatabase* active = project.GetActiveDatabase();
    if (active != nullptr) {
        const std::vector<std::string> system_names = WrittenNameList(NamesOf(active->systems));
        std::size_t j = 0;
        for (const AlleleSystem& system : active->systems) {
            out << TableField(system_names[j], '\t') << '\t';
            const std::vector<std::string> allele_names = WrittenAlleleNames(system);
            if (mode == Mode::Result) {
                if (record != nullptr && j < record->system_lrs.size()) out << record->system_lrs[j];
                out << '\t';
            } else if (mode == Mode::SinglePerson) {
                if (j < values.size()) out << values[j];
                out << '\t';
            }
            for (const PersonRecord* person : persons) {
                if (std::optional<DnaObservation> observation =
                        FirstObservation(*person, static_cast<int>(j) + 1)) {
                    out << TableField(WrittenAlleleText(allele_names, observation->allele1) + ", " +
                                          WrittenAlleleText(allele_names, observation->allele2),
                                      '\t');
                }
                out << '\t';
            }
            out << '\n';
            ++j;
        }
    }
    if (mode != Mode::Plain) {
        out << (mode == Mode::Result ? "Total LR: " : "Total 1/RMP: ");
        if (!values.empty()) {
            const double total = values.back();
            if (std::isfinite(total_ln) && (std::isinf(total) || total == 0.0))
                out << LrText(std::numeric_limits<double>::infinity(), total_ln, project.decimals);
            else
                out << total;
        }
        out << '\n';
    }
    return out.str();
}

int SaveCompareTable(const ProjectData& project, const std::string& path, bool result,
                     const ItemList<PersonRecord>& persons, const PedigreeRecord* record,
                     const std::vector<double>& values, double total_ln) {
    std::vector<const PersonRecord*> listed;
    for (const PersonRecord& person : persons) listed.push_back(&person);
    return SaveCompareTable(project, path, result, listed, record, values, total_ln);
}

int SaveCompareTable(const ProjectData& project, const std::string& path, bool result,
                     const std::vector<const PersonRecord*>& persons, const PedigreeRecord* record,
                     const std::vector<double>& values, double total_ln) {
    std::string reason;
    if (!WriteTextFile(path, ComposeCompareTable(project, result, persons, record, values, total_ln), &reason)) {
        TellOutputFileFailure(reason);
        return -1;
    }
    return 0;
}
