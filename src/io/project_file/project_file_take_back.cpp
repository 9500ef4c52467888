#include "io/project_file/project_file_take_back.h"

#include <cstddef>
#include <memory>
#include <vector>

#include "core/project/project_data.h"
#include "io/project_file/project_file_changes_parts.h"
#include "io/project_file/project_file_content.h"
#include "io/project_file/project_file_reopen.h"
#include "io/project_file/project_file_stored_alike.h"

namespace project_file {
namespace {

// Puts the active database first, as the file writes it; the persons' database positions follow.
void FileOrderOfDatabases(ProjectData& project) {
    const int count = project.databases.GetCount();
    const int active = project.active_database;
    if (active <= 1 || active > count) return;
    project.databases.InsertAt(1, project.databases.Release(active));
    project.active_database = 1;
    project.ForEachPerson([active](PersonRecord& person) {
        if (person.database == active) person.database = 1;
        else if (person.database >= 1 && person.database < active) ++person.database;
    });
}

void TakeSystem(AlleleSystem& system, const AlleleSystem& back) {
    system.name = back.name;
    system.female_rate = back.female_rate;
    system.male_rate = back.male_rate;
    system.female_model = back.female_model;
    system.male_model = back.male_model;
    system.female_range = back.female_range;
    system.male_range = back.male_range;
    system.female_second_rate = back.female_second_rate;
    system.male_second_rate = back.male_second_rate;
    // A user matrix as the file writes it (a matrix held otherwise is the DVI module's, not the file's).
    if (back.female_model == 6) system.female_matrix = back.female_matrix;
    if (back.male_model == 6) system.male_matrix = back.male_matrix;
    system.silent_frequency = back.silent_frequency;
    system.database_size = back.database_size;
    system.dropout_probability = back.dropout_probability;
    system.minor_allele_frequency = back.minor_allele_frequency;
    // The alleles only when the file gives the same ones in the same order: the typings address them
    // by position.
    bool same = system.alleles.GetCount() == back.alleles.GetCount();
    auto from = back.alleles.begin();
    for (const AlleleRecord& a : system.alleles) same = same && a.name == (from++)->name;
    from = back.alleles.begin();
    if (same)
        for (AlleleRecord& a : system.alleles) a.frequency = (from++)->frequency;
    system.RebuildFrequencyVector();
}

void TakeDatabases(ProjectData& project, const ProjectData& back) {
    FileOrderOfDatabases(project);
    if (project.databases.GetCount() != back.databases.GetCount()) return;
    int position = 0;
    auto db_back = back.databases.begin();
    for (FrequencyDatabase& db : project.databases) {
        ++position;
        const FrequencyDatabase& from = *db_back++;
        db.name = from.name;
        // The active database's theta is the calculation's, a setting the file keeps as it is.
        if (position != 1) db.theta = from.theta;
        if (db.systems.GetCount() != from.systems.GetCount()) continue;
        auto s_back = from.systems.begin();
        for (AlleleSystem& system : db.systems) TakeSystem(system, *s_back++);
    }
}

void TakeTypings(PersonRecord& person, const PersonRecord& back) {
    if (person.packed || back.packed) return;
    bool same = person.dna.GetCount() == back.dna.GetCount();
    auto from = back.dna.begin();
    for (const DnaObservation& o : person.dna) same = same && SameStoredTyping(o, *from++);
    if (same) return;
    person.dna.RemoveAll();
    for (const DnaObservation& o : back.dna) person.dna.Append(std::make_unique<DnaObservation>(o));
}

void TakePersons(ItemList<PersonRecord>& persons, const ItemList<PersonRecord>& back) {
    if (persons.GetCount() != back.GetCount()) return;
    auto from = back.begin();
    for (PersonRecord& person : persons) {
        const PersonRecord& b = *from++;
        person.name = b.name;
        if ((person.sex != 0) != (b.sex != 0)) person.sex = b.sex;
        person.year_of_birth = b.year_of_birth;
        person.is_child = b.is_child;
        person.consider_dropout = b.consider_dropout;
        person.mixture = b.mixture;
        person.category = b.category;
        if (b.known_contributors.IsEmpty()) person.known_contributors.RemoveAll();
        TakeTypings(person, b);
    }
}

void TakePedigrees(ItemList<PedigreeRecord>& pedigrees, const ItemList<PedigreeRecord>& back) {
    if (pedigrees.GetCount() != back.GetCount()) return;
    auto from = back.begin();
    for (PedigreeRecord& pedigree : pedigrees) {
        const PedigreeRecord& b = *from++;
        pedigree.name = b.name;
        pedigree.relationship = b.relationship;
        pedigree.confirmed_template = b.confirmed_template;
    }
}

void TakeFamilies(ProjectData& project, const ProjectData& back) {
    if (project.reference_families.GetCount() != back.reference_families.GetCount()) return;
    auto from = back.reference_families.begin();
    for (ReferenceFamily& family : project.reference_families) {
        const ReferenceFamily& b = *from++;
        family.name = b.name;
        TakePersons(family.persons, b.persons);
        TakePedigrees(family.pedigrees, b.pedigrees);
    }
}

}  // namespace

}  // namespace project_file

void TakeValuesTheFileGivesBack(ProjectData& project) {
    using namespace project_file;
    const ReopenedProject reopened = ReopenProjectFile(project);
    if (!reopened.project) return;
    const ProjectData& back = *reopened.project;
    project.notes = back.notes;
    // The familial-search database is compared with what the file gives without the text; it is
    // taken back before the database order changes, while the positions are those compared.
    if (project.GetMode() == kModeFamilial) TakeFamilialDatabaseBack(project, reopened.read);
    TakeDatabases(project, back);
    if (project.GetMode() == kModeDvi) {
        TakePersons(project.unidentified_persons, back.unidentified_persons);
        TakeFamilies(project, back);
    } else {
        TakePersons(project.persons, back.persons);
        TakePedigrees(project.pedigrees, back.pedigrees);
    }
    if (project.GetMode() == kModeFamilial) TakePersons(project.fs_profiles, back.fs_profiles);
    // The engines take the systems and the case's typings as the records now hold them.
    project.ReloadSystems();
}
