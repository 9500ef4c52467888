#include "io/project_file/project_file_scope.h"

#include "core/project/calculation_parameters.h"
#include "core/project/decimal_text.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_content.h"

namespace {

std::string Count(int n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

const char* ModeName(int mode) {
    switch (mode) {
        case project_file::kModeDvi: return "DVI";
        case project_file::kModeFamilial: return "familial searching";
        case project_file::kModeCase: return "casework";
        default: return "unspecified";
    }
}

bool DirectMatchSettingsLeftOut(const ProjectData& project) {
    const CalculationParameters* p = project.GetParameters();
    return p != nullptr && !HasDefaultDirectMatchSettings(*p);
}

// Every project starts with Quick search ticked, and so does every file opened: an unticked
// switch, which changes what the DVI search lists, is lost.
bool QuickSearchLeftOut(const ProjectData& project) { return !project.quick_search; }

int SettingsLeftOut(const ProjectData& project) {
    return (DirectMatchSettingsLeftOut(project) ? 1 : 0) + (QuickSearchLeftOut(project) ? 1 : 0);
}

}  // namespace

std::vector<std::string> DataLeftOutOfProjectFile(const ProjectData& project) {
    std::vector<std::string> lost;
    const int mode = project.GetMode();
    if (mode == project_file::kModeDvi) {
        // The file's person list holds the unidentified persons: the case's persons, and with
        // them its relations and pedigrees, are not read back.
        if (!project.persons.IsEmpty()) lost.push_back("the " + Count(project.persons.GetCount(), "case person", "case persons"));
        if (!project.known_relations.IsEmpty())
            lost.push_back("the case's " + Count(project.known_relations.GetCount(), "known relation", "known relations"));
        if (!project.pedigrees.IsEmpty())
            lost.push_back("the case's " + Count(project.pedigrees.GetCount(), "pedigree", "pedigrees"));
    } else {
        if (!project.unidentified_persons.IsEmpty())
            lost.push_back("the " + Count(project.unidentified_persons.GetCount(), "unidentified person",
                                          "unidentified persons"));
        if (!project.reference_families.IsEmpty())
            lost.push_back("the " + Count(project.reference_families.GetCount(), "reference family",
                                          "reference families"));
    }
    if (mode != project_file::kModeFamilial) {
        if (!project.fs_database.IsEmpty())
            lost.push_back("the familial-search database (" +
                           Count(project.fs_database.GetCount(), "person", "persons") + ")");
        if (!project.fs_profiles.IsEmpty())
            lost.push_back("the " + Count(project.fs_profiles.GetCount(), "familial-search reference profile",
                                          "familial-search reference profiles"));
    }
    // The file has no place for the direct-match settings: opening it gives the defaults back,
    // and with them other direct-match LRs.
    if (DirectMatchSettingsLeftOut(project)) {
        const CalculationParameters* p = project.GetParameters();
        lost.push_back("File > Advanced's typing error " + FormatReal(p->typing_error) + ", dropout probability " +
                       FormatReal(p->dropout) + " and dropin parameter " + FormatReal(p->drop_in) +
                       " (opening the file gives " + FormatReal(DirectMatchDefaults::kTypingError) + ", " +
                       FormatReal(DirectMatchDefaults::kDropout) + " and " +
                       FormatReal(DirectMatchDefaults::kDropIn) + ")");
    }
    if (QuickSearchLeftOut(project))
        lost.push_back("File > Advanced's Quick search unticked (opening the file gives it ticked)");
    return lost;
}

std::string LeftOutOfProjectFileQuestion(const ProjectData& project) {
    const std::vector<std::string> lost = DataLeftOutOfProjectFile(project);
    if (lost.empty()) return {};
    // The mode decides every other item; settings alone are left out in every mode.
    const bool by_mode = lost.size() > static_cast<std::size_t>(SettingsLeftOut(project));
    std::string text = by_mode ? std::string("The project is in ") + ModeName(project.GetMode()) +
                                     " mode; a project file saved now will not hold:\n"
                               : std::string("A project file saved now will not hold:\n");
    for (const std::string& item : lost) text += "- " + item + "\n";
    text += "They will be missing when the file is opened again. Save anyway?";
    return text;
}
