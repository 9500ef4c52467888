// A case built through ProjectData (edit functions and the database switch) computes the same
// likelihoods as the same case entered straight into an engine, and both match values computed
// by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "core/project/engine_wrappers.h"
#include "core/project/project_data.h"
#include "project_test_util.h"
#include "ui/headless/headless_host.h"

namespace {

using namespace project_test;

constexpr double kMaleRate = 0.002;

// System S1: a 0.1, b 0.2, c 0.7; system S2: p 0.4, q 0.6. Male mutation (equal probability,
// rate 0.002) at S1 only.
FrequencyDatabase* MakeDatabase(const char* name, const char* s1, const char* s2) {
    auto* db = new FrequencyDatabase(name);
    AlleleSystem* a = MakeSystem(s1, {{"10", 0.1}, {"11", 0.2}, {"12", 0.7}});
    a->male_model = 0;  // not set: must reach the engine as equal probability
    a->male_rate = kMaleRate;
    db->systems.Append(a);
    db->systems.Append(MakeSystem(s2, {{"7", 0.4}, {"8", 0.6}}));
    return db;
}

struct Likelihoods {
    std::vector<double> priors;
    std::vector<double> values;  // pedigree p, system s at p * systems + s
    int code = -1;
};

Likelihoods Compute(kinship_engine* e, const CalculationParameters& p) {
    Likelihoods out;
    const int pedigrees = e->pedigrees.pedigree_count;
    out.priors.assign(pedigrees, 0.0);
    out.values.assign(pedigrees * e->system_count, 0.0);
    engine_compute_checked(e, 1, -1, p.generation_parameter, p.inbreeding, p.promiscuity, p.theta,
                           p.max_generations, out.priors.data(), out.values.data(), &out.code);
    return out;
}

// The case: alleged father AF (10/10, 7/7), mother M (12/12, 8/8), child C (11/12, 7/8);
// known relation M -> C; pedigree 1 without AF as father, pedigree 2 with AF -> C.
void BuildThroughProject(ProjectData& project) {
    ASSERT_EQ(AddCasePerson(project, "AF", 1, 1960, false), 0);
    ASSERT_EQ(AddCasePerson(project, "M", 0, 1962, false), 0);
    ASSERT_EQ(AddCasePerson(project, "C", 0, 1990, true), 0);
    ASSERT_EQ(SetCaseGenotype(project, 1, 1, 1, 1), 0);
    ASSERT_EQ(SetCaseGenotype(project, 1, 2, 1, 1), 0);
    ASSERT_EQ(SetCaseGenotype(project, 2, 1, 3, 3), 0);
    ASSERT_EQ(SetCaseGenotype(project, 2, 2, 2, 2), 0);
    ASSERT_EQ(SetCaseGenotype(project, 3, 1, 2, 3), 0);
    ASSERT_EQ(SetCaseGenotype(project, 3, 2, 1, 2), 0);
    ASSERT_EQ(AddKnownRelation(project, 2, 3), 0);
    ASSERT_EQ(AddCasePedigree(project, "Unrelated", 0, 0), 0);
    ASSERT_EQ(AddCasePedigree(project, "Paternity", 0, 0), 0);
    ASSERT_EQ(AddPedigreeRelation(project, 2, 0, 2, false), 0);
}

void BuildDirectly(kinship_engine* e) {
    engine_init(e);
    int pos = 0, code = 0;
    engine_add_person(e, 1, 1960, 0, &pos, &code);
    engine_add_person(e, 0, 1962, 0, &pos, &code);
    engine_add_person(e, 0, 1990, 1, &pos, &code);
    engine_add_relation(e, 1, 2, nullptr, &code);
    ASSERT_EQ(code, 0);
    const double f1[] = {0.1, 0.2, 0.7};
    engine_add_system(e, 3, f1, 0, 0, 0, 0.0, kMaleRate, 0.1, 0.1, 0.0, 1, &pos, &code);
    ASSERT_EQ(code, 0);
    const double f2[] = {0.4, 0.6};
    engine_add_system(e, 2, f2, 0, 0, 0, 0.0, 0.0, 0.1, 0.1, 0.0, 1, &pos, &code);
    ASSERT_EQ(code, 0);
    const int genotypes[3][2][2] = {{{0, 0}, {0, 0}}, {{2, 2}, {1, 1}}, {{1, 2}, {0, 1}}};
    for (int p = 0; p < 3; ++p)
        for (int s = 0; s < 2; ++s) {
            engine_set_genotype(e, p, s, genotypes[p][s][0], genotypes[p][s][1], &code);
            ASSERT_EQ(code, 0);
        }
    ASSERT_EQ(pedigree_set_add_pedigree(&e->pedigrees, 0, 0), 0);
    ASSERT_EQ(pedigree_set_add_pedigree(&e->pedigrees, 0, 0), 1);
    engine_add_pedigree_relation(e, 1, 0, 2, &code);
    ASSERT_EQ(code, 0);
}

// Hand values. Founders contribute their genotype frequencies; the child's term is what its
// parents (or a random allele for an untyped father) pass on.
std::vector<double> HandValues() {
    const double af1 = 0.1 * 0.1, m1 = 0.7 * 0.7;
    const double af2 = 0.4 * 0.4, m2 = 0.6 * 0.6;
    // S1: the mother passes 12; the father must pass 11. AF (10/10) passes 10, which mutates to
    // 11 with probability rate / (n - 1).
    const double c1_unrelated = 0.2, c1_paternity = kMaleRate / 2;
    // S2: the mother passes 8, the father 7.
    const double c2_unrelated = 0.4, c2_paternity = 1.0;
    return {af1 * m1 * c1_unrelated, af2 * m2 * c2_unrelated, af1 * m1 * c1_paternity, af2 * m2 * c2_paternity};
}

TEST(CaseThroughProject, MatchesTheEngineDirectlyAndHandValues) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    project.databases.Append(MakeDatabase("DB", "S1", "S2"));
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
    BuildThroughProject(project);
    ASSERT_EQ(project.pedigrees.GetAt(2)->index, 1);

