#pragma once
// Changing a case person's name, sex, year of birth or is-child flag. The engine holds the old
// values, and every relation may have become inconsistent with the new ones, so the case engine
// is rebuilt from the project: persons with their typings, the known relations and pedigree
// relations that do not involve the person, then those that do. A relation the engine refuses is
// dropped from the project; a pedigree that a known relation of the person contradicts is
// deleted. Because the edited person's relations come last, a conflict drops one of those.

#include <string>
#include <vector>

#include "core/project/relation_record.h"

class ProjectData;

// What a rebuild dropped, so that the user can be told.
struct DroppedByEdit {
    std::vector<RelationRecord> known_relations;
    struct PedigreeRelation {
        std::string pedigree;
        RelationRecord relation;
    };
    std::vector<PedigreeRelation> pedigree_relations;
    std::vector<std::string> pedigrees;  // names of the deleted pedigrees

    bool empty() const { return known_relations.empty() && pedigree_relations.empty() && pedigrees.empty(); }
};

// Stores the new values into case person n (1-based) and rebuilds the case engine as above.
// Returns 1 (nothing changed) when n names no person, else 0; the results are marked stale.
int EditCasePerson(ProjectData& project, int n, const std::string& name, int sex, int year_of_birth,
                   bool is_child, DroppedByEdit* dropped = nullptr);

// What EditCasePerson with these values would drop, found on a trial engine: the project and its
// engine are left as they are, so that the user can be asked before anything is lost.
DroppedByEdit PreviewCasePersonEdit(const ProjectData& project, int n, int sex, int year_of_birth, bool is_child);

// The user's note on what an edit dropped, naming relations by person names; empty when nothing was.
std::string DescribeDropped(const ProjectData& project, const DroppedByEdit& dropped);
// The question before an edit that would drop relations or pedigrees; empty when it drops nothing.
std::string AskBeforeDropping(const ProjectData& project, const DroppedByEdit& dropped);
