#pragma once
// Helpers of the import tests: a small project with one database registered in its engines,
// scripted answers to the importers' questions, and text pictures of what a project holds so
// that "unchanged" and "imported as expected" compare as strings.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/project/project_data.h"
#include "core/project/reference_family.h"
#include "io/imports/dna_import_questions.h"

namespace import_test {

// A pedigree's relations as "parent>child" ("=" for a direct one), in list order.
inline std::string RelationsText(const PedigreeRecord& pedigree) {
    std::string text;
    for (const RelationRecord& r : pedigree.relations)
        text += (text.empty() ? "" : " ") + std::to_string(r.parent) + (r.direct ? "=" : ">") + std::to_string(r.child);
    return text;
}

// A family's members as "name M" / "name F", in order.
inline std::string MembersText(const ReferenceFamily& family) {
    std::string text;
    for (const PersonRecord& p : family.persons) text += (text.empty() ? "" : ", ") + p.name + (p.sex ? " M" : " F");
    return text;
}

inline std::string Fixture(const std::string& name) { return std::string(GENARIUM_FIXTURES) + "/imports/" + name; }

using AlleleTable = std::vector<std::pair<std::string, double>>;

// A project whose active database "Test" holds the given systems, entered into both engines.
inline std::unique_ptr<ProjectData> MakeProject(const std::vector<std::pair<std::string, AlleleTable>>& systems) {
    auto project = std::make_unique<ProjectData>();
    auto database = std::make_unique<FrequencyDatabase>("Test");
    for (const auto& [name, alleles] : systems) {
        auto system = std::make_unique<AlleleSystem>(name);
        system->female_model = system->male_model = 1;
        for (const auto& [allele, frequency] : alleles) system->alleles.Append(std::make_unique<AlleleRecord>(allele, frequency));
        database->systems.Append(std::move(system));
    }
    project->databases.Append(std::move(database));
    project->active_database = 1;
    EXPECT_TRUE(project->ReloadSystems());
    return project;
}

// D3S1358 14..18, vWA 16..19, D8S1179 12..15, Penta E 5, 7, 12: equal frequencies.
inline std::unique_ptr<ProjectData> StandardProject() {
    auto even = [](std::vector<std::string> names) {
        AlleleTable t;
        for (auto& n : names) t.emplace_back(n, 1.0 / static_cast<double>(names.size()));
        return t;
    };
    return MakeProject({{"D3S1358", even({"14", "15", "16", "17", "18"})},
                        {"vWA", even({"16", "17", "18", "19"})},
                        {"D8S1179", even({"12", "13", "14", "15"})},
                        {"Penta E", even({"5", "7", "12"})}});
}

inline std::string AlleleName(const ProjectData& project, int system, int allele) {
    if (allele == 0) return "-";
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    const AlleleSystem* s = systems ? systems->GetAt(system) : nullptr;
    const AlleleRecord* a = s ? s->alleles.GetAt(allele) : nullptr;
    return a ? a->name : "?" + std::to_string(allele);
}

// "Name M: D3S1358 15/16, vWA 17/17[17,17]" (the allele list shown when it differs from the pair).
inline std::string Describe(const ProjectData& project, const PersonRecord& person) {
    std::string text = person.name + (person.sex ? " M" : " F");
    if (!person.category.empty()) text += " <" + person.category + ">";
    text += ":";
    std::unique_ptr<ItemList<DnaObservation>> dna = person.CopyDnaList();
    bool first = true;
    for (const DnaObservation& o : *dna) {
        const AlleleSystem* s = project.GetActiveSystems()->GetAt(o.system);
        text += std::string(first ? " " : ", ") + (s ? s->name : "?") + " " + AlleleName(project, o.system, o.allele1) +
                "/" + AlleleName(project, o.system, o.allele2);
        if (o.alleles != std::vector<int>{o.allele1, o.allele2}) {
            text += "[";
            for (std::size_t i = 0; i < o.alleles.size(); ++i)
                text += (i ? "," : "") + AlleleName(project, o.system, o.alleles[i]);
            text += "]";
        }
        first = false;
    }
    return text;
}

inline std::vector<std::string> DescribeList(const ProjectData& project, const ItemList<PersonRecord>& list) {
    std::vector<std::string> lines;
    for (const PersonRecord& p : list) lines.push_back(Describe(project, p));
    return lines;
}

// Everything the importers may touch, as text.
inline std::string Snapshot(ProjectData& project) {
    std::string text;
    for (const FrequencyDatabase& db : project.databases) {
        text += "db " + db.name + "\n";
        for (const AlleleSystem& s : db.systems) {
            text += " " + s.name + ":";
            for (const AlleleRecord& a : s.alleles) text += " " + a.name + "=" + std::to_string(a.frequency);
            text += "\n";
        }
    }
    for (int kind : {1, 2, 3, 4, 5}) {
        text += "list " + std::to_string(kind) + "\n";
        for (const std::string& line : DescribeList(project, *project.GetPersonList(kind))) text += " " + line + "\n";
    }
    for (const ReferenceFamily& f : project.reference_families) {
        text += "family " + f.name + "\n";
        for (const std::string& line : DescribeList(project, f.persons)) text += " " + line + "\n";
        for (const PedigreeRecord& p : f.pedigrees) {
            text += " pedigree " + p.name + ":";
            for (const RelationRecord& r : p.relations) text += " " + std::to_string(r.parent) + ">" + std::to_string(r.child);
            text += "\n";
        }
    }
    text += project.IsModified() ? "modified\n" : "";
    return text;
}

// Answers given in order; anything not expected fails the test.
class ScriptedQuestions : public ImportQuestions {
public:
    ScriptedQuestions& Answer(std::string text, bool yes) {
        answers_.emplace_back(std::move(text), yes);
        return *this;
    }
    // The frequency for a new allele of this name (nothing: Cancel).
    ScriptedQuestions& NewAlleleAnswer(std::string allele, std::optional<double> frequency) {
        new_alleles_[std::move(allele)] = frequency;
        return *this;
    }
    ScriptedQuestions& Pick(std::vector<int> picks) {
        picks_ = std::move(picks);
        return *this;
    }