    const CalculationParameters& params = *project.GetParameters();
    const Likelihoods through = Compute(project.GetEngine(0), params);
    ASSERT_EQ(through.code, 0);

    EnginePtr direct(new kinship_engine);
    BuildDirectly(direct.get());
    const Likelihoods straight = Compute(direct.get(), params);
    ASSERT_EQ(straight.code, 0);

    const std::vector<double> hand = HandValues();
    ASSERT_EQ(through.values.size(), hand.size());
    for (std::size_t i = 0; i < hand.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(through.values[i], hand[i], 1e-12 * hand[i]);
        EXPECT_EQ(through.values[i], straight.values[i]);
    }
    for (std::size_t i = 0; i < through.priors.size(); ++i) EXPECT_EQ(through.priors[i], straight.priors[i]);
    host.Finish();
}

TEST(CaseThroughProject, ASwitchToTheSameSystemsKeepsTheLikelihoods) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    project.databases.Append(MakeDatabase("First", "S1", "S2"));
    // The same systems in the other order and letter case, with the alleles listed differently.
    auto* second = new FrequencyDatabase("Second");
    AlleleSystem* s2 = MakeSystem("s2", {{"8", 0.6}, {"7", 0.4}});
    AlleleSystem* s1 = MakeSystem("s1", {{"12", 0.7}, {"11", 0.2}, {"10", 0.1}});
    s1->male_model = 1;
    s1->male_rate = kMaleRate;
    second->systems.Append(s2);
    second->systems.Append(s1);
    project.databases.Append(second);
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
    BuildThroughProject(project);
    const Likelihoods before = Compute(project.GetEngine(0), *project.GetParameters());
    ASSERT_EQ(before.code, 0);

    ASSERT_TRUE(project.SwitchDatabase(2, [](const NewAlleleQuestion&) -> NewAlleleAnswer {
        ADD_FAILURE() << "no question expected";
        return {};
    }));
    const Likelihoods after = Compute(project.GetEngine(0), *project.GetParameters());
    ASSERT_EQ(after.code, 0);
    // Systems swapped places: pedigree p, old system s is new system 1 - s.
    for (int p = 0; p < 2; ++p)
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE(p * 2 + s);
            EXPECT_NEAR(after.values[p * 2 + (1 - s)], before.values[p * 2 + s], 1e-15);
        }
    EXPECT_EQ(project.pedigrees.GetAt(2)->index, 1);
    host.Finish();
}

// Two men F1 and F2 and a girl C, without years, over MakeDatabase.
void TwoMenAndAChild(ProjectData& project) {
    project.databases.Append(MakeDatabase("DB", "S1", "S2"));
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
    ASSERT_EQ(AddCasePerson(project, "F1", 1, -1, false), 0);
    ASSERT_EQ(AddCasePerson(project, "F2", 1, -1, false), 0);
    ASSERT_EQ(AddCasePerson(project, "C", 0, -1, false), 0);
}

