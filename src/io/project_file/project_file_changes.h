#pragma once
// What of a project's data a project file written now would give back otherwise than the project
// holds it. The file's layout is fixed (other programs read it), so some of what the windows set has
// no place in it (a person's category, a profile's known contributors, the relationship a search match
// gave a case pedigree), and its numbers carry six or ten significant digits. Before a save loses such
// data, the save names it.

#include <string>
#include <vector>

class ProjectData;

// One phrase per change, saying what and where, with the value opening the file gives: "2 known
// contributors of the profile "P1" (the file gives 0)", "D3S1358's male mutation rate 0.00123456789
// (the file gives 0.00123457)"; many changes of one kind in one list are counted in one phrase ("the
// category of 12 database persons"). Only the lists a file of the project's mode holds are compared
// (the others are left out whole, which DataLeftOutOfProjectFile names); settings are compared apart
// (SettingsLeftOutOfProjectFile). Empty when the file gives back the data as the project holds them.
std::vector<std::string> DataChangedByProjectFile(const ProjectData& project);
