#pragma once
// PersonRecord: one named person (case person, DVI person, reference-family member, familial-search
// database element or profile, known contributor, or a pedigree's extra person).
//
// DNA storage: a person keeps its typings in its DNA list, unless it is packed (the persons of the
// familial-search database), in which case the typings live in packed_entries (one flat block of
// 16-bit values, see PackedTypings) and the three lists stay empty. GetDnaList gives a view of the
// stored list; CopyDnaList gives the caller a list of its own that also works for packed persons.

#include <memory>
#include <string>
#include <vector>

#include "core/project/dna_observation.h"
#include "core/project/held_name_keys.h"
#include "core/project/item_list.h"
#include "core/project/packed_typings.h"

struct PersonRecord {
    explicit PersonRecord(std::string person_name);
    PersonRecord(std::string person_name, int sex_value, bool child, int database_position,
                 int engine_position, int birth_year);
    PersonRecord(const PersonRecord&) = delete;
    PersonRecord& operator=(const PersonRecord&) = delete;

    std::string GetName() const { return name; }
    std::string GetCategory() const { return category; }

    // flag 0: the sex as stored; flag 1: 1 for male (any non-zero value), 2 for female.
    int GetSex(int flag) const;

    // A view of the stored list: flag 1 the simulated DNA, any other value the DNA list.
    // For a packed person the DNA list is empty; read its typings with CopyDnaList.
    ItemList<DnaObservation>* GetDnaList(int flag);
    const ItemList<DnaObservation>* GetDnaList(int flag) const;

    // A new list owned by the caller: the person's typings, rebuilt from the packed entries for a
    // packed person, else copied from the DNA list.
    std::unique_ptr<ItemList<DnaObservation>> CopyDnaList() const;

    // The observation of the given system (1-based position), or null. Stored list only.
    DnaObservation* FindObservation(int system_position);

    // Packed DNA (defined with the packed-data helpers).
    bool IsMixture() const;
    // False, the person left unpacked, when a typing holds a value the packed form cannot store.
    bool PackDnaData();
    // The allele positions of each system 1..count (entries of one system concatenated in order;
    // entries of other systems skipped); empty vectors for a person that is not packed.
    std::vector<std::vector<int>> ExpandPackedDnaData(int count) const;

    // Fields ordered so that a record of the familial-search database, held by the million, has
    // no padding to speak of.
    std::string name;
    std::string category;             // category of a familial-search database element
    int database = 1;                 // position of the person's frequency database
    int year_of_birth = -1;           // -1: not given
    int sex = 0;                      // 1 male, 0 female
    int engine_index = -1;            // index in the case engine; -1 when not entered
    bool is_child = false;            // never an ancestor in generated pedigrees
    bool include_in_simulation = false;  // "Will be genotyped"
    bool consider_dropout = false;
    bool mixture = false;
    bool packed = false;
    ItemList<DnaObservation> dna;
    ItemList<DnaObservation> simulated_dna;
    ItemList<PersonRecord> known_contributors;
    PackedTypings packed_entries;     // {system, allele count, alleles...} per typing
    // The keys the name rules find `name` by, worked out once for a name that needs work (person_name.h).
    HeldNameKeys name_keys;
};