TEST(CaseEdits, AKnownRelationDeletesThePedigreesThatRefuseIt) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    TwoMenAndAChild(project);
    ASSERT_EQ(AddCasePedigree(project, "A", 0, 0), 0);
    ASSERT_EQ(AddCasePedigree(project, "B", 0, 0), 0);
    ASSERT_EQ(AddCasePedigree(project, "C", 0, 0), 0);
    ASSERT_EQ(AddPedigreeRelation(project, 2, 0, 2, false), 0);  // B: F1 fathers C
    // F2 -> C as a known relation cannot hold in B.
    ASSERT_EQ(AddKnownRelation(project, 2, 3), 0);
    ASSERT_EQ(project.pedigrees.GetCount(), 2);
    EXPECT_EQ(project.pedigrees.GetAt(1)->name, "A");
    EXPECT_EQ(project.pedigrees.GetAt(2)->name, "C");
    EXPECT_EQ(project.pedigrees.GetAt(2)->index, 1);
    EXPECT_EQ(project.GetEngine(0)->pedigrees.pedigree_count, 2);
    // The same person cannot be its own parent: nothing changes.
    EXPECT_NE(AddKnownRelation(project, 3, 3), 0);
    EXPECT_EQ(project.known_relations.GetCount(), 1);
    host.Finish();
}

// Every record in list order names the engine pedigree at its position, and that pedigree holds
// exactly the record's links (identity links aside) and the known relations.
void ExpectRecordsMirrorTheEngine(const ProjectData& project) {
    const pedigree_set& set = project.GetEngine(0)->pedigrees;
    ASSERT_EQ(set.pedigree_count, project.pedigrees.GetCount());
    int position = 0;
    for (const PedigreeRecord& record : project.pedigrees) {
        SCOPED_TRACE(record.name);
        EXPECT_EQ(record.index, position);
        const Pedigree* pedigree = pedigree_set_at(&set, position++);
        ASSERT_NE(pedigree, nullptr);
        EXPECT_EQ(pedigree_extra_females(pedigree), record.extra_females);
        EXPECT_EQ(pedigree_extra_males(pedigree), record.extra_males);
        int expected_links = 0;
        auto holds = [pedigree](const RelationRecord& r) {
            return (pedigree->sex[r.parent] == 1 ? pedigree->father : pedigree->mother)[r.child] == r.parent;
        };
        for (const RelationRecord& r : record.relations) {
            if (r.direct != 0) continue;
            EXPECT_TRUE(holds(r)) << r.parent << " -> " << r.child;
            ++expected_links;
        }
        for (const RelationRecord& r : project.known_relations) {
            EXPECT_TRUE(holds(r)) << r.parent << " -> " << r.child;
            ++expected_links;
        }
        int links = 0;
        for (int x = 0; x < pedigree->total; ++x) links += (pedigree->father[x] >= 0) + (pedigree->mother[x] >= 0);
        EXPECT_EQ(links, expected_links);
    }
}

// Records keep the engine's numbering through pedigrees added, one removed in the middle, and a known
// relation that deletes some and takes over another's own copy; the deleted ones are named in order.
TEST(CaseEdits, PedigreeRecordsKeepTheEngineNumbering) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    TwoMenAndAChild(project);
    for (const char* name : {"P1", "P2", "P3", "P4", "P5", "P6"}) ASSERT_EQ(AddCasePedigree(project, name, 0, 1), 0);
    ASSERT_EQ(AddPedigreeRelation(project, 2, 0, 2, false), 0);  // P2: F1 fathers C
    ASSERT_EQ(AddPedigreeRelation(project, 5, 0, 2, false), 0);  // P5 too
    ASSERT_EQ(AddPedigreeRelation(project, 4, 1, 2, false), 0);  // P4: F2 fathers C
    ASSERT_EQ(AddPedigreeRelation(project, 6, 3, 0, false), 0);  // P6: the extra man fathers F1
    ExpectRecordsMirrorTheEngine(project);

    ASSERT_EQ(RemoveCasePedigree(project, 3), 0);
    ExpectRecordsMirrorTheEngine(project);

    std::vector<std::string> removed{"left over"};
    ASSERT_EQ(AddKnownRelation(project, 2, 3, &removed), 0);  // F2 -> C: P2 and P5 name another father
    EXPECT_EQ(removed, (std::vector<std::string>{"P2", "P5"}));
    std::vector<std::string> names;
    for (const PedigreeRecord& r : project.pedigrees) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"P1", "P4", "P6"}));
    EXPECT_EQ(project.pedigrees.GetAt(2)->relations.GetCount(), 0);  // P4's own copy went to the known ones
    ExpectRecordsMirrorTheEngine(project);

    // The known relation again is refused and changes nothing; once removed, a pedigree may hold it.
    EXPECT_EQ(AddKnownRelation(project, 2, 3, &removed), 3);
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(AddPedigreeRelation(project, 1, 1, 2, false), 3);
    ASSERT_EQ(RemoveKnownRelation(project, 1), 0);
    EXPECT_EQ(AddPedigreeRelation(project, 1, 1, 2, false), 0);
    ExpectRecordsMirrorTheEngine(project);
    host.Finish();
}

