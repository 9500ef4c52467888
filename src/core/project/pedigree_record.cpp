#include "core/project/pedigree_record.h"

#include <algorithm>

PedigreeRecord::PedigreeRecord(std::string pedigree_name) : name(std::move(pedigree_name)) {}

PedigreeRecord::PedigreeRecord(std::string pedigree_name, int index_value)
    : name(std::move(pedigree_name)), index(index_value) {}

PedigreeRecord::PedigreeRecord(int index_value) : index(index_value) {}

void PedigreeRecord::ResetSystemResults(int n) {
    if (n < 0) n = 0;
    system_count = n;
    system_likelihoods.assign(n, -1.0);
    system_lrs.assign(n, 1.0);
    excluding_systems.assign(n, false);
    used_systems.assign(n, false);
}

void PedigreeRecord::MarkSystemUsed(int i) {
    if (i >= 0 && i < static_cast<int>(used_systems.size())) used_systems[i] = true;
}

void PedigreeRecord::MarkSystemExcluding(int i) {
    if (i >= 0 && i < static_cast<int>(excluding_systems.size())) excluding_systems[i] = true;
}

int PedigreeRecord::CountUsedSystems() const {
    return static_cast<int>(std::count(used_systems.begin(), used_systems.end(), true));
}

int PedigreeRecord::CountExcludingSystems() const {
    return static_cast<int>(std::count(excluding_systems.begin(), excluding_systems.end(), true));
}

ItemList<PersonRecord>* PedigreeRecord::GetExtraPersons(int which) {
    return which == 1 ? &extra_female_persons : &extra_male_persons;
}

void PedigreeRecord::SetExtraFemaleCount(int n) {
    extra_females = n;
    extra_female_persons.RemoveAll();
    for (int i = 0; i < n; ++i) extra_female_persons.Append(new PersonRecord("ExtraFemale"));
}

void PedigreeRecord::SetExtraMaleCount(int n) {
    extra_males = n;
    extra_male_persons.RemoveAll();
    for (int i = 0; i < n; ++i) extra_male_persons.Append(new PersonRecord("ExtraMale"));
}

void PedigreeRecord::AddExtraFemale(int named_count) {
    ++extra_females;
    extra_female_persons.Append(new PersonRecord("ExtraFemale"));
    const int q = named_count + extra_females - 1;
    for (RelationRecord& r : relations) {
        if (r.parent >= q) ++r.parent;
        if (r.child >= q) ++r.child;
    }
}

void PedigreeRecord::RemoveExtraPerson(int row, int named_count) {
    const int p = named_count + row;
    for (int k = relations.GetCount(); k >= 1; --k) {
        const RelationRecord* r = relations.GetAt(k);
        if (r->parent == p || r->child == p) relations.RemoveAt(k);
    }
    for (RelationRecord& r : relations) {
        if (r.parent > p) --r.parent;
        if (r.child > p) --r.child;
    }
    if (row < extra_females) {
        extra_female_persons.RemoveAt(row + 1);
        --extra_females;
    } else {
        SetExtraMaleCount(extra_males - 1);
    }
}
