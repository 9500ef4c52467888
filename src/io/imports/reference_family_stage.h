#pragma once
// Staging of a reference-family import. The readers place samples and run the relation keyword
// step on a working copy of each family they touch (the members' names and sexes and the
// pedigrees' relations, without DNA), and collect the typings and new alleles by name. Only a
// file read to its end is committed: the new alleles, then per family the typings of present
// members, the new members in order, the new relations and pedigrees, and the new families. An
// import that stops leaves the project exactly as it was.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/project/new_member_name.h"
#include "core/project/reference_family.h"
#include "io/imports/dna_import_stage.h"
#include "io/text/file_names.h"  // FileNameOfPath, for the readers' messages

class ImportQuestions;
class ProjectData;

struct StagedFamily {
    ReferenceFamily* existing = nullptr;      // the project's family, or null for a new one
    std::unique_ptr<ReferenceFamily> work;    // working copy: present members first, then new ones
    int present_members = 0;
    std::vector<int> present_relations;       // relation count of each present pedigree
    std::vector<StagedPerson> members;        // one per member of `work`, in order

    // Adds a staged entry for every member of `work` that has none yet (new samples and the
    // linking persons of the keyword step).
    void SyncMembers();

    // The member of `work` that `name` names, by FindSameName's rule (the spelling written first), 0
    // when none; and the name a new member asked to be named `wanted` takes among them
    // (new_member_name.h). Both go through the members' keys gathered once and grown as members
    // are appended, so that a file of many rows for one family costs its members once.
    int FindMember(std::string_view name);
    std::string FreeMemberName(std::string_view wanted);
    // To be called when members of `work` were taken out or put in another order (appended members
    // are gathered on their own).
    void MembersChanged();

private:
    void IndexNewMembers();

    MemberNames member_names_;
    std::unordered_map<std::string, std::vector<int>> member_positions_;  // by PersonNameKey
    int indexed_members_ = 0;
};

// A working copy of the family (or of a new family of that name when `existing` is null).
StagedFamily StageFamily(ReferenceFamily* existing, const std::string& name);

// Applies the staged import (see the top of this file). Marks the project modified.
void CommitReferenceFamilies(ProjectData& project, DnaImportStage& alleles, std::deque<StagedFamily>& families,
                             ImportQuestions& questions);

// A pair of gender cells of a sample, as both reference-family readers take them: "X" and "Y"
// either way round make the sample male (`sex` 1); another pair holding an "X" leaves `sex` as it
// is. A pair without "X" stops the import: false, with `error` naming the file, line and cells.
bool ReadGenderCells(const std::string& first, const std::string& second, const std::string& file_name,
                     int line_number, const std::string& sample, int& sex, std::string& error);
