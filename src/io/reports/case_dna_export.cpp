#include "io/reports/case_dna_export.h"

#include <locale>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "core/project/project_data.h"
#include "io/imports/dna_table_parser.h"
#include "io/reports/report_file.h"
#include "io/reports/report_sections.h"
#include "io/reports/report_output.h"
#include "io/text/text_file.h"
#include "ui/host.h"
#include "ui/services.h"

namespace {

// A refusal names this many names; the rest are counted.
constexpr std::size_t kNamedRefusals = 10;

// Why the DNA import would not read the text back as it is, or empty. Blanks around a name are no
// reason: the import reads "Anna " as the person "Anna", which is the same name.
std::string UnreadableReason(std::string_view text) {
    if (!IsValidUtf8(text)) return "bytes that are not UTF-8";
    if (text.find_first_of("\t\r\n") != std::string_view::npos) return "a tab or line break";
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "a control character";
    return {};
}

// The systems of the active database that at least one case person has typed, with their 1-based
// positions: the table's columns.
struct ObservedSystems {
    std::vector<const AlleleSystem*> systems;
    std::vector<int> positions;
};

ObservedSystems Observed(const ProjectData& project) {
    ObservedSystems observed;
    const FrequencyDatabase* active = project.GetActiveDatabase();
    if (active == nullptr) return observed;
    int position = 0;
    for (const AlleleSystem& system : active->systems) {
        ++position;
        for (const PersonRecord& person : project.persons) {
            if (FirstObservation(person, position)) {
                observed.systems.push_back(&system);
                observed.positions.push_back(position);
                break;
            }
        }
    }
    return observed;
}

}  // namespace

std::string CaseProfilesRefusal(const ProjectData& project) {
    std::vector<std::string> refusals;
    auto refuse = [&refusals](const std::string& what, const std::string& reason) {
        refusals.push_back(what + ": " + reason);
    };
    const ObservedSystems observed = Observed(project);
    for (const AlleleSystem* system : observed.systems)
        if (const std::string reason = UnreadableReason(system->name); !reason.empty())
            refuse("system " + QuotedMessageName(system->name), reason);
    // The import takes two rows of one name (in the case's sense: letter case, blanks around and
    // Unicode's spellings aside) as one person.
    std::unordered_map<std::string, int> numbers;
    int number = 0;
    for (const PersonRecord& person : project.persons) {
        ++number;
        const std::string what = "person " + std::to_string(number) + " " + QuotedMessageName(person.name);
        const auto [first, fresh] = numbers.emplace(PersonNameKey(person.name), number);
        if (const std::string reason = UnreadableReason(person.name); !reason.empty()) refuse(what, reason);
        else if (person.name.find_first_not_of(" \t\r\n") == std::string::npos) refuse(what, "no name");
        else if (!fresh) refuse(what, "the import reads it as person " + std::to_string(first->second));
        for (std::size_t k = 0; k < observed.systems.size(); ++k) {
            const std::optional<DnaObservation> observation = FirstObservation(person, observed.positions[k]);
            if (!observation) continue;
            const AlleleSystem& system = *observed.systems[k];
            for (const int position : {observation->allele1, observation->allele2}) {
                const AlleleRecord* allele = system.alleles.GetAt(position);
                if (allele == nullptr) continue;  // written as no allele, and read back as none
                std::string reason = UnreadableReason(allele->name);
                if (reason.empty() && (allele->name.find_first_not_of(' ') == std::string::npos ||
                                       IsNoAlleleText(allele->name)))
                    reason = "reads as no allele";
                if (!reason.empty())
                    refuse("allele " + QuotedMessageName(allele->name) + " of " + QuotedMessageName(system.name) +
                               " for " + what,
                           reason);
            }
        }
    }
    if (refusals.empty()) return {};
    std::string message =
        "The DNA table was not written: the DNA import could not read these names back as they are.\n";
    for (std::size_t i = 0; i < refusals.size() && i < kNamedRefusals; ++i) message += refusals[i] + "\n";
    if (refusals.size() > kNamedRefusals)
        message += "and " + std::to_string(refusals.size() - kNamedRefusals) + " more\n";
    return message + "Rename them and export again.";
}

std::string ComposeCaseProfiles(const ProjectData& project) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    const ObservedSystems columns = Observed(project);
    const std::vector<const AlleleSystem*>& observed = columns.systems;
    const std::vector<int>& positions = columns.positions;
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
    if (const std::string refusal = CaseProfilesRefusal(project); !refusal.empty()) {
        if (ui::CurrentHostOrNull() != nullptr) ui::MessageBox(refusal);
        return -1;
    }
    std::string reason;
    if (!WriteTextFile(path, ComposeCaseProfiles(project), &reason)) {
        TellOutputFileFailure(reason);
        return -1;
    }
    return 0;
}