// A pedigree's own link that later becomes a known relation, and is then removed as one: the
// engine and the record must describe the same pedigree, so that rebuilding the engines from the
// records (a database switch) gives the same likelihoods.
TEST(CaseEdits, AKnownRelationTakesOverThePedigreesOwnCopy) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    project.databases.Append(MakeDatabase("DB", "S1", "S2"));
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
    BuildThroughProject(project);  // pedigree 2 holds its own link AF -> C
    ASSERT_EQ(AddKnownRelation(project, 1, 3), 0);
    EXPECT_EQ(project.pedigrees.GetAt(2)->relations.GetCount(), 0);
    // A second copy of a link the pedigree already holds through the known relations is refused.
    EXPECT_EQ(AddPedigreeRelation(project, 2, 0, 2, false), 3);
    ASSERT_EQ(RemoveKnownRelation(project, 2), 0);

    const Likelihoods before = Compute(project.GetEngine(0), *project.GetParameters());
    ASSERT_EQ(before.code, 0);
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
    const Likelihoods after = Compute(project.GetEngine(0), *project.GetParameters());
    ASSERT_EQ(after.code, 0);
    EXPECT_EQ(after.values, before.values);
    // Neither pedigree names AF as C's father any more: both give the unrelated values.
    EXPECT_EQ(after.values[2], after.values[0]);
    host.Finish();
}

TEST(CaseEdits, ALinkIsHeldOnceByAPedigree) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    project.databases.Append(MakeDatabase("DB", "S1", "S2"));
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
    BuildThroughProject(project);
    EXPECT_EQ(AddPedigreeRelation(project, 2, 0, 2, false), 3);
    EXPECT_EQ(project.pedigrees.GetAt(2)->relations.GetCount(), 1);
    // Removing the one copy leaves record and engine alike.
    ASSERT_EQ(RemovePedigreeRelation(project, 2, 1), 0);
    const Likelihoods values = Compute(project.GetEngine(0), *project.GetParameters());
    EXPECT_EQ(values.values[2], values.values[0]);
    host.Finish();
}

TEST(CaseEdits, RemovingAPersonRenumbersRelationsAndEngine) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    project.databases.Append(MakeDatabase("DB", "S1", "S2"));
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
    ASSERT_EQ(AddCasePerson(project, "A", 1, -1, false), 0);
    ASSERT_EQ(AddCasePerson(project, "B", 0, -1, false), 0);
    ASSERT_EQ(AddCasePerson(project, "C", 0, -1, false), 0);
    ASSERT_EQ(AddKnownRelation(project, 2, 3), 0);
    ASSERT_EQ(AddCasePedigree(project, "H", 0, 0), 0);
    ASSERT_EQ(AddPedigreeRelation(project, 1, 0, 2, true), 0);  // identity link: record only
    ASSERT_EQ(RemoveCasePerson(project, 2), 0);
    EXPECT_EQ(project.known_relations.GetCount(), 0);
    ASSERT_EQ(project.pedigrees.GetAt(1)->relations.GetCount(), 1);
    EXPECT_EQ(project.pedigrees.GetAt(1)->relations.GetAt(1)->child, 1);
    EXPECT_EQ(project.pedigrees.GetAt(1)->relations.GetAt(1)->direct, 1);
    EXPECT_EQ(project.persons.GetAt(2)->engine_index, 1);
    EXPECT_EQ(project.GetEngine(0)->person_count, 2);
    EXPECT_EQ(RemoveCasePerson(project, 5), 1);
    host.Finish();
}

TEST(CaseEdits, GenotypesReplaceAndRemove) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    project.databases.Append(MakeDatabase("DB", "S1", "S2"));
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
    ASSERT_EQ(AddCasePerson(project, "A", 1, -1, false), 0);
    ASSERT_EQ(SetCaseGenotype(project, 1, 1, 1, 2), 0);
    ASSERT_EQ(SetCaseGenotype(project, 1, 1, 3, 3), 0);
    ASSERT_EQ(project.persons.GetAt(1)->dna.GetCount(), 1);
    EXPECT_EQ(Alleles(*project.persons.GetAt(1)->dna.GetAt(1)), (std::vector<int>{1, 3, 3}));
    EXPECT_EQ(SetCaseGenotype(project, 1, 1, 4, 1), 1);  // no allele 4: the engine refuses, nothing changes
    EXPECT_EQ(Alleles(*project.persons.GetAt(1)->dna.GetAt(1)), (std::vector<int>{1, 3, 3}));
    ASSERT_EQ(RemoveCaseGenotype(project, 1, 1), 0);
    EXPECT_EQ(project.persons.GetAt(1)->dna.GetCount(), 0);
    host.Finish();
}

