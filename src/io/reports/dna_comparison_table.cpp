#include "io/reports/dna_comparison_table.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "core/project/lr_value.h"
#include "core/project/project_data.h"
#include "io/reports/report_file.h"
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
    for (const PersonRecord* person : persons) out << person->name << '\t';
    out << '\n';

    const FrequencyDatabase* active = project.GetActiveDatabase();
    if (active != nullptr) {
        std::size_t j = 0;
        for (const AlleleSystem& system : active->systems) {
            out << system.name << '\t';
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
                    out << AlleleNameText(system, observation->allele1) << ", "
                        << AlleleNameText(system, observation->allele2);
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
