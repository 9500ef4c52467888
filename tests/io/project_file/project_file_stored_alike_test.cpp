// The save question's shortcut: persons whose typings are stored alike, against systems named alike,
// are not read by name. Anything that could make the names differ must fail the shortcut.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/project/allele_system.h"
#include "core/project/person_record.h"
#include "io/project_file/project_file_stored_alike.h"

namespace {

using project_file::SameStoredTypings;
using project_file::SameSystemNames;

// Two systems, D3S1358 and vWA, each with alleles 14, 15 and 16 at frequency 1/3; every call
// builds a new list, so two calls give equal contents in separate objects.
std::unique_ptr<ItemList<AlleleSystem>> Systems() {
    auto systems = std::make_unique<ItemList<AlleleSystem>>();
    for (const char* name : {"D3S1358", "vWA"}) {
        auto* system = new AlleleSystem(name);
        for (const char* allele : {"14", "15", "16"}) system->alleles.Append(new AlleleRecord(allele, 1.0 / 3));
        systems->Append(system);
    }
    return systems;
}

// Person P with two typings; the second is given its alleles through SetAlleles, so both ways of
// holding alleles are compared.
std::unique_ptr<PersonRecord> Typed() {
    auto person = std::make_unique<PersonRecord>("P");
    person->dna.Append(new DnaObservation(1, 1, 2));
    auto* mixture = new DnaObservation(2, 1, 2);
    mixture->SetAlleles({1, 2, 3});
    person->dna.Append(mixture);
    return person;
}

TEST(StoredAlike, SystemNames) {
    const auto a = Systems();
    // Lists are compared by their names, not by identity.
    EXPECT_TRUE(SameSystemNames(a.get(), Systems().get()));
    // Two missing lists count as alike, but one list and no list do not.
    EXPECT_TRUE(SameSystemNames(nullptr, nullptr));
    EXPECT_FALSE(SameSystemNames(a.get(), nullptr));
    // ItemList positions count from 1 here: GetAt(2) is the second of two systems. Each change
    // alters one name or count: letter case, the spelling "16.0" for "16", one allele added, one
    // system removed.
    const std::function<void(ItemList<AlleleSystem>&)> changes[] = {
        [](ItemList<AlleleSystem>& s) { s.GetAt(2)->name = "VWA"; },
        [](ItemList<AlleleSystem>& s) { s.GetAt(1)->alleles.GetAt(3)->name = "16.0"; },
        [](ItemList<AlleleSystem>& s) { s.GetAt(1)->alleles.Append(new AlleleRecord("17", 0.1)); },
        [](ItemList<AlleleSystem>& s) { s.RemoveAt(2); },
    };
    for (const auto& change : changes) {
        auto b = Systems();
        change(*b);
        EXPECT_FALSE(SameSystemNames(a.get(), b.get()));
    }
}

TEST(StoredAlike, Typings) {
    const auto systems = Systems();
    const auto a = Typed();
    EXPECT_TRUE(SameStoredTypings(*a, *Typed(), systems.get()));
    // Without a list of systems even identical typings do not pass.
    EXPECT_FALSE(SameStoredTypings(*a, *Typed(), nullptr));
    // Every stored value counts: alleles, system, allele list, both peak heights, the number of
    // typings and the packed flag.
    const std::function<void(PersonRecord&)> changes[] = {
        [](PersonRecord& p) { p.dna.GetAt(1)->allele2 = 3; },
        [](PersonRecord& p) { p.dna.GetAt(1)->system = 2; },
        [](PersonRecord& p) { p.dna.GetAt(2)->SetAlleles({1, 2}); },
        [](PersonRecord& p) { p.dna.GetAt(1)->peak_height1 = 1234.5; },
        [](PersonRecord& p) { p.dna.GetAt(2)->peak_height2 = 1.0; },
        [](PersonRecord& p) { p.dna.RemoveAt(2); },
        [](PersonRecord& p) { p.packed = true; },
    };
    for (const auto& change : changes) {
        auto b = Typed();
        change(*b);
        // Checked in both orders, so neither side alone decides the result.
        EXPECT_FALSE(SameStoredTypings(*a, *b, systems.get()));
        EXPECT_FALSE(SameStoredTypings(*b, *a, systems.get()));
    }
    // Alike, but naming no allele of its system (0: none given), or a system the list lacks: the file
    // cannot hold such a typing, which the comparison by name must tell.
    const std::function<void(PersonRecord&)> unwritten[] = {
        [](PersonRecord& p) { p.dna.GetAt(1)->allele2 = 0; },
        [](PersonRecord& p) { p.dna.GetAt(1)->allele1 = 4; },
        [](PersonRecord& p) { p.dna.GetAt(2)->SetAlleles({1, 2, 4}); },
        [](PersonRecord& p) { p.dna.GetAt(2)->system = 3; },
    };
    // b and c get the same change and stay identical, yet must not pass, since stored sameness is
    // not enough when the file cannot hold the typing by name.
    for (const auto& change : unwritten) {
        auto b = Typed();
        auto c = Typed();
        change(*b);
        change(*c);
        EXPECT_FALSE(SameStoredTypings(*b, *c, systems.get()));
    }
}

}  // namespace
