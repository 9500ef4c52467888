/*
 * Walks every stored typing and hands the visitor a TypingRef of pointers into the stored ints, so
 * that it can rewrite the system and allele positions in place; a false answer drops the typing,
 * and each walk returns how many were dropped. A packed person has its packed entries walked
 * first, with entry[0] as the system and the rest as alleles. Then the DNA and simulated DNA lists
 * of each person are walked. When an extra list is given, a set of addresses keeps a person from
 * being walked twice.
 */
#include "core/project/typing_walk.h"

#include <unordered_set>

#include "core/project/project_data.h"

namespace {

// Allele 1 and allele 2 are pushed before the allele vector, so TypingRef::Allele1 and Allele2
// read alleles[0] and alleles[1].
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

// RemoveIf removes what the lambda is true for, so the visitor's answer is inverted. Its result is
// taken as the number dropped.
int WalkList(PersonRecord& person, ItemList<DnaObservation>& list, const TypingVisitor& visit) {
    return list.RemoveIf([&](DnaObservation& obs) { return !VisitObservation(person, obs, visit); });
}

// Depth first, with each person before its known contributors, and contributors of contributors
// collected too.
void CollectPersons(PersonRecord& person, std::vector<PersonRecord*>& out) {
    out.push_back(&person);
    for (PersonRecord& c : person.known_contributors) CollectPersons(c, out);
}

int WalkListTypings(PersonRecord& person, const TypingVisitor& visit) {
    return WalkList(person, person.dna, visit) + WalkList(person, person.simulated_dna, visit);
}

}  // namespace

int WalkPersonTypings(PersonRecord& person, const TypingVisitor& visit) {
    int dropped = 0;
    if (person.packed) {
        // Kept entries move up in place. A position the visitor sets that the packed form cannot
        // store drops the typing, counted as any other dropped typing.
        TypingRef ref;
        ref.person = &person;
        // One ref is reused for every entry: observation stays null and alleles is cleared so that
        // no pointer from the previous entry remains.
        dropped += static_cast<int>(person.packed_entries.Rewrite([&](std::span<int> entry) {
            ref.system = &entry[0];
            ref.alleles.clear();
            for (std::size_t k = 1; k < entry.size(); ++k) ref.alleles.push_back(&entry[k]);
            return visit(ref);
        }));
    }
    return dropped + WalkListTypings(person, visit);
}

int WalkTypings(ProjectData& project, ItemList<PersonRecord>* extra, const TypingVisitor& visit) {
    int dropped = 0;
    if (extra == nullptr) {
        project.ForEachPerson([&](PersonRecord& p) { dropped += WalkPersonTypings(p, visit); });
        return dropped;
    }
    // Holds every person the project walk reached; a person of `extra` is walked only if inserting
    // it succeeds, which also skips the same person listed twice in `extra`.
    std::unordered_set<const PersonRecord*> seen;
    project.ForEachPerson([&](PersonRecord& p) {
        seen.insert(&p);
        dropped += WalkPersonTypings(p, visit);
    });
    // The list an importer is filling may or may not be one of the project's own.
    std::vector<PersonRecord*> persons;
    for (PersonRecord& p : *extra) CollectPersons(p, persons);
    for (PersonRecord* p : persons)
        if (seen.insert(p).second) dropped += WalkPersonTypings(*p, visit);
    return dropped;
}

int WalkListTypings(ProjectData& project, const TypingVisitor& visit) {
    int dropped = 0;
    project.ForEachPerson([&](PersonRecord& p) { dropped += WalkListTypings(p, visit); });
    return dropped;
}
