#include "database/mutation_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database_test_util.h"
#include "resources/database_templates.h"
#include "ui/headless/headless_host.h"

namespace {

using namespace database_test;
using ui::headless::Driver;
using ui::headless::HeadlessHost;

int OpenWindow(ProjectData& project, const std::vector<int>& selected) {
    CMutationOptions window;
    return CMutationOptions::RunForSystems(&project, selected, DefaultMutationSettings{}, &window);
}

// Three systems of four alleles of 0.25 each; father 10/10 and child 11/11 at each.
std::unique_ptr<ProjectData> MakeDuo() {
    std::vector<AlleleSystem*> systems;
    for (const char* name : {"S1", "S2", "S3"})
        systems.push_back(MakeSystem(name, {{"10", 0.25}, {"11", 0.25}, {"12", 0.25}, {"13", 0.25}}));
    auto project = MakeProject(systems);
    AddPerson(*project, "Father", 1, {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}});
    AddPerson(*project, "Child", 1, {{1, 2, 2}, {2, 2, 2}, {3, 2, 2}});
    AddPedigree(*project, "Paternity", {{0, 1}});
    AddPedigree(*project, "Unrelated", {});
    Mirror(*project);
    return project;
}

TEST(MutationOptions, ApplyToAllReachesBothEnginesAtOnce) {
    // Equal probability: the father passes b with 0.001 / 3, the mother with p_b, against p_b^2.
    HeadlessHost host;
    auto project = MakeDuo();
    for (int s = 0; s < 3; ++s) EXPECT_EQ(CaseLr(*project, s), 0.0);
    host.script().dialog("Mutation options", [](Driver& d) {
        EXPECT_EQ(d.selection(res::IDC_MUT_MALE_MODEL), 1);  // the defaults: nothing selected
        EXPECT_EQ(d.text(res::IDC_MUT_MALE_RANGE), "");
        d.type(res::IDC_MUT_MALE_RATE, "0.001");
        d.click(res::IDC_MUT_APPLY_ALL);
    });
    EXPECT_EQ(OpenWindow(*project, {}), CMutationOptions::kClosed);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const AlleleSystem& system = *project->GetActiveSystems()->GetAt(s + 1);
        EXPECT_EQ(system.male_rate, 0.001);
        EXPECT_EQ(system.male_range, 0.0);
        EXPECT_NEAR(CaseLr(*project, s), 0.001 / (3 * 0.25), 1e-12);
    }
    EXPECT_TRUE(project->IsModified());
    // The second engine holds the same models: a case entered there gives the same value.
    EXPECT_EQ(project->GetEngine(1)->systems[0]->mutation.male_rate, 0.001);
    EXPECT_EQ(project->GetEngine(1)->systems[0]->mutation.male_range, 0.1);
    EXPECT_TRUE(SameAsFreshBuild(*project));
    host.Finish();
}

TEST(MutationOptions, ApplyToSelectedChangesOnlyThoseSystems) {
    HeadlessHost host;
    auto project = MakeDuo();
    project->GetActiveSystems()->GetAt(1)->female_rate = 0.003;
    host.script().dialog("Mutation options", [&](Driver& d) {
        EXPECT_EQ(d.text(res::IDC_MUT_FEMALE_RATE), "0.003");  // the first selected system's
        d.select(res::IDC_MUT_MALE_MODEL, 3);
        d.type(res::IDC_MUT_MALE_RATE, "0.002");
        d.type(res::IDC_MUT_MALE_RANGE, "0");  // refused while the rate is above 0
        host.script().message("Male range must be above 0 when the rate is above 0").expect_caption("Error");
        d.click(res::IDC_MUT_APPLY_SELECTED);
        EXPECT_FALSE(d.ended());
        d.type(res::IDC_MUT_MALE_RANGE, "0.5");
        d.click(res::IDC_MUT_APPLY_SELECTED);
    });
    OpenWindow(*project, {0, 2});
    const ItemList<AlleleSystem>& systems = *project->GetActiveSystems();
    EXPECT_EQ(systems.GetAt(1)->male_model, 3);
    EXPECT_EQ(systems.GetAt(2)->male_model, 1);
    EXPECT_EQ(systems.GetAt(3)->male_model, 3);
    EXPECT_GT(CaseLr(*project, 0), 0.0);
    EXPECT_EQ(CaseLr(*project, 1), 0.0);
    EXPECT_EQ(CaseLr(*project, 2), CaseLr(*project, 0));
    EXPECT_TRUE(SameAsFreshBuild(*project));
    host.Finish();
}

