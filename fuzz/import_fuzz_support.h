#pragma once
// Shared by the import fuzz targets: a small project with one database in its engines (its systems
// built with each mutation model in turn, so that new alleles reach every matrix builder), answers
// to every question derived from the question itself (so that both Add and Cancel, Yes and No
// are taken), a file holding the input, and a check that what the project holds afterwards is
// consistent: every stored allele position names an allele of its system and the engines hold
// the systems as the database does.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "../tests/project_round_trip.h"
#include "core/engine/engine.h"
#include "core/project/project_data.h"
#include "io/imports/dna_import_questions.h"

namespace import_fuzz {

inline void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "import fuzz: %s\n", what);
        std::abort();
    }
}

// The mutation models a project's systems are built with: equal, proportional, stepwise, stationary
// stepwise and extended stepwise. Every target runs each input once per model.
inline constexpr int kModels[] = {1, 2, 3, 4, 5};

// Every system with `model` on the female side and the next model on the male side.
inline std::unique_ptr<ProjectData> MakeProject(int model) {
    auto project = std::make_unique<ProjectData>();
    auto database = std::make_unique<FrequencyDatabase>("Fuzz");
    const std::vector<std::pair<std::string, std::vector<std::string>>> systems = {
        {"D3S1358", {"14", "15", "16", "17"}}, {"vWA", {"16", "17", "18"}}, {"Penta E", {"5", "7"}}, {"AMEL", {"X", "Y"}}};
    for (const auto& [name, alleles] : systems) {
        auto system = std::make_unique<AlleleSystem>(name);
        system->female_model = model;
        system->male_model = model % 5 + 1;
        system->female_rate = 0.002;
        system->male_rate = 0.003;
        system->female_range = system->male_range = 0.5;
        system->female_second_rate = system->male_second_rate = 1e-05;
        for (const std::string& a : alleles)
            system->alleles.Append(std::make_unique<AlleleRecord>(a, 1.0 / static_cast<double>(alleles.size())));
        database->systems.Append(std::move(system));
    }
    project->databases.Append(std::move(database));
    project->active_database = 1;
    // A typed person outside the case (case persons would need to be in the case engine).
    project->unidentified_persons.Append(std::make_unique<PersonRecord>("A"));
    project->unidentified_persons.GetAt(1)->dna.Append(std::make_unique<DnaObservation>(1, 1, 2));
    project->reference_families.Append(std::make_unique<ReferenceFamily>("F"));
    Require(project->ReloadSystems(), "the starting project is refused");
    return project;
}

class FuzzQuestions : public ImportQuestions {
public:
    bool AskYesNo(const std::string& text) override { return Bit(text); }
    bool AskOkCancel(const std::string& text) override { return !Bit(text); }
    void Tell(const std::string&) override {}
    std::optional<double> NewAllele(const NewAlleleQuery& q) override {
        if (q.allele_name.size() % 3 == 2) return std::nullopt;
        return 0.01 + static_cast<double>(q.allele_name.size() % 5) * 0.02;
    }
    std::vector<int> PickSamples(const std::vector<std::string>& names) override {
        std::vector<int> picks;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i].size() % 2 == 0 || i == 0) picks.push_back(static_cast<int>(i) + 1);
        return picks;
    }

private:
    bool Bit(const std::string& text) { return ((text.size() + ++asked_) % 2) == 0; }
    int asked_ = 0;
};

// The input as a file; the name is fixed per process.
inline std::string WriteInput(const uint8_t* data, size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("genarium-import-fuzz-" + std::to_string(::getpid()))).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return path;
}

// What the project holds, as text: persons with their typings and the alleles of every system.
inline std::string Fingerprint(ProjectData& project) {
    std::string text;
    for (const AlleleSystem& s : *project.GetActiveSystems()) {
        text += s.name + ":";
        for (const AlleleRecord& a : s.alleles) text += a.name + "=" + std::to_string(a.frequency) + " ";
        text += "\n";
    }
    project.ForEachPerson([&](PersonRecord& p) {
        text += p.name + "/" + std::to_string(p.sex) + ":";
        std::unique_ptr<ItemList<DnaObservation>> dna = p.CopyDnaList();
        for (const DnaObservation& o : *dna)
            text += std::to_string(o.system) + "," + std::to_string(o.allele1) + "," + std::to_string(o.allele2) + " ";
        text += "\n";
    });
    text += std::to_string(project.reference_families.GetCount());
    return text;
}

inline void CheckPerson(const PersonRecord& person, const ItemList<AlleleSystem>& systems) {
    std::unique_ptr<ItemList<DnaObservation>> dna = person.CopyDnaList();
    for (const DnaObservation& o : *dna) {
        const AlleleSystem* s = systems.GetAt(o.system);
        Require(s != nullptr, "a typing names no system");
        const int n = s->alleles.GetCount();
        Require(o.allele1 >= 1 && o.allele1 <= n && o.allele2 >= 1 && o.allele2 <= n, "an allele position out of range");
        for (int a : o.alleles) Require(a >= 0 && a <= n, "a listed allele out of range");
    }
}

inline void CheckProject(ProjectData& project) {
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    Require(systems != nullptr, "the active database is gone");
    project.ForEachPerson([&](PersonRecord& p) { CheckPerson(p, *systems); });
    for (int e = 0; e < 2; ++e) {
        const kinship_engine* engine = project.GetEngine(e);
        Require(engine->system_count == systems->GetCount(), "engine and database differ in systems");
        int k = 0;
        for (const AlleleSystem& s : *systems) {
            double sum = 0.0;
            for (const AlleleRecord& a : s.alleles) {
                Require(a.frequency > 0.0, "a frequency not above zero");
                sum += a.frequency;
            }
            Require(sum < 1.001, "frequencies above one");
            Require(engine->allele_counts[k++] == s.alleles.GetCount() + (s.silent_frequency > 0 ? 1 : 0),
                    "engine and database differ in alleles");
        }
    }
}

// What the project holds after an accepted import saves and reopens as it was, in each mode (the mode
// decides which lists a file holds).
inline void CheckRoundTrip(ProjectData& project) {
    const int mode = project.GetMode();
    for (int m : {1, 2, 3}) {
        project.SetMode(m);
        const std::string difference = RoundTripDifference(project);
        if (!difference.empty()) {
            std::fprintf(stderr, "import fuzz: round trip in mode %d: %s\n", m, difference.c_str());
            std::abort();
        }
    }
    project.SetMode(mode);
}

// Every relation of every reference family names a member (1-based) or the missing person (-1),
// and no member name is borne twice (ignoring letter case), as project files find members by name.
inline void CheckFamilies(const ProjectData& project) {
    for (const ReferenceFamily& family : project.reference_families) {
        const int n = family.persons.GetCount();
        for (const PedigreeRecord& pedigree : family.pedigrees)
            for (const RelationRecord& r : pedigree.relations)
                Require((r.parent == -1 || (r.parent >= 1 && r.parent <= n)) &&
                            (r.child == -1 || (r.child >= 1 && r.child <= n)) && r.parent != r.child,
                        "a relation names no family member");
        std::vector<std::string> names;
        for (const PersonRecord& p : family.persons) {
            std::string lower = p.name;
            for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            for (const std::string& other : names) Require(other != lower, "two members bear one name");
            names.push_back(lower);
        }
    }
}

}  // namespace import_fuzz
