#pragma once
// The parts of the comparison between a project and what its file gives back (project_file_changes.h):
// each compares one kind of record and adds what differs to a ChangeList, in the words of the lists
// that show it.

#include <functional>
#include <string>
#include <string_view>

#include "core/project/item_list.h"
#include "core/project/person_record.h"

class ProjectData;
struct FrequencyDatabase;
struct PedigreeRecord;
struct RelationRecord;

namespace project_file {

class ChangeList;
struct Content;

// How a list of persons is named: one of them ("the case person "Mother"") and many ("case persons").
struct PersonWords {
    std::function<std::string(const PersonRecord&)> one;
    std::string many;
};

// A person's fields other than its typings, as a list shows them (the views valid while the record
// they were read from is).
struct PersonFields {
    std::string_view name;
    int sex = 0;
    int year = -1;
    bool is_child = false;
    bool consider_dropout = false;
    bool mixture = false;
    std::string_view category;
    int contributors = 0;

    static PersonFields Of(const PersonRecord& person);
};

// A person's fields against those the file gives back.
void ComparePersonFields(const PersonRecord& person, const PersonFields& back, const PersonWords& words,
                         ChangeList& changes);

// Two lists of persons, position by position: every field a user sets or sees, and the typings by
// system and allele names with their peak heights (which the file holds only while the logistic dropout
// model is on), each list's typings read against its project's active database. Of a system typed
// twice, the earlier typing is the one the file does not give back.
void ComparePersons(const ItemList<PersonRecord>& persons, const ItemList<PersonRecord>& reopened,
                    const PersonWords& words, const ProjectData& project, const ProjectData& reopened_project,
                    ChangeList& changes);

// How a pedigree list is named, and how it names the persons its relations link (by position).
struct PedigreeWords {
    std::function<std::string(const PedigreeRecord&)> one;  // "the case pedigree "Ped 1""
    std::string many;                                        // "case pedigrees"
    std::function<std::string(const PedigreeRecord&, int position)> person;
};

// Two pedigree lists, position by position: names, extra persons, relations, the relationship a search
// match gave and the mark of a confirmed template.
void ComparePedigrees(const ItemList<PedigreeRecord>& pedigrees, const ItemList<PedigreeRecord>& reopened,
                      const PedigreeWords& words, ChangeList& changes);

// The case's known relations, as a set of links.
void CompareKnownRelations(const ProjectData& project, const ProjectData& reopened, ChangeList& changes);

// The frequency databases: the active one against the file's first, the others in their order; their
// allele systems with every parameter, alleles and frequencies, and user mutation matrices.
void CompareDatabases(const ProjectData& project, const ProjectData& reopened, ChangeList& changes);

// The familial-search database's records against what the file gives back of them, without the text:
// the file writes and reads them by the same code as the reference profiles, whose text the comparison
// reads back, so what a record loses follows from its fields. `read`: the content the reopened file
// gave, whose active database the file's profiles are read against.
void CompareFamilialDatabase(const ProjectData& project, const Content& read, ChangeList& changes);

// The familial-search database's records as the file gives them back, in place: what
// CompareFamilialDatabase names is taken from the file (the typings it does not give back go, the fields
// it has no place for come back as a new record has them).
void TakeFamilialDatabaseBack(ProjectData& project, const Content& read);

}  // namespace project_file
