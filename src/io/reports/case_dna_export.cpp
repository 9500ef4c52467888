#include "io/reports/case_dna_export.h"

#include <locale>
#include <sstream>
#include <vector>

#include "core/project/project_data.h"
#include "io/reports/report_file.h"
#include "io/reports/report_sections.h"
#include "io/reports/report_output.h"

std::string ComposeCaseProfiles(const ProjectData& project) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    const FrequencyDatabase* active = project.GetActiveDatabase();
    std::vector<const AlleleSystem*> observed;  // with their 1-based positions below
    std::vector<int> positions;
    if (active != nullptr) {
        int position = 0;
        for (const AlleleSystem& system : active->systems) {
            ++position;
            for (const PersonRecord& person : project.persons) {
                if (FirstObservation(person, position)) {
                    observed.push_back(&system);
                    positions.push_back(position);
                    break;
                }
            }
        }
    }
    out << "Sample id\tAMEL 1\tAMEL 2\t";
    for (const AlleleSystem* system : observed) out << system->name << " 1\t" << system->name << " 2\t";
    out << '\n';
    for (const PersonRecord& person : project.persons) {
        out << person.name << '\t' << (person.sex != 0 ? "X\tY\t" : "X\tX\t");
        for (std::size_t k = 0; k < observed.size(); ++k) {
            if (std::optional<DnaObservation> observation = FirstObservation(person, positions[k])) {
                out << AlleleNameText(*observed[k], observation->allele1) << '\t'
                    << AlleleNameText(*observed[k], observation->allele2) << '\t';
            } else {
                out << " \t \t";
            }
        }
        out << '\n';
    }
    return out.str();
}

int ExportCaseProfiles(const std::string& path, const ProjectData& project) {
    std::string reason;
    if (!WriteTextFile(path, ComposeCaseProfiles(project), &reason)) {
        TellOutputFileFailure(reason);
        return -1;
    }
    return 0;
}
