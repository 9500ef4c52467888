/*
 * Checks how a project keeps the allele positions stored in typings, packed entries and relations
 * in step with edits: insertion shifts, removal remaps, systems and persons are removed, and
 * results are invalidated. It also covers switching databases, with the new-allele questions that
 * causes, reloading the systems into the two engines (flags 0 and 1), and inserting alleles in
 * sorted place. Most tests load a project with SwitchDatabase before editing it, then read back
 * typings through Alleles, which gives the system followed by the two allele positions. Tests that
 * expect message boxes queue each exact text with host.script().message before the call that shows
 * it, and end with host.Finish.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/allele_insertion.h"
#include "core/project/case_edits.h"
#include "core/project/engine_wrappers.h"
#include "core/project/project_data.h"
#include "project_test_util.h"
#include "ui/headless/headless_host.h"
#include "ui/services.h"

namespace {

using namespace project_test;
using Ints = std::vector<int>;
using Names = std::vector<std::string>;

// Messages shown as message boxes (the headless script sees them), questions through `ask`.
UserMessages MessageBoxes(NewAlleleAsker ask = {}) {
    // The message texts reach the headless host through ui::MessageBox, which lets the queued
    // script texts be matched one by one.
    return UserMessages([](const std::string& message) { ui::MessageBox(message); }, std::move(ask));
}

// A project whose active database holds "A" (alleles 1..5) and "B" (alleles 7, 8, 9), with one
// case person typed at both.
struct SmallProject {
    ProjectData project;
    SmallProject() {
        auto* db = new FrequencyDatabase("DB");
        db->systems.Append(MakeSystem("A", {{"1", 0.2}, {"2", 0.2}, {"3", 0.2}, {"4", 0.2}, {"5", 0.2}}));
        db->systems.Append(MakeSystem("B", {{"7", 0.3}, {"8", 0.3}, {"9", 0.4}}));
        project.databases.Append(db);
        auto* p = new PersonRecord("P1");
        p->dna.Append(Typing(1, 2, 3));
        p->dna.Append(Typing(2, 3, 3));
        project.persons.Append(p);
        // Switching to database 1 loads its two systems and the case person into the engines,
        // which the tests that shift positions or read engine counts rely on.
        EXPECT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
    }
    // n is 1-based, as every ItemList position in these tests is.
    PersonRecord& Person(int n) { return *project.persons.GetAt(n); }
};

TEST(SortedAllelePlace, NumericAndTextOrder) {
    // place is the 1-based position at which the name would be inserted, so a place one past the
    // list's count means after the last allele.
    struct Row { std::vector<const char*> list; const char* name; int place; };
    const Row rows[] = {
        {{"9", "10", "11"}, "OL", 4},    // a name that is no number sorts by text: after the digits
        {{"9", "10", "11"}, "9.3", 2},   // numeric order: 9 < 9.3 < 10
        {{"9", "10", "11"}, "8", 1},
        {{"9", "10", "11"}, "12", 4},
        {{"9", "10", "11"}, "10", 3},    // equal values: after the existing one
        {{}, "10", 1},
        {{"X", "Y"}, "Xa", 2},           // text order byte by byte
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ItemList<AlleleRecord> list;
        for (const char* n : row.list) list.Append(new AlleleRecord(n, 0.1));
        EXPECT_EQ(SortedAllelePlace(list, row.name), row.place);
    }
}

TEST(ProjectMirroring, ShiftMovesOnlyTheEditedSystemAtOrAboveThePlace) {
    ui::headless::HeadlessHost host;
    SmallProject t;
    PersonRecord& p = t.Person(1);
    // Mixture and simulated typings are stored positions too.
    auto* mixture = Typing(1, 1, 4);
    // A mixture holds three allele positions in its alleles vector, so it is checked through that
    // vector and not through Alleles.
    mixture->SetAlleles({1, 3, 4});
    p.dna.Append(mixture);
    p.simulated_dna.Append(Typing(1, 3, 5));
    auto* profile = new PersonRecord("Profile");
    profile->known_contributors.Append(new PersonRecord("Contributor"));
    profile->known_contributors.GetAt(1)->dna.Append(Typing(1, 2, 3));
    t.project.fs_profiles.Append(profile);
    auto* packed = new PersonRecord("Packed");
    packed->packed = true;
    // Each packed entry reads as a system followed by two allele positions, the same triple that
    // Alleles gives for a typing.
    ASSERT_TRUE(packed->packed_entries.Assign({{1, 2, 3}, {2, 3, 3}}));
    t.project.fs_database.Append(packed);

    // Simulates the insertion of an allele at place 3 of system 1 ("A" gets 6 alleles).
    t.project.GetActiveSystems()->GetAt(1)->alleles.InsertAt(3, new AlleleRecord("2.2", 0.1));
    // Every stored position of system 1 at 3 or above rises by one. The typing 2/3 becomes 2/4,
    // the mixture 1,3,4 becomes 1,4,5, the simulated 3/5 becomes 4/6, and the packed entry {1,2,3}
    // becomes {1,2,4}. Positions below 3 and every position of system 2 stay as they were.
    t.project.ShiftAlleleIndices(1, 3, nullptr);

    EXPECT_EQ(Alleles(*p.dna.GetAt(1)), (Ints{1, 2, 4}));
    EXPECT_EQ(Alleles(*p.dna.GetAt(2)), (Ints{2, 3, 3}));  // another system: untouched
    EXPECT_EQ(p.dna.GetAt(3)->alleles, (Ints{1, 4, 5}));
    EXPECT_EQ(Alleles(*p.simulated_dna.GetAt(1)), (Ints{1, 4, 6}));
    EXPECT_EQ(Alleles(*profile->known_contributors.GetAt(1)->dna.GetAt(1)), (Ints{1, 2, 4}));
    EXPECT_EQ(packed->packed_entries.ToVectors(), (std::vector<Ints>{{1, 2, 4}, {2, 3, 3}}));
    host.Finish();
}

TEST(ProjectMirroring, ShiftReachesAnExtraListOnceEvenWhenItIsTheProjectsOwn) {
    ui::headless::HeadlessHost host;
    SmallProject t;
    ItemList<PersonRecord> staged;
    staged.Append(new PersonRecord("New"));
    staged.GetAt(1)->dna.Append(Typing(1, 3, 4));
    t.project.GetActiveSystems()->GetAt(1)->alleles.InsertAt(3, new AlleleRecord("2.2", 0.1));
    // The staged list is not a project list, yet its typing 3/4 of system 1 is shifted to 4/5 like
    // the project's own typings.
    t.project.ShiftAlleleIndices(1, 3, &staged);
    EXPECT_EQ(Alleles(*staged.GetAt(1)->dna.GetAt(1)), (Ints{1, 4, 5}));

    t.project.GetActiveSystems()->GetAt(1)->alleles.InsertAt(1, new AlleleRecord("0.5", 0.1));
    // The person's typing was 2/4 after the first shift, and this shift at place 1 gives 3/5. Had
    // the list been reached both as the extra list and as the project's own, it would read 4/6.
    t.project.ShiftAlleleIndices(1, 1, &t.project.persons);
    EXPECT_EQ(Alleles(*t.Person(1).dna.GetAt(1)), (Ints{1, 3, 5}));  // once, not twice
    host.Finish();
}

TEST(ProjectMirroring, RemapMapsPositionsAndDropsRemovedAlleles) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    auto* db = new FrequencyDatabase("DB");
    db->systems.Append(MakeSystem("A", {{"1", 0.4}, {"2", 0.2}, {"3", 0.4}}));
    project.databases.Append(db);
    auto* p = new PersonRecord("P");
    p->dna.Append(Typing(1, 1, 3));
    p->dna.Append(Typing(1, 2, 3));
    project.persons.Append(p);
    auto* packed = new PersonRecord("Packed");
    packed->packed = true;
    ASSERT_TRUE(packed->packed_entries.Assign({{1, 1, 3}, {1, 2, 2}}));
    project.fs_database.Append(packed);
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
    // After this removal the typings still hold the old positions 1 to 3 until RemapAlleleIndices
    // runs.
    db->systems.GetAt(1)->alleles.RemoveAt(2);  // the allele-system editor removed allele "2"
    // Old alleles 1, 2, 3 of which 2 was removed: the map {0, -1, 1}.
    project.RemapAlleleIndices(1, {0, -1, 1});
    ASSERT_EQ(p->dna.GetCount(), 1);
    EXPECT_EQ(Alleles(*p->dna.GetAt(1)), (Ints{1, 1, 2}));
    EXPECT_EQ(packed->packed_entries.ToVectors(), (std::vector<Ints>{{1, 1, 2}}));
    host.Finish();
}

TEST(ProjectMirroring, RemoveSystemFromDnaDataRemovesEveryTypingOfIt) {
    ProjectData project;
    auto* p = new PersonRecord("P");
    p->dna.Append(Typing(2, 1, 1));
    p->dna.Append(Typing(1, 1, 2));
    p->dna.Append(Typing(2, 2, 2));
    p->dna.Append(Typing(3, 1, 2));
    project.persons.Append(p);
    auto* u = new PersonRecord("U");
    u->dna.Append(Typing(2, 1, 1));
    project.unidentified_persons.Append(u);
    // Typings of system 2 go from both person lists, and a typing of system 3 is renumbered to
    // system 2, so {3,1,2} reads {2,1,2} afterwards.
    project.RemoveSystemFromDnaData(2);
    ASSERT_EQ(p->dna.GetCount(), 2);
    EXPECT_EQ(Alleles(*p->dna.GetAt(1)), (Ints{1, 1, 2}));
    EXPECT_EQ(Alleles(*p->dna.GetAt(2)), (Ints{2, 1, 2}));
    EXPECT_EQ(u->dna.GetCount(), 0);
}

TEST(ProjectMirroring, RemovePersonFromRelationsKeepsTheDirectFlag) {
    ProjectData project;
    project.known_relations.Append(new RelationRecord{1, 3, 0});
    project.known_relations.Append(new RelationRecord{0, 2, 1});
    project.known_relations.Append(new RelationRecord{0, 0, 1});
    auto* pedigree = new PedigreeRecord("H");
    pedigree->relations.Append(new RelationRecord{3, 1, 0});
    pedigree->relations.Append(new RelationRecord{4, 2, 0});
    project.pedigrees.Append(pedigree);
    // A relation naming position 1 is dropped, and positions above 1 drop by one. {1,3,0} goes,
    // {0,2,1} becomes {0,1,1} with its direct flag kept, and {0,0,1} stays as it is. In the
    // pedigree, {3,1,0} goes and {4,2,0} becomes {3,1,0}.
    project.RemovePersonFromRelations(2);  // person at engine position 1
    ASSERT_EQ(project.known_relations.GetCount(), 2);
    const RelationRecord& r = *project.known_relations.GetAt(1);
    EXPECT_EQ(r.parent, 0);
    EXPECT_EQ(r.child, 1);
    EXPECT_EQ(r.direct, 1);
    EXPECT_EQ(project.known_relations.GetAt(2)->direct, 1);
    ASSERT_EQ(pedigree->relations.GetCount(), 1);
    EXPECT_EQ(pedigree->relations.GetAt(1)->parent, 3);
    EXPECT_EQ(pedigree->relations.GetAt(1)->child, 1);
}

TEST(ProjectMirroring, InvalidateResults) {
    ProjectData project;
    // The project is marked modified even when there is no result to clear.
    project.InvalidateResults();
    EXPECT_TRUE(project.IsModified());
    auto* pedigree = new PedigreeRecord("H");
    pedigree->lr = 3.5;
    project.pedigrees.Append(pedigree);
    // A pedigree's lr of -1.0 marks it as having no computed result.
    project.InvalidateResults();
    EXPECT_EQ(pedigree->lr, -1.0);
}

TEST(ProjectMirroring, ForcedMinorAlleleFrequencyReachesBothEnginesAndSurvivesAReload) {
    ui::headless::HeadlessHost host;
    SmallProject t;
    t.project.GetActiveSystems()->GetAt(1)->minor_allele_frequency = 0.05;
    t.project.GetActiveSystems()->GetAt(2)->minor_allele_frequency = 0.02;
    // Each system's minor_allele_frequency is copied into the minimum_frequency of both engines.
    // Engine system index 0 holds active system 1.
    t.project.SetForceMinorAlleleFrequency(true);
    for (int flag : {0, 1}) {
        kinship_engine* e = t.project.GetEngine(flag);
        EXPECT_EQ(e->systems[0]->minimum_frequency, 0.05);
        EXPECT_EQ(e->systems[1]->minimum_frequency, 0.02);
    }
    // The forced value survives the reload. Turning the force off then sets the engines' minimum
    // back to 0.0.
    ASSERT_TRUE(t.project.ReloadSystems());
    EXPECT_EQ(t.project.GetEngine(0)->systems[0]->minimum_frequency, 0.05);
    t.project.SetForceMinorAlleleFrequency(false);
    EXPECT_EQ(t.project.GetEngine(1)->systems[1]->minimum_frequency, 0.0);
    host.Finish();
}

TEST(DatabaseSwitch, PositionZeroOrBeyondTheList) {
    ui::headless::HeadlessHost host;
    SmallProject t;
    // Position 0 is accepted, while position 2, past the single database, is refused by both
    // calls. The assertions below show that none of the three calls moved the active database or
    // the engine's systems.
    EXPECT_TRUE(t.project.SwitchDatabase(0));
    EXPECT_FALSE(t.project.SwitchDatabase(2));
    EXPECT_FALSE(t.project.RemoveDatabase(2));
    EXPECT_EQ(t.project.active_database, 1);
    EXPECT_EQ(t.project.GetEngine(0)->system_count, 2);
    host.Finish();
}

TEST(EngineWrappers, CheckedOperations) {
    ProjectData project;
    int code = 0;
    // On a project with nothing loaded, the checked wrappers report code 1 for these arguments.
    engine_remove_genotype_checked(project.GetEngine(0), 0, 0, &code);
    EXPECT_EQ(code, 1);
    double priors[1];
    engine_compute_checked(project.GetEngine(0), 0, -1, -0.5, 0.0, 0.0, 0.0, -1, priors, nullptr, &code);
    EXPECT_EQ(code, 1);
}

TEST(DatabaseSwitch, SystemNamesDifferingInCaseCarryTheTypingsOver) {
    ui::headless::HeadlessHost host;
    TwoDatabases t;
    std::vector<NewAlleleQuestion> asked;
    // The question asker is called once per allele that a typing names and the target system
    // lacks. The answer {true, 0.02} adds that allele with frequency 0.02, after which the system
    // is renormalised.
    ASSERT_TRUE(t.project.SwitchDatabase(2, [&](const NewAlleleQuestion& q) {
        asked.push_back(q);
        return NewAlleleAnswer{true, 0.02};
    }));
    // One question for allele 17 of VWA, although three typings name it.
    ASSERT_EQ(asked.size(), 1u);
    // The question carries the first person that named the allele, and the database_size of the
    // target database.
    EXPECT_EQ(asked[0].allele_name, "17");
    EXPECT_EQ(asked[0].system_name, "VWA");
    EXPECT_EQ(asked[0].sample_id, "Anna");
    EXPECT_EQ(asked[0].database_size, 2500);

    const AlleleSystem& vwa = *t.project.databases.GetAt(2)->systems.GetAt(2);
    EXPECT_EQ(AlleleNames(vwa), (Names{"14", "16", "17", "18"}));
    double sum = 0.0;
    for (const AlleleRecord& a : vwa.alleles) sum += a.frequency;
    EXPECT_NEAR(sum, 1.0, 1e-10);
    // 0.02 / 1.02, held as a project file gives it back (ten significant digits).
    EXPECT_EQ(vwa.alleles.GetAt(3)->frequency, 0.01960784314);

    const PersonRecord& anna = *t.project.persons.GetAt(1);
    ASSERT_EQ(anna.dna.GetCount(), 1);  // TH01 is gone with the old database
    // Anna's VWA typing 17/18 now names positions 3 and 4 of the grown list, under system 2 of the
    // second database.
    EXPECT_EQ(Alleles(*anna.dna.GetAt(1)), (Ints{2, 3, 4}));
    EXPECT_EQ(anna.dna.GetAt(1)->GetAlleleName(1), "17");
    EXPECT_EQ(anna.dna.GetAt(1)->GetAlleleName(2), "18");
    EXPECT_EQ(Alleles(*t.project.persons.GetAt(2)->dna.GetAt(1)), (Ints{2, 3, 3}));
    EXPECT_EQ(Alleles(*t.project.unidentified_persons.GetAt(1)->dna.GetAt(1)), (Ints{2, 1, 3}));
    EXPECT_EQ(t.project.active_database, 2);
    EXPECT_EQ(t.project.GetParameters()->theta, 0.03);

    kinship_engine* e = t.project.GetEngine(0);
    // The engines hold the second database's systems, and only engine 0 holds the two case
    // persons.
    EXPECT_EQ(e->system_count, 2);
    EXPECT_EQ(e->allele_counts, (Ints{2, 4}));
    EXPECT_EQ(e->person_count, 2);
    EXPECT_EQ(t.project.GetEngine(1)->system_count, 2);
    EXPECT_EQ(t.project.GetEngine(1)->person_count, 0);
    host.Finish();
}

TEST(DatabaseSwitch, CancelLeavesTheTypingOutAndAsksOnlyOnce) {
    ui::headless::HeadlessHost host;
    TwoDatabases t;
    int questions = 0;
    ASSERT_TRUE(t.project.SwitchDatabase(2, [&](const NewAlleleQuestion&) {
        ++questions;
        return NewAlleleAnswer{};
    }));
    // An empty answer keeps the allele out and is still asked only once, so the three typings
    // naming 17 are all dropped with one question.
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(AlleleNames(*t.project.databases.GetAt(2)->systems.GetAt(2)), (Names{"14", "16", "18"}));
    // Every typing naming 17 is left out; nothing holds a position of -1.
    EXPECT_EQ(t.project.persons.GetAt(1)->dna.GetCount(), 0);
    EXPECT_EQ(t.project.persons.GetAt(2)->dna.GetCount(), 0);
    EXPECT_EQ(t.project.unidentified_persons.GetAt(1)->dna.GetCount(), 0);
    host.Finish();
}

TEST(DatabaseSwitch, AlleleNamesDifferingInCaseResolve) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    auto* first = new FrequencyDatabase("First");
    first->systems.Append(MakeSystem("SE33", {{"x", 0.5}, {"12", 0.5}}));
    auto* second = new FrequencyDatabase("Second");
    second->systems.Append(MakeSystem("se33", {{"12", 0.4}, {"X", 0.6}}));
    project.databases.Append(first);
    project.databases.Append(second);
    auto* p = new PersonRecord("P");
    p->dna.Append(Typing(1, 1, 2));
    project.persons.Append(p);
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
    // The allele names x and X match without any question, so the asker must not be called. The
    // typing x/12, held as 1/2, reads 2/1 in the second system, where 12 is first and X second,
    // with the stored order of the two alleles kept.
    ASSERT_TRUE(project.SwitchDatabase(2, [](const NewAlleleQuestion&) -> NewAlleleAnswer {
        ADD_FAILURE() << "no question expected";
        return {};
    }));
    ASSERT_EQ(p->dna.GetCount(), 1);
    EXPECT_EQ(Alleles(*p->dna.GetAt(1)), (Ints{1, 2, 1}));
    host.Finish();
}

TEST(DatabaseSwitch, ARefusedSystemStopsTheSwitchWithNothingChanged) {
    ui::headless::HeadlessHost host;
    TwoDatabases t;
    // A zero frequency makes the likelihood engine refuse the system, and the switch then returns
    // false with the message queued below.
    t.project.databases.GetAt(2)->systems.GetAt(1)->alleles.GetAt(1)->frequency = 0.0;  // refused
    host.script().message("Some error occured while switching database (system)\n"
                          "Allele system FGA: refused by the likelihood engine");
    EXPECT_FALSE(t.project.SwitchDatabase(2, MessageBoxes([](const NewAlleleQuestion&) { return NewAlleleAnswer{true, 0.1}; })));
    // The active database, the typings and the engines' allele counts all stay those of the first
    // database.
    EXPECT_EQ(t.project.active_database, 1);
    EXPECT_EQ(Alleles(*t.project.persons.GetAt(1)->dna.GetAt(1)), (Ints{1, 3, 4}));
    EXPECT_EQ(t.project.persons.GetAt(1)->dna.GetCount(), 2);
    EXPECT_EQ(t.project.GetEngine(0)->system_count, 2);
    EXPECT_EQ(t.project.GetEngine(0)->allele_counts, (Ints{4, 2}));
    host.Finish();
}

TEST(DatabaseSwitch, APedigreeWithNegativeExtrasStopsTheSwitch) {
    ui::headless::HeadlessHost host;
    TwoDatabases t;
    auto* bad = new PedigreeRecord("Bad");
    // A negative count of extra persons in any pedigree stops the switch, with its own message.
    bad->extra_males = -1;
    t.project.pedigrees.Append(bad);
    host.script().message("Some error occured while switching database (pedigree)\n"
                          "Pedigree Bad: negative number of extra persons");
    EXPECT_FALSE(t.project.SwitchDatabase(2, MessageBoxes([](const NewAlleleQuestion&) { return NewAlleleAnswer{true, 0.1}; })));
    EXPECT_EQ(t.project.active_database, 1);
    // The second database's VWA still holds three alleles, although the asker would have added
    // one.
    EXPECT_EQ(t.project.databases.GetAt(2)->systems.GetAt(2)->alleles.GetCount(), 3);
    // A reload does not look at the pedigrees.
    EXPECT_TRUE(t.project.ReloadSystems(MessageBoxes()));
    host.Finish();
}

TEST(DatabaseSwitch, RemovingADatabaseFollowsTheOneThatRemainsFirst) {
    ui::headless::HeadlessHost host;
    TwoDatabases t;
    auto keep_out = [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; };
    // After the first database goes, the second moves to position 1 and becomes active, and the
    // engines are loaded from it.
    ASSERT_TRUE(t.project.RemoveDatabase(1, keep_out));
    ASSERT_EQ(t.project.databases.GetCount(), 1);
    EXPECT_EQ(t.project.databases.GetAt(1)->name, "Second");
    EXPECT_EQ(t.project.active_database, 1);
    // The engines hold the second database's systems.
    EXPECT_EQ(t.project.GetEngine(0)->allele_counts, (Ints{2, 3}));

    // Removing the only database leaves "Untitled database", which has no systems: typings go.
    ASSERT_TRUE(t.project.RemoveDatabase(1, keep_out));
    ASSERT_EQ(t.project.databases.GetCount(), 1);
    EXPECT_EQ(t.project.databases.GetAt(1)->name, "Untitled database");
    EXPECT_EQ(t.project.GetEngine(0)->system_count, 0);
    host.Finish();
}

TEST(ReloadSystems, RemovesEverySystemTheEnginesHoldAndRenormalises) {
    ui::headless::HeadlessHost host;
    SmallProject t;
    ItemList<AlleleSystem>& systems = *t.project.GetActiveSystems();
    // The system is taken out of the list and of the typings before the reload, as the
    // allele-system editor does.
    systems.RemoveAt(2);
    t.project.RemoveSystemFromDnaData(2);
    systems.GetAt(1)->alleles.GetAt(1)->frequency = 0.6;  // sum 1.4
    ASSERT_TRUE(t.project.ReloadSystems());
    EXPECT_EQ(t.project.GetEngine(0)->system_count, 1);
    EXPECT_EQ(t.project.GetEngine(1)->system_count, 1);
    // The frequencies sum to 1.4 after this edit, so 0.6 becomes 0.6 / 1.4 = 0.428571428571...,
    // which is 0.4285714286 at ten significant digits.
    EXPECT_EQ(systems.GetAt(1)->alleles.GetAt(1)->frequency, 0.4285714286);  // 0.6 / 1.4 as a file gives it
    host.Finish();
}

TEST(ReloadSystems, RefusesAFrequencySumOfZero) {
    ui::headless::HeadlessHost host;
    SmallProject t;
    for (AlleleRecord& a : t.project.GetActiveSystems()->GetAt(2)->alleles) a.frequency = 0.0;
    // A sum of 0 cannot be normalised, so the reload is refused and the engines keep both systems.
    host.script().message("Allele system B: the allele frequencies sum to 0.\nThe allele systems were not reloaded.");
    EXPECT_FALSE(t.project.ReloadSystems(MessageBoxes()));
    EXPECT_EQ(t.project.GetEngine(0)->system_count, 2);
    host.Finish();
}

TEST(ReloadSystems, HandsAUserMatrixToTheEngines) {
    ui::headless::HeadlessHost host;
    SmallProject t;
    AlleleSystem& b = *t.project.GetActiveSystems()->GetAt(2);
    b.male_model = 6;
    b.male_rate = 0.01;
    // The matrix is 3 by 3 because B has three alleles and no silent allele, and each row sums to
    // 1.
    auto m = std::make_shared<MutationMatrix>(3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m->At(i, j) = i == j ? 0.98 : 0.01;
    b.male_matrix = m;
    ASSERT_TRUE(t.project.ReloadSystems());

    // A user matrix of the wrong size is refused with a message instead of reaching the engines.
    b.male_matrix = std::make_shared<MutationMatrix>(2);
    host.script().message(
        "Some error occured while switching database (system)\nAllele system B: male mutation matrix: The user "
        "mutation matrix has 2 rows where the allele list needs 3.");
    host.script().message("Allele system B: male mutation matrix: The user mutation matrix has 2 rows where the "
                          "allele list needs 3..\nThe allele systems were not reloaded.");
    EXPECT_FALSE(t.project.SwitchDatabase(1, MessageBoxes([](const NewAlleleQuestion&) { return NewAlleleAnswer{}; })));
    EXPECT_FALSE(t.project.ReloadSystems(MessageBoxes()));
    host.Finish();
}

TEST(InsertAlleleIntoSystem, SortedPlaceRenormalisationAndEngines) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    auto* db = new FrequencyDatabase("DB");
    db->systems.Append(MakeSystem("S", {{"14", 0.5}, {"16", 0.5}}));
    project.databases.Append(db);
    auto* p = new PersonRecord("P");
    p->dna.Append(Typing(1, 1, 2));
    project.persons.Append(p);
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));

    // The name 15 goes between 14 and 16, and its 1-based place, 2, is returned. The frequencies
    // are divided by their new sum of 1.1, and both engines grow to three alleles.
    const int q = InsertAlleleIntoSystem("15", 0.1, &db->systems, 1, project.GetEngine(0), project.GetEngine(1));
    EXPECT_EQ(q, 2);
    const AlleleSystem& s = *db->systems.GetAt(1);
    EXPECT_EQ(AlleleNames(s), (Names{"14", "15", "16"}));
    // 0.5 / 1.1 and 0.1 / 1.1, held as a project file gives them back (ten significant digits).
    EXPECT_EQ(s.alleles.GetAt(1)->frequency, 0.4545454545);
    EXPECT_EQ(s.alleles.GetAt(2)->frequency, 0.09090909091);
    EXPECT_EQ(s.alleles.GetAt(3)->frequency, 0.4545454545);
    // The allele 16, now third, has work_number 2.
    EXPECT_EQ(s.alleles.GetAt(3)->work_number, 2);
    EXPECT_EQ(project.GetEngine(0)->allele_counts, (Ints{3}));
    EXPECT_EQ(project.GetEngine(1)->allele_counts, (Ints{3}));
    // The insertion leaves the typings alone until the shift is called, which turns 14/16, held as
    // 1/2, into 1/3.
    project.ShiftAlleleIndices(1, q, nullptr);
    EXPECT_EQ(Alleles(*p->dna.GetAt(1)), (Ints{1, 1, 3}));
    // A system position past the one-system list gives 0, and null engines are accepted.
    EXPECT_EQ(InsertAlleleIntoSystem("1", 0.1, &db->systems, 2, nullptr, nullptr), 0);
    host.Finish();
}

TEST(InsertAlleleIntoSystem, GrowsAUserMatrixAndKeepsTheSilentAlleleLast) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    auto* db = new FrequencyDatabase("DB");
    AlleleSystem* s = MakeSystem("S", {{"10", 0.5}, {"12", 0.4}});
    s->silent_frequency = 0.1;
    s->female_model = 6;
    auto m = std::make_shared<MutationMatrix>(3);
    m->At(0, 0) = 0.9;
    m->At(0, 1) = 0.1;
    m->At(1, 0) = 0.2;
    m->At(1, 1) = 0.8;
    m->At(2, 2) = 1.0;
    s->female_matrix = m;
    db->systems.Append(s);
    project.databases.Append(db);
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
    // The engine count of 3 covers the two named alleles and the silent allele.
    EXPECT_EQ(project.GetEngine(0)->allele_counts, (Ints{3}));

    // The silent allele keeps the last place of the matrix. The new allele 11 takes row and column
    // 1, with 1 on its diagonal and 0 elsewhere, and the old rows and columns 1 and 2 move to 2
    // and 3.
    EXPECT_EQ(InsertAlleleIntoSystem("11", 0.1, &db->systems, 1, project.GetEngine(0), project.GetEngine(1)), 2);
    ASSERT_EQ(s->female_matrix->Size(), 4);
    const double expected[4][4] = {{0.9, 0, 0.1, 0}, {0, 1, 0, 0}, {0.2, 0, 0.8, 0}, {0, 0, 0, 1}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(s->female_matrix->At(i, j), expected[i][j]) << i << "," << j;
    // The grown matrix is a new object, so the old shared pointer still sees a 3 by 3 matrix.
    EXPECT_EQ(m->Size(), 3);  // the matrix the engines had before is left as it was
    EXPECT_EQ(project.GetEngine(0)->allele_counts, (Ints{4}));
    // The silent frequency is renormalised with the named alleles: 0.1 / 1.1.
    EXPECT_NEAR(s->silent_frequency, 0.1 / 1.1, 1e-12);
    host.Finish();
}

}  // namespace

namespace {

using namespace project_test;

// The questions come in the order of the person lists (case persons, unidentified persons,
// reference-family members, familial-search database, familial-search profiles, then the rest)
// and, within a person, from the last typing to the first.
TEST(DatabaseSwitch, QuestionsFollowThePersonListsAndTheTypingsFromLastToFirst) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    auto* first = new FrequencyDatabase("First");
    first->systems.Append(MakeSystem("A", {{"1", 0.5}, {"2", 0.5}}));
    first->systems.Append(MakeSystem("B", {{"3", 0.5}, {"4", 0.5}}));
    auto* second = new FrequencyDatabase("Second");
    second->systems.Append(MakeSystem("A", {{"9", 1.0}}));
    second->systems.Append(MakeSystem("B", {{"9", 1.0}}));
    project.databases.Append(first);
    project.databases.Append(second);
    auto typed = [](const char* name, int system, int a) {
        auto* p = new PersonRecord(name);
        p->dna.Append(new DnaObservation(system, a, a));
        // Each person made here holds one homozygous typing at allele a of the given system.
        return p;
    };
    project.fs_profiles.Append(typed("Profile", 1, 1));         // allele 1 of A
    project.unidentified_persons.Append(typed("Unidentified", 1, 2));  // allele 2 of A
    auto* person = new PersonRecord("Case");
    person->dna.Append(new DnaObservation(1, 1, 1));  // asked second: its typings go from last to first
    person->dna.Append(new DnaObservation(2, 1, 2));  // B 3/4
    project.persons.Append(person);
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));

    std::vector<std::string> asked;
    ASSERT_TRUE(project.SwitchDatabase(2, [&](const NewAlleleQuestion& q) {
        asked.push_back(q.sample_id + " " + q.system_name + " " + q.allele_name);
        return NewAlleleAnswer{true, 0.1};
    }));
    // The profile's allele 1 of A is not asked again, because the case person's question for it
    // already came. Within the typing B 3/4, allele 3 is asked before allele 4.
    EXPECT_EQ(asked, (std::vector<std::string>{"Case B 3", "Case B 4", "Case A 1", "Unidentified A 2"}));
    host.Finish();
}

// Switching to the active database itself when it holds two systems whose names differ only in
// letter case: the typings of the second are carried to the first, whose new allele must not move
// the alleles that the first system's own typings name.
TEST(DatabaseSwitch, AnAlleleAddedOnTheWayDoesNotMoveTypingsStillToBeCarried) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    auto* db = new FrequencyDatabase("DB");
    db->systems.Append(MakeSystem("vWA", {{"16", 0.5}, {"17", 0.5}}));
    db->systems.Append(MakeSystem("VWA", {{"14", 1.0}}));
    project.databases.Append(db);
    auto* p = new PersonRecord("P");
    p->dna.Append(new DnaObservation(1, 1, 2));  // 16/17
    project.persons.Append(p);
    auto* q = new PersonRecord("Q");
    q->dna.Append(new DnaObservation(2, 1, 1));  // 14/14 of the second system
    project.persons.Append(q);
    ASSERT_EQ(project.active_database, 1);

    // Switching to the already active database still carries the second system's typings over to
    // the first. The 14 they name is added at place 1, and the answer {true, 0.1} lets it in.
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{true, 0.1}; }));
    const AlleleSystem& vwa = *db->systems.GetAt(1);
    ASSERT_EQ(AlleleNames(vwa), (std::vector<std::string>{"14", "16", "17"}));
    // The insertion at place 1 shifted p's 16/17 from 1/2 to 2/3 exactly once.
    EXPECT_EQ(Alleles(*p->dna.GetAt(1)), (std::vector<int>{1, 2, 3}));  // still 16/17
    // q's typing, formerly of system 2, now names the inserted 14 at position 1 of system 1, and
    // was not shifted with p's.
    EXPECT_EQ(Alleles(*q->dna.GetAt(1)), (std::vector<int>{1, 1, 1}));  // 14/14 of the first system
    host.Finish();
}

}  // namespace

namespace {

using namespace project_test;

// After a system is removed, the engines' per-system likelihoods must belong to the systems that
// remain: engine position s - 1 names active system s.
TEST(ProjectMirroring, RemovingASystemTakesItOutOfBothEngines) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    auto* db = new FrequencyDatabase("DB");
    db->systems.Append(MakeSystem("A", {{"1", 0.5}, {"2", 0.5}}));
    db->systems.Append(MakeSystem("B", {{"3", 0.1}, {"4", 0.9}}));
    project.databases.Append(db);
    auto* p = new PersonRecord("P");
    p->dna.Append(new DnaObservation(1, 1, 2));
    p->dna.Append(new DnaObservation(2, 2, 2));
    project.persons.Append(p);
    project.pedigrees.Append(new PedigreeRecord("H"));
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));

    db->systems.RemoveAt(1);
    project.RemoveSystemFromDnaData(1);
    // RemoveSystemFromDnaData alone already updates both engines: each now holds only B's two
    // alleles, without any reload.
    for (int flag : {0, 1}) EXPECT_EQ(project.GetEngine(flag)->allele_counts, (std::vector<int>{2}));
    double prior = 0.0, likelihood = 0.0;
    int code = -1;
    // The person's typing of B, held as system 2, is now system 1 and engine position 0.
    engine_compute(project.GetEngine(0), 1, -1, 5.0, 0.0, 0.0, 0.0, 3, &prior, &likelihood, &code);
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(likelihood, 0.9 * 0.9, 1e-12);  // 4/4 of system B
    // A reload afterwards, as the allele-system editor does, changes nothing.
    ASSERT_TRUE(project.ReloadSystems());
    EXPECT_EQ(project.GetEngine(0)->allele_counts, (std::vector<int>{2}));
    host.Finish();
}

}  // namespace

namespace {

using namespace project_test;

// Frequencies stored as counts are normalised by the reload and by the switch, also in a system
// whose extended stepwise matrix the project builds.
TEST(ReloadSystems, NormalisesCountsOfAnExtendedStepwiseSystem) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    auto* db = new FrequencyDatabase("DB");
    // These frequencies are counts summing to 10, so the switch turns "10" into 5 / 10 = 0.5.
    AlleleSystem* s = MakeSystem("S", {{"9", 3.0}, {"10", 5.0}, {"11", 2.0}});
    // Male model 5 with a rate and a range gives a system whose extended stepwise matrix the
    // project builds, with no user matrix.
    s->male_model = 5;
    s->male_rate = 0.002;
    s->male_range = 0.5;
    db->systems.Append(s);
    project.databases.Append(db);
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
    EXPECT_NEAR(s->alleles.GetAt(2)->frequency, 0.5, 1e-15);
    s->alleles.GetAt(2)->frequency = 8.0;  // counts again
    ASSERT_TRUE(project.ReloadSystems());
    // The sum is now 0.3 + 8 + 0.2 = 8.5, so 8 / 8.5 = 0.94117647058... becomes 0.9411764706 at
    // ten significant digits.
    EXPECT_EQ(s->alleles.GetAt(2)->frequency, 0.9411764706);  // 8 / 8.5 as a project file gives it
    EXPECT_EQ(project.GetEngine(0)->allele_counts, (std::vector<int>{3}));
    host.Finish();
}

// Frequencies that sum to 1 but for rounding (decimal tables as typed or read) are normalised
// once: further reloads and switches hold them, and the case's likelihoods, bit for bit, where
// dividing by their sum again and again moved them by an ulp at a time.
TEST(ReloadSystems, ReloadsAndSwitchesLeaveNormalisedFrequenciesAsTheyAre) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    auto* db = new FrequencyDatabase("DB");
    // The decimal frequencies of each system add to exactly 1, but their floating-point sum can
    // miss 1 by rounding, which is the case this test covers.
    db->systems.Append(MakeSystem("S1", {{"9", 0.008}, {"10", 0.012}, {"11", 0.14}, {"12", 0.125}, {"13", 0.165},
                                         {"14", 0.15}, {"15", 0.13}, {"16", 0.12}, {"17", 0.07}, {"18", 0.04},
                                         {"19", 0.025}, {"20", 0.01}, {"21", 0.005}}));
    db->systems.Append(MakeSystem("S2", {{"6", 0.08}, {"7", 0.26}, {"8", 0.015}, {"9", 0.36}, {"10", 0.02},
                                         {"11", 0.16}, {"12", 0.03}, {"13", 0.05}, {"14", 0.01}, {"15", 0.015}}));
    project.databases.Append(db);
    auto* mother = new PersonRecord("Mother");
    mother->dna.Append(Typing(1, 7, 8));
    mother->dna.Append(Typing(2, 4, 8));
    project.persons.Append(mother);
    auto* child = new PersonRecord("Child");
    child->dna.Append(Typing(1, 7, 7));
    child->dna.Append(Typing(2, 4, 6));
    project.persons.Append(child);
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
    // Both calls must return 0 for the case to have a pedigree whose likelihoods engine 0
    // computes.
    ASSERT_EQ(AddKnownRelation(project, 1, 2), 0);
    ASSERT_EQ(AddCasePedigree(project, "Mother and child", 0, 0), 0);
    auto frequencies = [&] {
        // The frequencies are compared as raw bit patterns, so a change of one ulp in any allele
        // fails the test.
        std::vector<std::uint64_t> bits;
        for (const AlleleSystem& system : *project.GetActiveSystems())
            for (const AlleleRecord& allele : system.alleles) bits.push_back(std::bit_cast<std::uint64_t>(allele.frequency));
        return bits;
    };
    auto likelihoods = [&] {
        kinship_engine* e = project.GetEngine(0);
        // values gets one entry per engine system, to receive each system's likelihood.
        std::vector<double> priors(1), values(static_cast<size_t>(e->system_count));
        int code = 1;
        engine_compute(e, 1, -1, 1.0, 0.0, 0.0, 0.02, -1, priors.data(), values.data(), &code);
        EXPECT_EQ(code, 0);
        std::vector<std::uint64_t> bits;
        for (double v : values) bits.push_back(std::bit_cast<std::uint64_t>(v));
        return bits;
    };
    const std::vector<std::uint64_t> first = frequencies();
    const std::vector<std::uint64_t> first_values = likelihoods();
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Odd rounds reload the systems and even rounds switch to the same database, so both paths
        // are checked against the first normalisation.
        ASSERT_TRUE(round % 2 ? project.ReloadSystems()
                              : project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
        EXPECT_EQ(frequencies(), first);
        EXPECT_EQ(likelihoods(), first_values);
    }
    host.Finish();
}

}  // namespace
