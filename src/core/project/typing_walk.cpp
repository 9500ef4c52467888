#include "core/project/typing_walk.h"

#include <unordered_set>

#include "core/project/project_data.h"

namespace {

bool VisitObservation(PersonRecord& person, DnaObservation& obs, const TypingVisitor& visit) {
    TypingRef ref;
    ref.person = &person;
    ref.observation = &obs;
    ref.system = &obs.system;
    ref.alleles.push_back(&obs.allele1);
    ref.alleles.push_back(&obs.allele2);
    for (int& a : obs.alleles) ref.alleles.push_back(&a);
    return visit(ref);
}

int WalkList(PersonRecord& person, ItemList<DnaObservation>& list, const TypingVisitor& visit) {
    return list.RemoveIf([&](DnaObservation& obs) { return !VisitObservation(person, obs, visit); });
}

void CollectPersons(PersonRecord& person, std::vector<PersonRecord*>& out) {
    out.push_back(&person);
    for (PersonRecord& c : person.known_contributors) CollectPersons(c, out);
}

}  // namespace

int WalkPersonTypings(PersonRecord& person, const TypingVisitor& visit) {
    int dropped = 0;
    if (person.packed) {
        std::vector<std::vector<int>> kept;
        for (std::vector<int>& entry : person.packed_entries) {
            if (entry.empty()) {  // not a typing; kept as it is
                kept.push_back(std::move(entry));
                continue;
            }
            TypingRef ref;
            ref.person = &person;
            ref.system = &entry[0];
            for (std::size_t i = 1; i < entry.size(); ++i) ref.alleles.push_back(&entry[i]);
            if (visit(ref)) kept.push_back(std::move(entry));
            else ++dropped;
        }
        person.packed_entries = std::move(kept);
    }
    dropped += WalkList(person, person.dna, visit);
    dropped += WalkList(person, person.simulated_dna, visit);
    return dropped;
}

int WalkTypings(ProjectData& project, ItemList<PersonRecord>* extra, const TypingVisitor& visit) {
    int dropped = 0;
    std::unordered_set<const PersonRecord*> seen;
    project.ForEachPerson([&](PersonRecord& p) {
        seen.insert(&p);
        dropped += WalkPersonTypings(p, visit);
    });
    if (extra != nullptr) {
        // The list an importer is filling may or may not be one of the project's own.
        std::vector<PersonRecord*> persons;
        for (PersonRecord& p : *extra) CollectPersons(p, persons);
        for (PersonRecord* p : persons)
            if (seen.insert(p).second) dropped += WalkPersonTypings(*p, visit);
    }
    return dropped;
}
