/*
 * Decides from stored positions alone whether two system lists, or two persons' typings, would
 * come out of a project file under the same names. SameSystemNames walks two lists system by
 * system and allele by allele. SameStoredTypings walks two persons' typings in step, checks each
 * against the given systems and compares their fields with SameStoredTyping.
 */
#include "io/project_file/project_file_stored_alike.h"

#include "core/project/allele_system.h"
#include "core/project/person_record.h"

namespace project_file {

bool SameSystemNames(const ItemList<AlleleSystem>* a, const ItemList<AlleleSystem>* b) {
    if (a == nullptr || b == nullptr) return a == b;
    if (a->GetCount() != b->GetCount()) return false;
    auto other = b->begin();
    for (const AlleleSystem& system : *a) {
        // The allele counts are compared first, so the inner walk never steps past the end of the
        // other system's alleles.
        if (system.name != other->name || system.alleles.GetCount() != other->alleles.GetCount()) return false;
        auto allele = other->alleles.begin();
        for (const AlleleRecord& mine : system.alleles) {
            if (mine.name != allele->name) return false;
            ++allele;
        }
        ++other;
    }
    return true;
}

bool SameStoredTyping(const DnaObservation& a, const DnaObservation& b) {
    return a.system == b.system && a.allele1 == b.allele1 && a.allele2 == b.allele2 && a.alleles == b.alleles &&
           a.peak_height1 == b.peak_height1 && a.peak_height2 == b.peak_height2;
}

bool SameStoredTypings(const PersonRecord& a, const PersonRecord& b, const ItemList<AlleleSystem>* systems) {
    if (systems == nullptr || a.packed || b.packed || a.dna.GetCount() != b.dna.GetCount()) return false;
    auto other = b.dna.begin();
    for (const DnaObservation& o : a.dna) {
        const AlleleSystem* system = systems->GetAt(o.system);
        if (system == nullptr) return false;
        const int alleles = system->alleles.GetCount();
        // Allele positions run from 1 to the system's allele count: 0, or 5 in a system of four
        // alleles, names no allele.
        auto named = [alleles](int allele) { return allele >= 1 && allele <= alleles; };
        if (!named(o.allele1) || !named(o.allele2)) return false;
        // The mixture list is checked only when it holds more than two alleles; with two or fewer,
        // the two positions alone are checked.
        if (o.alleles.size() > 2)
            for (int allele : o.alleles)
                if (!named(allele)) return false;
        if (!SameStoredTyping(o, *other)) return false;
        ++other;
    }
    return true;
}

}  // namespace project_file
