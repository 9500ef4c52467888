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

// The question a save asks (File > Save and Save As, the save before a calculation or a search, the
// save of a new database): LeftOutOfProjectFileQuestion, but empty when it names nothing but what the
// user let go at an earlier save (ProjectData::let_go_at_save), which the file already leaves out.
std::string SaveQuestion(const ProjectData& project);

// After a save whose question the user answered Yes, once the file is written: the project takes the
// values the file gives back (TakeValuesTheFileGivesBack), so that the windows show what the file holds,
// and what the file still leaves out is remembered as let go, so that saving again asks nothing until
// something else would be lost.
void SavedAnyway(ProjectData& project);
