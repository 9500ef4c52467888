#include "dvi/older_dvi_summary.h"

#include "core/project/message_name.h"
#include "core/project/project_data.h"

std::string DnaSummary(const ProjectData& project, const PersonRecord& person, MissingAlleleText style) {
    if (person.dna.IsEmpty()) return "None";
    const bool zero_style = style == MissingAlleleText::Zero;
    int database_position = person.database;
    if (database_position == 0) database_position = zero_style ? 1 : project.active_database;
    const FrequencyDatabase* database = project.databases.GetAt(database_position);
    const int missing = zero_style ? 0 : -1;
    const char* missing_text = zero_style ? "0" : "N/A";

    std::string text;
    for (const DnaObservation& o : person.dna) {
        const AlleleSystem* system = database ? database->systems.GetAt(o.system) : nullptr;
        auto name = [&](int allele) {
            const AlleleRecord* a = system ? system->alleles.GetAt(allele) : nullptr;
            return a ? MessageName(a->name) : std::string("-");
        };
        text += (system ? MessageName(system->name) : std::string("-")) + ": ";
        text += o.allele1 == missing ? std::string(missing_text) + ", " : name(o.allele1) + ", ";
        text += o.allele2 == missing ? std::string(missing_text) + " ; " : name(o.allele2) + "; ";
    }
    return text;
}
