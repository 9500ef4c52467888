#pragma once
// The settings a project file cannot give back. A file holds the project's data and a few settings:
// the mode, the notes, theta (to six significant digits), the logistic dropout switch (as a mark on
// its person lines) and, in DVI mode, the DVI prior settings. Every other setting comes back as New
// and Open give it to every project. Before a save loses one that changes a number the user sees,
// the save names it.

#include <memory>
#include <string>
#include <vector>

class ProjectData;

// The project that opening a file written from `project` now gives, as far as its settings go: a
// project as New and Open make it (its calculation parameters the project's opening_parameters),
// with the settings such a file holds written, read back and entered as reading enters them. Its
// lists are empty.
std::unique_ptr<ProjectData> ReopenedSettings(const ProjectData& project);

// Every setting that changes a number the user sees whose value the project's file would not give
// back, one phrase each in the words of the window that sets it, with the value opening the file
// gives ("File > Advanced's Force minor allele frequency ticked (opening the file gives it
// unticked)"); empty when the file gives back every one. A setting that takes no part in the project
// as it stands (Beta0 with the logistic model off) is not named.
std::vector<std::string> SettingsLeftOutOfProjectFile(const ProjectData& project);