TEST(CaseEdits, GeneratedPedigreesGetRecordsInSetOrder) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    project.databases.Append(MakeDatabase("DB", "S1", "S2"));
    ASSERT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
    ASSERT_EQ(AddCasePerson(project, "A", 1, 1950, false), 0);
    ASSERT_EQ(AddCasePerson(project, "B", 0, 1980, false), 0);
    ASSERT_EQ(GenerateCasePedigrees(project, 0, 0).outcome, GenerationOutcome::kDone);
    const int count = project.GetEngine(0)->pedigrees.pedigree_count;
    ASSERT_EQ(project.pedigrees.GetCount(), count);
    ASSERT_GE(count, 2);  // unrelated, and A the father of B
    int index = 0;
    int with_link = 0;
    for (const PedigreeRecord& r : project.pedigrees) {
        EXPECT_EQ(r.index, index++);
        with_link += r.relations.GetCount() > 0;
    }
    EXPECT_GE(with_link, 1);
    EXPECT_EQ(GenerateCasePedigrees(project, -1, 0).outcome, GenerationOutcome::kRefused);
    host.Finish();
}

// Trio AF 10/10, M 12/12, C 11/12 at one system 10 (0.2), 11 (0.3), 12 (0.5); male mutation only.
// The child's 11 must be AF's 10 mutated, so L(paternity) = P(AF) P(M) M[10 -> 11].
double PaternityLikelihood(AlleleSystem* system) {
    ProjectData project;
    auto* db = new FrequencyDatabase("DB");
    db->systems.Append(system);
    project.databases.Append(db);
    EXPECT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
    EXPECT_EQ(AddCasePerson(project, "AF", 1, -1, false), 0);
    EXPECT_EQ(AddCasePerson(project, "M", 0, -1, false), 0);
    EXPECT_EQ(AddCasePerson(project, "C", 0, -1, false), 0);
    EXPECT_EQ(SetCaseGenotype(project, 1, 1, 1, 1), 0);
    EXPECT_EQ(SetCaseGenotype(project, 2, 1, 3, 3), 0);
    EXPECT_EQ(SetCaseGenotype(project, 3, 1, 2, 3), 0);
    EXPECT_EQ(AddKnownRelation(project, 2, 3), 0);
    EXPECT_EQ(AddCasePedigree(project, "Paternity", 0, 0), 0);
    EXPECT_EQ(AddPedigreeRelation(project, 1, 0, 2, false), 0);
    // A reload hands the matrices over again; the result must not change.
    EXPECT_TRUE(project.ReloadSystems());
    const Likelihoods l = Compute(project.GetEngine(0), *project.GetParameters());
    EXPECT_EQ(l.code, 0);
    return l.values.empty() ? -1.0 : l.values[0];
}

TEST(CaseThroughProject, ExtendedStepwiseAndUserMatricesReachTheEngine) {
    ui::headless::HeadlessHost host;
    const double founders = (0.2 * 0.2) * (0.5 * 0.5);

    AlleleSystem* extended = MakeSystem("S", {{"10", 0.2}, {"11", 0.3}, {"12", 0.5}});
    extended->male_model = 5;
    extended->male_rate = 0.01;
    extended->male_range = 0.5;
    extended->male_second_rate = 0.001;
    // Row 10: steps to 11 (one repeat) and 12 (two); no jump target, so c does not apply.
    const double step = 0.01 * 0.5 / (0.5 + 0.25);
    EXPECT_NEAR(PaternityLikelihood(extended), founders * step, 1e-15);

    AlleleSystem* user = MakeSystem("S", {{"10", 0.2}, {"11", 0.3}, {"12", 0.5}});
    user->male_model = 6;
    user->male_rate = 0.01;
    auto m = std::make_shared<MutationMatrix>(3);
    const double rows[3][3] = {{0.9, 0.07, 0.03}, {0.05, 0.9, 0.05}, {0.02, 0.08, 0.9}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m->At(i, j) = rows[i][j];
    user->male_matrix = m;
    EXPECT_NEAR(PaternityLikelihood(user), founders * 0.07, 1e-15);
    host.Finish();
}

}  // namespace
