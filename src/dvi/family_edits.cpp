#include "dvi/family_edits.h"

#include <algorithm>
#include <memory>

#include "core/project/family_edit.h"
#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "core/project/person_removal.h"
#include "core/project/project_data.h"
#include "core/project/reference_family.h"
#include "core/project/reference_links.h"
#include "dvi/confirm_match_dlg.h"

namespace {

std::string AlleleText(const AlleleSystem* system, int allele) {
    if (allele == 0) return "0";
    if (allele == -1) return "N/A";
    const AlleleRecord* record = system ? system->alleles.GetAt(allele) : nullptr;
    return record ? MessageName(record->name) : "-";
}

}  // namespace

std::string DnaSummary(const PersonRecord& person, const ProjectData& project) {
    if (person.dna.IsEmpty()) return "None";
    const int database_position = person.database != 0 ? person.database : project.active_database;
    const FrequencyDatabase* database = project.databases.GetAt(database_position);
    std::string text;
    for (const DnaObservation& typing : person.dna) {
        const AlleleSystem* system = database ? database->systems.GetAt(typing.system) : nullptr;
        text += (system ? MessageName(system->name) : std::string("-")) + ": " + AlleleText(system, typing.allele1) + ", " +
                AlleleText(system, typing.allele2) + "; ";
    }
    return text;
}

int DnaColumnWidth(const ItemList<PersonRecord>& persons, int normal) {
    int most = 0;
    for (const PersonRecord& person : persons) most = std::max(most, person.dna.GetCount());
    return most > 4 ? 80 * most : normal;
}

bool RemoveFamilyMember(ItemList<PersonRecord>& persons, ItemList<PedigreeRecord>& pedigrees, int p) {
    if (persons.GetAt(p) == nullptr) return false;
    DropMemberFromPedigrees(pedigrees, p);
    persons.RemoveAt(p);
    // The templates lost the member's links: the reference pedigree gathers theirs anew. Taking
    // links away leaves every template one the search builds.
    GatherReferenceLinks(pedigrees, persons.GetCount());
    return true;
}

void DropMemberFromPedigrees(ItemList<PedigreeRecord>& pedigrees, int p) {
    for (PedigreeRecord& pedigree : pedigrees) DropMemberFromRelations(pedigree.relations, p);
}

void DropMemberFromRelations(ItemList<RelationRecord>& relations, int p) {
    relations.RemoveIf([p](const RelationRecord& r) { return r.parent == p || r.child == p; });
    for (RelationRecord& r : relations) {
        if (r.parent > p) --r.parent;
        if (r.child > p) --r.child;
    }
}

void ForgetReferenceFamily(ItemList<PedigreeRecord>& matches, int f) {
    matches.RemoveIf([f](const PedigreeRecord& r) { return r.family_position == f; });
    for (PedigreeRecord& r : matches)
        if (r.family_position > f) --r.family_position;
}

void ForgetFamilyPedigree(ItemList<PedigreeRecord>& matches, int f, int p) {
    matches.RemoveIf([f, p](const PedigreeRecord& r) { return r.family_position == f && r.template_position == p; });
    for (PedigreeRecord& r : matches)
        if (r.family_position == f && r.template_position > p) --r.template_position;
}

void ForgetFamilyMember(ItemList<PedigreeRecord>& matches, int f, int p) {
    matches.RemoveIf([f, p](const PedigreeRecord& r) { return r.quick_scan_match && r.family_position == f && r.index == p; });
    for (PedigreeRecord& r : matches)
        if (r.quick_scan_match && r.family_position == f && r.index > p) --r.index;
}

int MoveSamplesToFamily(ProjectData& project, const std::vector<int>& positions, int family_position) {
    ReferenceFamily* family = project.reference_families.GetAt(family_position);
    if (family == nullptr) return 0;
    // Taken out from the highest position down so that the positions still to come stay valid,
    // then appended in the order the caller gave.
    std::vector<int> order;
    for (int position : positions)
        if (position >= 0 && position < project.unidentified_persons.GetCount() &&
            std::find(order.begin(), order.end(), position) == order.end())
            order.push_back(position);
    std::vector<int> descending = order;
    std::sort(descending.rbegin(), descending.rend());
    std::vector<std::pair<int, std::unique_ptr<PersonRecord>>> taken;
    for (int position : descending) {
        // The DVI matches follow their persons: the moved sample's go, later ones move down.
        taken.emplace_back(position, ReleaseUnidentifiedPerson(project, position + 1));
    }
    // One family edit: each sample joins under a free name, and the extra persons move up for it.
    FamilyEdit edit(*family);
    for (int position : order) {
        auto it = std::find_if(taken.begin(), taken.end(), [position](const auto& t) { return t.first == position; });
        // A member needs a name: a sample without one (blanks only) joins as "Sample", made free.
        if (!IsUsablePersonName(it->second->name)) it->second->name = "Sample";
        edit.AddMember(std::move(it->second));
    }
    edit.Apply();  // members that no relation names yet break no rule
    if (!order.empty()) project.InvalidateResults();
    return static_cast<int>(order.size());
}
