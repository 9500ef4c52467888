#pragma once
// What a project file leaves out. A project file holds the case part and, by the project's mode,
// either the DVI sections or the familial-search section; in DVI mode its person list is the
// unidentified persons. Data of the other tools that the project holds does not reach the file,
// so the save paths ask before writing such a file; so do settings the file has no place for.

#include <string>
#include <vector>

class ProjectData;

// The data the project holds that a file written in its present mode would not hold, one phrase
// per kind ("the 3 case persons", "the familial-search database (120 persons)"), then the data it
// would give back otherwise (DataChangedByProjectFile: a category, known contributors, a number cut
// to the file's digits), then every setting that changes a number and that opening the file would
// give back otherwise (SettingsLeftOutOfProjectFile); empty when the file gives back everything.
std::vector<std::string> DataLeftOutOfProjectFile(const ProjectData& project);

// The question before such a save (Yes saves anyway); empty when nothing is left out.
std::string LeftOutOfProjectFileQuestion(const ProjectData& project);

// The same question on the data alone (DataChangedByProjectFile), for a save of a project that the
// program made itself, whose settings the user never set: empty when the file gives the data back.
std::string ChangedDataQuestion(const ProjectData& project);
