#include "core/project/reference_family.h"

#include "core/project/text_compare.h"

ReferenceFamily::ReferenceFamily(std::string family_name) : name(std::move(family_name)) {
    pedigrees.Append(new PedigreeRecord("Reference pedigree"));
}

int FindMemberIgnoringCase(const ReferenceFamily& family, const std::string& name, int skip) {
    int position = 1;
    for (const PersonRecord& member : family.persons) {
        if (position != skip && EqualIgnoringCase(member.name, name)) return position;
        ++position;
    }
    return 0;
}

std::string FreeMemberName(const ReferenceFamily& family, const std::string& wanted) {
    if (FindMemberIgnoringCase(family, wanted) == 0) return wanted;
    for (int n = 2;; ++n) {
        std::string candidate = wanted + " " + std::to_string(n);
        if (FindMemberIgnoringCase(family, candidate) == 0) return candidate;
    }
}

bool ReferenceHoldsRelation(const ReferenceFamily& family, int parent, int child) {
    const PedigreeRecord* reference = family.pedigrees.GetAt(1);
    if (reference == nullptr) return false;
    for (const RelationRecord& r : reference->relations)
        if ((r.parent == parent && r.child == child) || (r.parent == child && r.child == parent)) return true;
    return false;
}

void AddRelationToReference(ReferenceFamily& family, int parent, int child, int direct) {
    PedigreeRecord* reference = family.pedigrees.GetAt(1);
    if (reference == nullptr || ReferenceHoldsRelation(family, parent, child)) return;
    reference->relations.Append(new RelationRecord{parent, child, direct});
}

void CompleteReferencePedigree(ReferenceFamily& family) {
    int position = 1;
    for (const PedigreeRecord& pedigree : family.pedigrees) {
        if (position++ == 1) continue;
        for (const RelationRecord& r : pedigree.relations) AddRelationToReference(family, r.parent, r.child, r.direct);
    }
}