    bool AskYesNo(const std::string& text) override { return Next(text); }
    bool AskOkCancel(const std::string& text) override { return Next(text); }
    void Tell(const std::string& text) override { told.push_back(text); }
    std::optional<double> NewAllele(const NewAlleleQuery& query) override {
        asked_alleles.push_back(query.system_name + " " + query.allele_name + " (" + query.sample_id + ")");
        auto it = new_alleles_.find(query.allele_name);
        if (it == new_alleles_.end()) {
            ADD_FAILURE() << "unexpected new allele " << query.allele_name;
            return std::nullopt;
        }
        return it->second;
    }
    std::vector<int> PickSamples(const std::vector<std::string>& names) override {
        offered = names;
        return picks_;
    }
    void ExpectDone() const { EXPECT_TRUE(answers_.empty()) << "question not asked: " << answers_.front().first; }

    std::vector<std::string> told;
    std::vector<std::string> asked_alleles;
    std::vector<std::string> offered;

private:
    bool Next(const std::string& text) {
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return false;
        }
        auto [expected, yes] = answers_.front();
        answers_.pop_front();
        EXPECT_EQ(text, expected);
        return yes;
    }

    std::deque<std::pair<std::string, bool>> answers_;
    std::map<std::string, std::optional<double>> new_alleles_;
    std::vector<int> picks_;
};

// Questions that never stop anything: every question No/Cancel, every new allele added, every
// sample picked. Used where only robustness is at stake.
class PermissiveQuestions : public ImportQuestions {
public:
    bool AskYesNo(const std::string&) override { return false; }
    bool AskOkCancel(const std::string&) override { return true; }
    void Tell(const std::string&) override {}
    std::optional<double> NewAllele(const NewAlleleQuery&) override { return 0.01; }
    std::vector<int> PickSamples(const std::vector<std::string>& names) override {
        std::vector<int> all;
        for (std::size_t i = 0; i < names.size(); ++i) all.push_back(static_cast<int>(i) + 1);
        return all;
    }
};

}  // namespace import_test
