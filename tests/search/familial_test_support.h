#pragma once
// Helpers of the familial-search tests: the hand case and a search with given settings.

#include <cstring>
#include <memory>
#include <vector>

#include "search/familial_search.h"
#include "search_test_support.h"

namespace familial_test {

inline const std::vector<FamilialRelationship> kAllFamilial = {
    FamilialRelationship::ParentChild, FamilialRelationship::Siblings,      FamilialRelationship::HalfSiblings,
    FamilialRelationship::Cousins,     FamilialRelationship::DoubleCousins, FamilialRelationship::DirectMatch};

inline std::vector<std::string> Names(const std::vector<FamilialRelationship>& relationships) {
    std::vector<std::string> out;
    for (FamilialRelationship r : relationships) out.push_back(FamilialRelationshipName(r));
    return out;
}

inline PersonRecord* AddTo(ItemList<PersonRecord>& list, const std::string& name, int sex,
                           const std::vector<std::vector<int>>& typings) {
    auto* p = new PersonRecord(name);
    p->sex = sex;
    for (const auto& t : typings) p->dna.Append(new DnaObservation(t[0], t[1], t[2]));
    list.Append(p);
    return p;
}

// M1 alleles 1-4 (0.1, 0.2, 0.3, 0.4), M2 alleles 1-3 (0.2, 0.3, 0.5); reference R (female) 1/2, 1/1;
// candidates (packed) C1 (male) 1/3, 1/1; C2 (female) untyped; C3 (female) 3/4, M2 untyped.
inline std::unique_ptr<ProjectData> FamilialHandCase() {
    auto project = search_test::MakeProject({{"M1", {{"1", 0.1}, {"2", 0.2}, {"3", 0.3}, {"4", 0.4}}},
                                             {"M2", {{"1", 0.2}, {"2", 0.3}, {"3", 0.5}}}});
    AddTo(project->fs_profiles, "R", 0, {{1, 1, 2}, {2, 1, 1}});
    AddTo(project->fs_database, "C1", 1, {{1, 1, 3}, {2, 1, 1}});
    AddTo(project->fs_database, "C2", 0, {});
    AddTo(project->fs_database, "C3", 0, {{1, 3, 4}});
    for (PersonRecord& p : project->fs_database) p.PackDnaData();
    return project;
}

// A search of the project's profiles and database with these settings.
inline std::vector<FamilialMatch> Search(ProjectData& project, const std::vector<FamilialRelationship>& relationships,
                                         int versus, double threshold, int threads = 1,
                                         FamilialSearchControl* control = nullptr) {
    const int markers = project.GetActiveSystems()->GetCount();
    FamilialSearchSettings settings = ReadFamilialSearchSettings(project, markers);
    settings.relationship_names = Names(relationships);
    settings.versus_code = versus;
    settings.threshold = threshold;
    const FamilialSearchModel model = FamilialSearchModel::Build(project, settings);
    const FamilialCandidates candidates = MakeFamilialCandidates(model, project.fs_database);
    std::vector<FamilialMatch> out;
    EXPECT_TRUE(SearchFamilialDatabase(model, candidates, project.fs_profiles, settings, threads, control, out));
    return out;
}

}  // namespace familial_test
