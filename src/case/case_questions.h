#pragma once
// The questions the case windows ask before a change that takes more than the user pointed at:
// removing a person takes his relations (and so reshapes pedigrees), removing a known relation
// takes it out of every pedigree, and a new known relation deletes the pedigrees that contradict
// it. Each text names what would change; an empty text means the change takes nothing else and
// needs no question.

#include <string>
#include <vector>

class ProjectData;

// Before removing the case persons at the given 1-based positions.
std::string PersonRemovalQuestion(const ProjectData& project, const std::vector<int>& positions);

// Before adding the known relation parent -> child (1-based person positions).
std::string KnownRelationQuestion(const ProjectData& project, int parent_pos, int child_pos);

// Before removing known relation k (1-based position in the known relations): the link leaves
// every pedigree, which may change its meaning or make it equal to another one.
std::string KnownRelationRemovalQuestion(const ProjectData& project, int k);
