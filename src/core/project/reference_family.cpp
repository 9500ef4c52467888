#include "core/project/reference_family.h"

#include "core/project/person_name.h"

#include "core/project/text_compare.h"

ReferenceFamily::ReferenceFamily(std::string family_name) : name(std::move(family_name)) {
    pedigrees.Append(new PedigreeRecord("Reference pedigree"));
}

namespace {

bool SameLink(const RelationRecord& r, int parent, int child) {
    return (r.parent == parent && r.child == child) || (r.parent == child && r.child == parent);
}

}  // namespace

int FindMemberIgnoringCase(const ItemList<PersonRecord>& members, const std::string& name, int skip) {
    return FindSameName(members, name, skip);
}

int FindMemberIgnoringCase(const ReferenceFamily& family, const std::string& name, int skip) {
    return FindMemberIgnoringCase(family.persons, name, skip);
}

std::string FreeMemberName(const ItemList<PersonRecord>& members, const std::string& wanted) {
    if (FindMemberIgnoringCase(members, wanted) == 0) return wanted;
    for (int n = 2;; ++n) {
        std::string candidate = wanted + " " + std::to_string(n);
        if (FindMemberIgnoringCase(members, candidate) == 0) return candidate;
    }
}

std::string FreeMemberName(const ReferenceFamily& family, const std::string& wanted) {
    return FreeMemberName(family.persons, wanted);
}

bool ReferenceHoldsRelation(const ItemList<PedigreeRecord>& pedigrees, int parent, int child) {
    const PedigreeRecord* reference = pedigrees.GetAt(1);
    if (reference == nullptr) return false;
    for (const RelationRecord& r : reference->relations)
        if (SameLink(r, parent, child)) return true;
    return false;
}

bool ReferenceHoldsRelation(const ReferenceFamily& family, int parent, int child) {
    return ReferenceHoldsRelation(family.pedigrees, parent, child);
}

bool TemplateHoldsRelation(const ItemList<PedigreeRecord>& pedigrees, int parent, int child, int skip) {
    int position = 0;
    for (const PedigreeRecord& pedigree : pedigrees) {
        ++position;
        if (position == 1 || position == skip) continue;
        for (const RelationRecord& r : pedigree.relations)
            if (SameLink(r, parent, child)) return true;
    }
    return false;
}

void AddRelationToReference(ItemList<PedigreeRecord>& pedigrees, int parent, int child, int direct) {
    PedigreeRecord* reference = pedigrees.GetAt(1);
    if (reference == nullptr || ReferenceHoldsRelation(pedigrees, parent, child)) return;
    reference->relations.Append(new RelationRecord{parent, child, direct});
}

void AddRelationToReference(ReferenceFamily& family, int parent, int child, int direct) {
    AddRelationToReference(family.pedigrees, parent, child, direct);
}

void CompleteReferencePedigree(ItemList<PedigreeRecord>& pedigrees) {
    int position = 0;
    for (const PedigreeRecord& pedigree : pedigrees) {
        if (++position == 1) continue;
        for (const RelationRecord& r : pedigree.relations) AddRelationToReference(pedigrees, r.parent, r.child, r.direct);
    }
}

void CompleteReferencePedigree(ReferenceFamily& family) { CompleteReferencePedigree(family.pedigrees); }
