#pragma once
// Small builders for project tests.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "core/project/project_data.h"

namespace project_test {

// A system with the given alleles (name, frequency), mutation rate 0 and model 1 on both sides.
inline AlleleSystem* MakeSystem(const std::string& name,
                                std::initializer_list<std::pair<const char*, double>> alleles) {
    auto* s = new AlleleSystem(name);
    for (const auto& [allele, frequency] : alleles) s->alleles.Append(new AlleleRecord(allele, frequency));
    s->female_model = 1;
    s->male_model = 1;
    return s;
}

inline DnaObservation* Typing(int system, int a1, int a2) { return new DnaObservation(system, a1, a2); }

inline std::vector<std::string> AlleleNames(const AlleleSystem& s) {
    std::vector<std::string> out;
    for (const AlleleRecord& a : s.alleles) out.push_back(a.name);
    return out;
}

inline std::vector<int> Alleles(const DnaObservation& o) { return {o.system, o.allele1, o.allele2}; }

// Two databases whose system names differ in letter case: the typings are carried over by name.
struct TwoDatabases {
    ProjectData project;
    TwoDatabases() {
        auto* first = new FrequencyDatabase("First");
        first->theta = 0.01;
        first->systems.Append(MakeSystem("vWA", {{"14", 0.2}, {"16", 0.3}, {"17", 0.2}, {"18", 0.3}}));
        first->systems.Append(MakeSystem("TH01", {{"6", 0.5}, {"7", 0.5}}));
        auto* second = new FrequencyDatabase("Second");
        second->theta = 0.03;
        second->systems.Append(MakeSystem("FGA", {{"20", 0.5}, {"21", 0.5}}));
        second->systems.Append(MakeSystem("VWA", {{"14", 0.3}, {"16", 0.3}, {"18", 0.4}}));
        project.databases.Append(first);
        project.databases.Append(second);
        auto* p = new PersonRecord("Anna");
        p->dna.Append(Typing(1, 3, 4));  // vWA 17/18
        p->dna.Append(Typing(2, 1, 2));  // TH01: absent from the second database
        project.persons.Append(p);
        auto* q = new PersonRecord("Bert", 1, false, 1, 1, -1);
        q->dna.Append(Typing(1, 3, 3));  // vWA 17/17
        project.persons.Append(q);
        auto* u = new PersonRecord("Unidentified");
        u->dna.Append(Typing(1, 1, 3));  // vWA 14/17
        project.unidentified_persons.Append(u);
        EXPECT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
    }
};

}  // namespace project_test
