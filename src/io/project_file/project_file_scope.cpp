#include "io/project_file/project_file_scope.h"

#include <algorithm>
#include <utility>

#include "core/project/project_data.h"
#include "io/project_file/project_file_changes.h"
#include "io/project_file/project_file_content.h"
#include "io/project_file/project_file_settings.h"
#include "io/project_file/project_file_take_back.h"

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

// The data (not the settings) that the project holds and its file would leave out, by the mode.
std::vector<std::string> ListsLeftOut(const ProjectData& project) {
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
    return lost;
}

// What the file holds but gives back otherwise, then the settings it has no place for: opening it
// gives others back, and with them other numbers.
void AddChanges(const ProjectData& project, std::vector<std::string>& lost) {
    for (std::string& change : DataChangedByProjectFile(project)) lost.push_back(std::move(change));
    for (std::string& setting : SettingsLeftOutOfProjectFile(project)) lost.push_back(std::move(setting));
}

// The question before a save that loses `lost`; `mode` names the project's mode where the mode is
// why (-1: it is not).
std::string Question(int mode, const std::vector<std::string>& lost) {
    if (lost.empty()) return {};
    std::string text = mode != -1 ? std::string("The project is in ") + ModeName(mode) +
                                        " mode; a project file saved now will not hold:\n"
                                  : std::string("A project file saved now will not hold:\n");
    for (const std::string& item : lost) text += "- " + item + "\n";
    text += "They will be missing, or given back as said, when the file is opened again. Save anyway?";
    return text;
}

// The question on what a save would lose, empty when that is nothing or only what `let_go` names
// (the user let it go at an earlier save). The file's data are compared once.
std::string QuestionUnless(const ProjectData& project, const std::vector<std::string>& let_go) {
    std::vector<std::string> lost = ListsLeftOut(project);
    // The mode decides which data are left out; changed data and settings can be lost in every mode.
    const bool by_mode = !lost.empty();
    AddChanges(project, lost);
    const bool known = std::all_of(lost.begin(), lost.end(), [&let_go](const std::string& item) {
        return std::find(let_go.begin(), let_go.end(), item) != let_go.end();
    });
    return known ? std::string() : Question(by_mode ? project.GetMode() : -1, lost);
}

}  // namespace

std::vector<std::string> DataLeftOutOfProjectFile(const ProjectData& project) {
    std::vector<std::string> lost = ListsLeftOut(project);
    AddChanges(project, lost);
    return lost;
}

std::string LeftOutOfProjectFileQuestion(const ProjectData& project) { return QuestionUnless(project, {}); }

std::string SaveQuestion(const ProjectData& project) { return QuestionUnless(project, project.let_go_at_save); }

void SavedAnyway(ProjectData& project) {
    TakeValuesTheFileGivesBack(project);
    project.let_go_at_save = DataLeftOutOfProjectFile(project);
}