TEST(MutationOptions, ChangeModelOnlyKeepsParameters) {
    HeadlessHost host;
    auto project = MakeDuo();
    AlleleSystem& s1 = *project->GetActiveSystems()->GetAt(1);
    s1.male_model = 5;
    s1.male_rate = 0.002;
    s1.male_range = 0.5;
    s1.male_second_rate = 3e-5;
    s1.female_model = 5;
    s1.female_rate = 0.0;
    s1.female_range = 0.0;  // unused without mutation
    s1.female_second_rate = 4e-5;
    project->ReloadSystems();
    host.script().dialog("Mutation options", [](Driver& d) {
        EXPECT_EQ(d.text(res::IDC_MUT_MALE_RATE2), "3e-05");
        d.select(res::IDC_MUT_MALE_MODEL, 3);
        d.select(res::IDC_MUT_FEMALE_MODEL, 0);  // "Same as Male"
        EXPECT_EQ(d.selection(res::IDC_MUT_FEMALE_MODEL), 3);
        d.type(res::IDC_MUT_MALE_RATE, "not a number");
        d.click(res::IDC_MUT_MODEL_ONLY);
        d.click(res::IDC_MUT_APPLY_SELECTED);
    });
    OpenWindow(*project, {0});
    EXPECT_EQ(s1.male_model, 3);
    EXPECT_EQ(s1.female_model, 3);
    EXPECT_EQ(s1.male_rate, 0.002);
    EXPECT_EQ(s1.female_rate, 0.0);
    EXPECT_EQ(s1.male_range, 0.5);
    EXPECT_EQ(s1.female_range, 0.1);
    EXPECT_EQ(s1.male_second_rate, 3e-5);  // the previous male model was 5
    EXPECT_EQ(s1.female_second_rate, 1e-6);
    EXPECT_TRUE(SameAsFreshBuild(*project));
    host.Finish();
}

TEST(MutationOptions, RefusalsChangeNothing) {
    HeadlessHost host;
    auto project = MakeDuo();
    host.script().dialog("Mutation options", [](Driver& d) {
        d.click(res::IDC_MUT_APPLY_SELECTED);
        d.select(res::IDC_MUT_MALE_MODEL, 0);  // "Same as Female": the female model, 1
        EXPECT_EQ(d.selection(res::IDC_MUT_MALE_MODEL), 1);
        d.type(res::IDC_MUT_MALE_RATE, "1");  // the engines cannot hold it: refused where typed
        d.click(res::IDC_MUT_APPLY_ALL);
        EXPECT_FALSE(d.ended());
        d.click(res::IDC_MUT_CLOSE);
    });
    host.script().message("No system(s) selected").expect_caption("Error").answer(ui::IDOK);
    host.script()
        .message("Male rate must be below 1")
        .expect_caption("Error")
        .answer(ui::IDOK);
    OpenWindow(*project, {});
    for (const AlleleSystem& s : *project->GetActiveSystems()) EXPECT_EQ(s.male_rate, 0.0);
    EXPECT_EQ(CaseLr(*project, 0), 0.0);
    EXPECT_TRUE(SameAsFreshBuild(*project));
    host.Finish();
}

TEST(MutationOptions, ExtendedStepwiseWithASilentAllele) {
    HeadlessHost host;
    auto project = MakeDuo();
    AlleleSystem& s1 = *project->GetActiveSystems()->GetAt(1);
    for (AlleleRecord& a : s1.alleles) a.frequency = 0.2;
    s1.silent_frequency = 0.2;
    project->ReloadSystems();
    host.script().dialog("Mutation options", [](Driver& d) {
        d.select(res::IDC_MUT_MALE_MODEL, 5);
        d.type(res::IDC_MUT_MALE_RATE, "0.002");
        d.type(res::IDC_MUT_MALE_RANGE, "0.5");
        d.type(res::IDC_MUT_MALE_RATE2, "0.0001");
        d.click(res::IDC_MUT_APPLY_SELECTED);
    });
    OpenWindow(*project, {0});
    EXPECT_EQ(s1.male_model, 5);
    EXPECT_EQ(s1.male_second_rate, 0.0001);
    EXPECT_GT(CaseLr(*project, 0), 0.0);
    EXPECT_TRUE(SameAsFreshBuild(*project));
    host.Finish();
}

}  // namespace
