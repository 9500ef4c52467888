// Projects written and read back: equal in every field the file holds and computing the same
// likelihoods; malformed files leave the open project as it was; the writer never leaves a half file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_bridge.h"
#include "io/project_file/project_file_parser.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer.h"
#include "ui/headless/headless_host.h"

namespace {

namespace fs = std::filesystem;

AlleleSystem* AddSystem(FrequencyDatabase& db, const std::string& name, int female_model, int male_model,
                        const std::vector<std::pair<std::string, double>>& alleles, double silent = 0.0) {
    auto s = std::make_unique<AlleleSystem>(name);
    s->female_model = female_model;
    s->male_model = male_model;
    s->female_rate = 0.001;
    s->male_rate = 0.002;
    s->female_range = female_model < 2 ? 0.1 : 0.2;
    s->male_range = male_model < 2 ? 0.1 : 0.3;
    s->female_second_rate = 1e-06;
    s->male_second_rate = 2e-06;
    s->silent_frequency = silent;
    s->database_size = 1200;
    s->dropout_probability = 0.05;
    for (const auto& [n, f] : alleles) s->alleles.Append(new AlleleRecord(n, f));
    AlleleSystem* raw = s.get();
    db.systems.Append(std::move(s));
    return raw;
}

// A matrix that keeps an allele with 0.98 and moves it to each other allele with equal shares.
SharedMatrix UserMatrix(int n) {
    auto m = std::make_shared<MutationMatrix>(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m->At(i, j) = i == j ? 0.98 : 0.02 / (n - 1);
    return m;
}

DnaObservation* Typing(PersonRecord& p, int system, int a1, int a2, double h1 = 0, double h2 = 0) {
    auto* d = new DnaObservation(system, a1, a2);
    d->peak_height1 = h1;
    d->peak_height2 = h2;
    p.dna.Append(d);
    return d;
}

PersonRecord* AddPerson(ItemList<PersonRecord>& list, const std::string& name, int sex, bool child, int year) {
    auto* p = new PersonRecord(name, sex, child, 1, -1, year);
    list.Append(p);
    return p;
}

// Two databases holding every mutation model (1 to 5 and a user matrix) and a silent allele.
void AddDatabases(ProjectData& project) {
    auto main = std::make_unique<FrequencyDatabase>("Main DB");
    main->theta = 0.01;
    AlleleSystem* d3 = AddSystem(*main, "D3S1358", 1, 2, {{"14", 0.25}, {"15", 0.25}, {"16", 0.5}});
    d3->minor_allele_frequency = 0.001;
    AddSystem(*main, "vWA", 3, 4, {{"16", 0.3}, {"17", 0.35}, {"18", 0.3}}, 0.05);
    AlleleSystem* fga = AddSystem(*main, "FGA", 5, 6, {{"20", 0.2}, {"21", 0.3}, {"22", 0.5}});
    fga->male_matrix = UserMatrix(3);
    project.databases.Append(std::move(main));

    auto other = std::make_unique<FrequencyDatabase>("Other DB");
    other->theta = 0.02;
    AlleleSystem* th = AddSystem(*other, "TH01", 6, 5, {{"6", 0.4}, {"9.3", 0.6}});
    th->female_matrix = UserMatrix(2);
    AddSystem(*other, "D8S1179", 2, 1, {{"12", 0.45}, {"13", 0.45}}, 0.1);
    project.databases.Append(std::move(other));
    project.active_database = 1;
}

std::unique_ptr<ProjectData> CaseProject() {
    auto p = std::make_unique<ProjectData>();
    p->mode = 1;
    p->notes = "Case 2026/17\r\nreferred by \"the court\"\tsee file";
    p->logistic_dropout = true;
    AddDatabases(*p);
    PersonRecord* mother = AddPerson(p->persons, "Mother", 0, false, 1960);
    Typing(*mother, 1, 1, 3, 1200, 800.5);
    Typing(*mother, 2, 2, 2, 500, 0);
    Typing(*mother, 3, 1, 2, 300, 310);
    PersonRecord* child = AddPerson(p->persons, "Child, \"junior\"", 1, true, 1990);
    child->consider_dropout = true;
    Typing(*child, 1, 3, 2, 100, 90);
    Typing(*child, 2, 2, 4, 200, 210);  // allele 4 is vWA's silent allele? no: 3 alleles, so 4 is out; fixed below
    Typing(*child, 3, 2, 3, 50, 60);
    child->dna.GetAt(2)->allele2 = 1;
    child->dna.GetAt(2)->alleles = {2, 1};
    PersonRecord* alleged = AddPerson(p->persons, "Alleged father", 1, false, -1);
    Typing(*alleged, 1, 2, 2);
    Typing(*alleged, 2, 1, 3);
    Typing(*alleged, 3, 3, 3);

    p->known_relations.Append(new RelationRecord{0, 1, 0});
    auto father = std::make_unique<PedigreeRecord>("AF is the father");
    father->relations.Append(new RelationRecord{2, 1, 0});
    p->pedigrees.Append(std::move(father));
    p->pedigrees.Append(std::make_unique<PedigreeRecord>("Unrelated"));
    auto brother = std::make_unique<PedigreeRecord>("AF is a paternal brother");
    brother->SetExtraFemaleCount(1);
    brother->SetExtraMaleCount(1);
    brother->relations.Append(new RelationRecord{4, 1, 0});  // extra male: father of the child
    brother->relations.Append(new RelationRecord{4, 2, 0});  // and of the alleged father
    brother->relations.Append(new RelationRecord{3, 2, 0});  // extra female: the alleged father's mother
    brother->relations.Append(new RelationRecord{0, 2, 1});  // an identity link, kept in the record only
    p->pedigrees.Append(std::move(brother));
    EXPECT_TRUE(p->SwitchDatabase(1));  // mirrors the whole case into the engines
    return p;
}

std::string ToText(const ProjectData& p) { return ProjectFileText(p); }

std::unique_ptr<ProjectData> ReadBack(const std::string& text, bool* is_dvi = nullptr) {
    auto p = std::make_unique<ProjectData>();
    std::istringstream in(text);
    bool dvi = false;
    EXPECT_EQ(ReadProjectFile(in, dvi, *p), 1);
    if (is_dvi) *is_dvi = dvi;
    return p;
}

void Near(double a, double b) { EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(a))); }

void ExpectSameDna(const PersonRecord& a, const PersonRecord& b, bool peaks) {
    const auto la = a.CopyDnaList();
    const auto lb = b.CopyDnaList();
    ASSERT_EQ(la->GetCount(), lb->GetCount()) << a.name;
    for (int i = 1; i <= la->GetCount(); ++i) {
        const DnaObservation& x = *la->GetAt(i);
        const DnaObservation& y = *lb->GetAt(i);
        EXPECT_EQ(x.system, y.system);
        EXPECT_EQ(x.allele1, y.allele1);
        EXPECT_EQ(x.allele2, y.allele2);
        EXPECT_EQ(x.alleles, y.alleles);
        if (peaks) {
            EXPECT_DOUBLE_EQ(x.peak_height1, y.peak_height1);
            EXPECT_DOUBLE_EQ(x.peak_height2, y.peak_height2);
        }
    }
}

void ExpectSamePersons(const ItemList<PersonRecord>& a, const ItemList<PersonRecord>& b, bool full) {
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int i = 1; i <= a.GetCount(); ++i) {
        const PersonRecord& x = *a.GetAt(i);
        const PersonRecord& y = *b.GetAt(i);
        SCOPED_TRACE(x.name);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.sex != 0, y.sex != 0);
        EXPECT_EQ(x.IsMixture(), y.IsMixture());
        if (full) {
            EXPECT_EQ(x.year_of_birth, y.year_of_birth);
            EXPECT_EQ(x.is_child, y.is_child);
            EXPECT_EQ(x.consider_dropout, y.consider_dropout);
        }
        ExpectSameDna(x, y, full);
    }
}

void ExpectSameRelations(const ItemList<RelationRecord>& a, const ItemList<RelationRecord>& b) {
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int i = 1; i <= a.GetCount(); ++i) {
        EXPECT_EQ(a.GetAt(i)->parent, b.GetAt(i)->parent);
        EXPECT_EQ(a.GetAt(i)->child, b.GetAt(i)->child);
        EXPECT_EQ(a.GetAt(i)->direct, b.GetAt(i)->direct);
    }
}

void ExpectSamePedigrees(const ItemList<PedigreeRecord>& a, const ItemList<PedigreeRecord>& b) {
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int i = 1; i <= a.GetCount(); ++i) {
        const PedigreeRecord& x = *a.GetAt(i);
        const PedigreeRecord& y = *b.GetAt(i);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.extra_females, y.extra_females);
        EXPECT_EQ(x.extra_males, y.extra_males);
        EXPECT_EQ(x.extra_female_persons.GetCount(), y.extra_female_persons.GetCount());
        EXPECT_EQ(x.extra_male_persons.GetCount(), y.extra_male_persons.GetCount());
        ExpectSameRelations(x.relations, y.relations);
    }
}

void ExpectSameMatrix(const SharedMatrix& a, const SharedMatrix& b) {
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->Size(), b->Size());
    for (int i = 0; i < a->Size(); ++i)
        for (int j = 0; j < a->Size(); ++j) EXPECT_DOUBLE_EQ(a->At(i, j), b->At(i, j));
}

void ExpectSameSystem(const AlleleSystem& x, const AlleleSystem& y, bool active) {
    SCOPED_TRACE(x.name);
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.female_model, y.female_model);
    EXPECT_EQ(x.male_model, y.male_model);
    Near(x.female_rate, y.female_rate);
    Near(x.male_rate, y.male_rate);
    if (x.female_model >= 2) Near(x.female_range, y.female_range);
    if (x.male_model >= 2) Near(x.male_range, y.male_range);
    if (x.female_model >= 4) Near(x.female_second_rate, y.female_second_rate);
    if (x.male_model >= 4) Near(x.male_second_rate, y.male_second_rate);
    Near(x.silent_frequency, y.silent_frequency);
    EXPECT_EQ(x.database_size, y.database_size);
    Near(x.dropout_probability, y.dropout_probability);
    if (active) Near(x.minor_allele_frequency, y.minor_allele_frequency);
    ASSERT_EQ(x.alleles.GetCount(), y.alleles.GetCount());
    for (int k = 1; k <= x.alleles.GetCount(); ++k) {
        EXPECT_EQ(x.alleles.GetAt(k)->name, y.alleles.GetAt(k)->name);
        Near(x.alleles.GetAt(k)->frequency, y.alleles.GetAt(k)->frequency);
    }
    if (x.female_model == 6) ExpectSameMatrix(x.female_matrix, y.female_matrix);
    if (x.male_model == 6) ExpectSameMatrix(x.male_matrix, y.male_matrix);
}

void ExpectSameDatabases(const ProjectData& a, const ProjectData& b) {
    ASSERT_EQ(a.databases.GetCount(), b.databases.GetCount());
    for (int d = 1; d <= a.databases.GetCount(); ++d) {
        const FrequencyDatabase& x = *a.databases.GetAt(d);
        const FrequencyDatabase& y = *b.databases.GetAt(d);
        EXPECT_EQ(x.name, y.name);
        Near(x.theta, y.theta);
        ASSERT_EQ(x.systems.GetCount(), y.systems.GetCount());
        for (int s = 1; s <= x.systems.GetCount(); ++s) ExpectSameSystem(*x.systems.GetAt(s), *y.systems.GetAt(s), d == 1);
    }
}

struct Computed {
    int code = -1;
    std::vector<double> priors, likelihoods;
};

Computed Compute(const ProjectData& p) {
    kinship_engine* e = p.GetEngine(0);
    Computed c;
    c.priors.assign(static_cast<std::size_t>(e->pedigrees.pedigree_count), 0.0);
    c.likelihoods.assign(c.priors.size() * static_cast<std::size_t>(e->system_count), 0.0);
    engine_compute(e, 1, -1, 5.0, 0.0, 0.0, p.GetParameters()->theta, 3, c.priors.data(), c.likelihoods.data(),
                   &c.code);
    return c;
}

TEST(ProjectFileRoundTrip, CaseProjectIsEqualAndComputesTheSame) {
    ui::headless::HeadlessHost host;
    auto a = CaseProject();
    const std::string text = ToText(*a);
    auto b = ReadBack(text);
    host.Finish();

    EXPECT_EQ(b->mode, 1);
    EXPECT_EQ(b->notes, a->notes);
    EXPECT_TRUE(b->logistic_dropout);
    Near(b->GetParameters()->theta, a->GetParameters()->theta);
    ExpectSamePersons(a->persons, b->persons, true);
    ExpectSameRelations(a->known_relations, b->known_relations);
    ExpectSamePedigrees(a->pedigrees, b->pedigrees);
    ExpectSameDatabases(*a, *b);
    EXPECT_EQ(ToText(*b), text);

    const Computed ca = Compute(*a);
    const Computed cb = Compute(*b);
    ASSERT_EQ(ca.code, 0);
    ASSERT_EQ(cb.code, 0);
    ASSERT_EQ(ca.likelihoods.size(), 9u);  // three pedigrees, three systems
    ASSERT_EQ(cb.likelihoods.size(), ca.likelihoods.size());
    for (std::size_t i = 0; i < ca.priors.size(); ++i) Near(ca.priors[i], cb.priors[i]);
    for (std::size_t i = 0; i < ca.likelihoods.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(ca.likelihoods[i], 0.0);
        EXPECT_NEAR(cb.likelihoods[i], ca.likelihoods[i], 1e-8 * ca.likelihoods[i]);
    }
    for (int i = 1; i <= b->pedigrees.GetCount(); ++i) EXPECT_EQ(b->pedigrees.GetAt(i)->index, i - 1);
}

// Mother, alleged father and child typed at two systems, the mother known; every pedigree with up
// to one extra female and one extra male, less one from the middle.
std::unique_ptr<ProjectData> GeneratedCase() {
    auto project = std::make_unique<ProjectData>();
    auto* db = new FrequencyDatabase("DB");
    for (const char* name : {"S1", "S2"}) {
        auto* system = new AlleleSystem(name);
        for (const auto& [allele, frequency] : {std::pair{"10", 0.125}, {"11", 0.25}, {"12", 0.5}, {"13", 0.125}})
            system->alleles.Append(new AlleleRecord(allele, frequency));
        system->female_model = 1;
        system->male_model = 1;
        system->male_rate = 0.002;
        db->systems.Append(system);
    }
    project->databases.Append(db);
    project->active_database = 1;
    EXPECT_TRUE(project->ReloadSystems());
    project->SetMode(1);
    EXPECT_EQ(AddCasePerson(*project, "Mother", 0, 1960, false), 0);
    EXPECT_EQ(AddCasePerson(*project, "Alleged father", 1, 1958, false), 0);
    EXPECT_EQ(AddCasePerson(*project, "Child", 0, 1990, false), 0);
    const int typings[3][2][2] = {{{1, 2}, {3, 3}}, {{3, 4}, {1, 2}}, {{2, 3}, {3, 1}}};
    for (int p = 0; p < 3; ++p)
        for (int s = 0; s < 2; ++s) EXPECT_EQ(SetCaseGenotype(*project, p + 1, s + 1, typings[p][s][0], typings[p][s][1]), 0);
    EXPECT_EQ(AddKnownRelation(*project, 1, 3), 0);
    EXPECT_EQ(GenerateCasePedigrees(*project, 1, 1).outcome, GenerationOutcome::kDone);
    EXPECT_EQ(RemoveCasePedigree(*project, 7), 0);
    return project;
}

// Opening adds the pedigrees one by one and enters the known relations after them; neither may move
// a pedigree or its number: the same file byte for byte, every record at the engine pedigree of its
// position holding the same persons and links, and the same priors and likelihoods bit for bit.
TEST(ProjectFileRoundTrip, GeneratedPedigreesKeepTheirFileNumberingAndLikelihoods) {
    ui::headless::HeadlessHost host;
    const std::unique_ptr<ProjectData> project = GeneratedCase();
    ASSERT_GT(project->pedigrees.GetCount(), 50);
    const std::string text = ToText(*project);
    const std::unique_ptr<ProjectData> opened = ReadBack(text);
    host.Finish();
    EXPECT_EQ(ToText(*opened), text);

    const pedigree_set& before = project->GetEngine(0)->pedigrees;
    const pedigree_set& after = opened->GetEngine(0)->pedigrees;
    ASSERT_EQ(opened->pedigrees.GetCount(), project->pedigrees.GetCount());
    ASSERT_EQ(after.pedigree_count, before.pedigree_count);
    auto record = opened->pedigrees.begin();
    int position = 0;
    for (const PedigreeRecord& original : project->pedigrees) {
        SCOPED_TRACE(original.name);
        EXPECT_EQ(record->name, original.name);
        EXPECT_EQ(original.index, position);
        EXPECT_EQ(record->index, position);
        EXPECT_TRUE(pedigree_equal(pedigree_set_at(&after, position), pedigree_set_at(&before, position)));
        ++record;
        ++position;
    }

    const Computed a = Compute(*project);
    const Computed b = Compute(*opened);
    ASSERT_EQ(a.code, 0);
    ASSERT_EQ(b.code, 0);
    EXPECT_EQ(b.priors, a.priors);
    EXPECT_EQ(b.likelihoods, a.likelihoods);
}

std::unique_ptr<ProjectData> DviProject() {
    auto p = std::make_unique<ProjectData>();
    p->mode = 2;
    AddDatabases(*p);
    p->SwitchDatabase(1);
    PersonRecord* u1 = AddPerson(p->unidentified_persons, "Body 1", 1, false, -1);
    Typing(*u1, 1, 1, 2);
    Typing(*u1, 2, 3, 3);
    AddPerson(p->unidentified_persons, "Body 2", 0, false, -1);
    auto family = std::make_unique<ReferenceFamily>("Smith family");
    PersonRecord* f = AddPerson(family->persons, "Father Smith", 1, false, -1);
    Typing(*f, 1, 2, 3);
    Typing(*f, 3, 1, 1);
    AddPerson(family->persons, "Mother Smith", 0, false, -1);
    PersonRecord* odd = AddPerson(family->persons, "Missing person", 0, false, -1);
    Typing(*odd, 2, 1, 2);
    PedigreeRecord* reference = family->pedigrees.GetAt(1);
    reference->relations.Append(new RelationRecord{1, -1, 0});
    reference->relations.Append(new RelationRecord{2, -1, 0});
    auto sibling = std::make_unique<PedigreeRecord>("Sibling of the missing person");
    // The member named "Missing person" is Mother Smith's child and a sample of the missing person.
    sibling->relations.Append(new RelationRecord{2, 3, 0});
    sibling->relations.Append(new RelationRecord{3, -1, 1});
    family->pedigrees.Append(std::move(sibling));
    p->reference_families.Append(std::move(family));
    p->reference_families.Append(std::make_unique<ReferenceFamily>("Empty family"));
    p->dvi_use_list = false;
    p->dvi_case_size = 120;
    return p;
}

TEST(ProjectFileRoundTrip, DviProjectIsEqual) {
    ui::headless::HeadlessHost host;
    auto a = DviProject();
    bool dvi = false;
    auto b = ReadBack(ToText(*a), &dvi);
    host.Finish();
    EXPECT_TRUE(dvi);
    EXPECT_EQ(b->mode, 2);
    EXPECT_EQ(b->persons.GetCount(), 0);
    ExpectSamePersons(a->unidentified_persons, b->unidentified_persons, false);
    ASSERT_EQ(b->reference_families.GetCount(), 2);
    for (int i = 1; i <= 2; ++i) {
        const ReferenceFamily& x = *a->reference_families.GetAt(i);
        const ReferenceFamily& y = *b->reference_families.GetAt(i);
        EXPECT_EQ(x.name, y.name);
        ExpectSamePersons(x.persons, y.persons, false);
        ExpectSamePedigrees(x.pedigrees, y.pedigrees);
    }
    EXPECT_EQ(b->reference_families.GetAt(1)->pedigrees.GetAt(1)->name, "Reference pedigree");
    EXPECT_FALSE(b->dvi_use_list);
    EXPECT_EQ(b->dvi_case_size, 120);
    ExpectSameDatabases(*a, *b);
    EXPECT_EQ(ToText(*b), ToText(*a));
}

std::unique_ptr<ProjectData> FamilialProject() {
    auto p = std::make_unique<ProjectData>();
    p->mode = 3;
    AddDatabases(*p);
    PersonRecord* c = AddPerson(p->persons, "Case person", 0, false, 1970);
    Typing(*c, 1, 1, 2);
    p->SwitchDatabase(1);
    PersonRecord* e1 = AddPerson(p->fs_database, "DB-0001", 1, false, -1);
    Typing(*e1, 1, 1, 3);
    Typing(*e1, 3, 2, 2);
    AddPerson(p->fs_database, "DB-0002 (mixture)", 0, false, -1);  // only looks like a mixture
    for (PersonRecord& r : p->fs_database) r.PackDnaData();
    PersonRecord* p12 = AddPerson(p->fs_profiles, "P12", 0, false, -1);
    DnaObservation* mix = Typing(*p12, 1, 1, 2);
    mix->SetAlleles({1, 2, 3, 1});
    Typing(*p12, 2, 2, 3);
    PersonRecord* p13 = AddPerson(p->fs_profiles, "P13", 1, false, -1);
    p13->mixture = true;
    Typing(*p13, 3, 3, 1);
    return p;
}

TEST(ProjectFileRoundTrip, FamilialSearchingProjectIsEqual) {
    ui::headless::HeadlessHost host;
    auto a = FamilialProject();
    auto b = ReadBack(ToText(*a));
    host.Finish();
    EXPECT_EQ(b->mode, 3);
    ExpectSamePersons(a->persons, b->persons, true);
    ExpectSamePersons(a->fs_database, b->fs_database, false);
    ExpectSamePersons(a->fs_profiles, b->fs_profiles, false);
    EXPECT_FALSE(b->fs_database.GetAt(2)->IsMixture());
    EXPECT_EQ(b->fs_database.GetAt(2)->name, "DB-0002 (mixture)");
    EXPECT_TRUE(b->fs_database.GetAt(1)->packed);
    EXPECT_TRUE(b->fs_profiles.GetAt(1)->IsMixture());
    EXPECT_EQ(ToText(*b), ToText(*a));
}

TEST(ProjectFileRoundTrip, MoreThanNineDatabasesReadBack) {
    ui::headless::HeadlessHost host;
    auto a = std::make_unique<ProjectData>();
    for (int d = 1; d <= 12; ++d) {
        auto db = std::make_unique<FrequencyDatabase>("DB " + std::to_string(d));
        AddSystem(*db, "S" + std::to_string(d), 1, 1, {{"1", 0.5}, {"2", 0.5}});
        a->databases.Append(std::move(db));
    }
    auto b = ReadBack(ToText(*a));
    host.Finish();
    ExpectSameDatabases(*a, *b);
}

// The user matrix reaches the engines: a father-child pair that differs at FGA is possible only through
// mutation, and the male side's user matrix (0.01 from allele 20 to allele 22) decides its likelihood.
TEST(ProjectFileRoundTrip, UserMatrixReachesTheEngines) {
    ui::headless::HeadlessHost host;
    auto a = std::make_unique<ProjectData>();
    auto db = std::make_unique<FrequencyDatabase>("DB");
    AlleleSystem* fga = AddSystem(*db, "FGA", 1, 6, {{"20", 0.2}, {"21", 0.3}, {"22", 0.5}});
    fga->female_rate = 0.0;
    fga->male_matrix = UserMatrix(3);
    a->databases.Append(std::move(db));
    PersonRecord* father = AddPerson(a->persons, "Father", 1, false, -1);
    Typing(*father, 1, 1, 1);
    PersonRecord* child = AddPerson(a->persons, "Child", 0, false, -1);
    Typing(*child, 1, 3, 3);
    auto ped = std::make_unique<PedigreeRecord>("Father");
    ped->relations.Append(new RelationRecord{0, 1, 0});
    a->pedigrees.Append(std::move(ped));
    auto b = ReadBack(ToText(*a));
    host.Finish();
    const Computed c = Compute(*b);
    ASSERT_EQ(c.code, 0);
    ASSERT_EQ(c.likelihoods.size(), 1u);
    // P(father 20/20) * P(he passes 22 | mutation matrix) * P(mother passes 22)
    const double expected = 0.2 * 0.2 * (0.02 / 2) * 0.5;
    EXPECT_NEAR(c.likelihoods[0], expected, 1e-12);
}

// The message a reading of `text` gives, found on a fresh project.
std::string MessageFor(const std::string& text) {
    project_file::ReaderDialogs d;
    d.ask_yes_no = [](const std::string&) { return true; };
    d.tell = [](const std::string&) {};
    project_file::Content content;
    const project_file::ParseResult r = project_file::ParseProjectFile(text, d, content);
    if (r.code != 1) return r.message;
    ProjectData fresh;
    return project_file::ApplyContent(content, fresh, true).message;
}

TEST(ProjectFileReader, MalformedFilesLeaveTheOpenProjectUnchanged) {
    ui::headless::HeadlessHost host;
    auto open = CaseProject();
    const std::string before = ToText(*open);
    const int persons_in_engine = open->GetEngine(0)->person_count;
    const int pedigrees_in_engine = open->GetEngine(0)->pedigrees.pedigree_count;
    const int systems_in_engine = open->GetEngine(0)->system_count;

    struct Case { std::string name, text; };
    std::vector<Case> cases = {{"empty", ""},
                               {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
                               {"wrong header", "\"DO NOT EDIT!\"\n3.1.9.2\n"}};
    for (std::size_t cut : {before.size() / 7, before.size() / 2, before.size() - 30, before.size() - 3})
        cases.push_back({"truncated at " + std::to_string(cut), before.substr(0, cut)});
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string t = before;
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    cases.push_back({"bad person count", edited("\"\n3\n\"Mother\"", "\"\n30\n\"Mother\"")});
    cases.push_back({"bad allele index", edited("\n0 1200\n2 800.5\n0\n", "\n0 1200\n7 800.5\n0\n")});
    cases.push_back({"bad system index", edited("\n0 1200\n2 800.5\n0\n", "\n0 1200\n2 800.5\n5\n")});
    cases.push_back({"known relation cycle", edited("\"Known relations\"\n0\n0\n1\n0\n1\n",
                                                    "\"Known relations\"\n0\n0\n2\n0\n1\n1\n0\n")});
    cases.push_back({"a second father", edited("\"AF is the father\"\n0\n0\n1\n2\n1\n",
                                               "\"AF is the father\"\n0\n1\n2\n2\n1\n3\n1\n")});
    cases.push_back({"unknown mutation model", edited("\"D3S1358\"\n0.001\n0.002\n0\n", "\"D3S1358\"\n0.001\n0.002\n9\n")});
    cases.push_back({"negative extra persons", edited("\"Unrelated\"\n0\n", "\"Unrelated\"\n-1\n")});
    cases.push_back({"a lone quote for a name", edited("\n\"Mother\"\n", "\n\"\n")});
    cases.push_back({"a name without its closing quote", edited("\n\"Mother\"\n", "\n\"Mother\n")});
    cases.push_back({"negative known relation count", edited("\"Known relations\"\n0\n0\n1\n", "\"Known relations\"\n0\n0\n-1\n")});
    // A DVI file whose last count is negative: read as none it lost the relation and the "[Prior]" section.
    std::string dvi = ToText(*DviProject());
    const std::size_t last = dvi.rfind("nRelations= ");
    ASSERT_NE(last, std::string::npos);
    dvi.replace(last, dvi.find('\n', last) - last, "nRelations= -1");
    cases.push_back({"negative DVI relation count", dvi});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = MessageFor(c.text);
        ASSERT_FALSE(message.empty());
        host.script().message(message);
        std::istringstream in(c.text);
        bool dvi = true;
        EXPECT_EQ(ReadProjectFile(in, dvi, *open), -1);
        EXPECT_FALSE(dvi);
        EXPECT_TRUE(host.script().empty());
        EXPECT_EQ(ToText(*open), before);
        EXPECT_EQ(open->GetEngine(0)->person_count, persons_in_engine);
        EXPECT_EQ(open->GetEngine(0)->pedigrees.pedigree_count, pedigrees_in_engine);
        EXPECT_EQ(open->GetEngine(0)->system_count, systems_in_engine);
    }
    host.Finish();
}

TEST(ProjectFileReader, UnknownNamesAndShortEntriesAreMalformed) {
    ui::headless::HeadlessHost host;
    const std::string dvi = ToText(*DviProject());
    const std::string familial = ToText(*FamilialProject());
    auto edited = [](std::string t, const std::string& from, const std::string& to) {
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    const std::string cases[] = {
        edited(dvi, "SystemName= D3S1358\nAllele1= 15", "SystemName= D3S1359\nAllele1= 15"),
        edited(dvi, "Allele1= 15\nAllele2= 16", "Allele1= 15\nAllele2= 99"),
        edited(dvi, "Parent= Father Smith", "Parent= Father Jones"),
        edited(familial, "NumOfAlleles= 4", "NumOfAlleles= 5"),
        edited(familial, "NumOfAlleles= 2\nAllele1= 14", "NumOfAlleles= 1\nAllele1= 14"),
    };
    for (const std::string& text : cases) {
        ProjectData project;
        host.script().message(MessageFor(text));
        std::istringstream in(text);
        bool is_dvi = false;
        EXPECT_EQ(ReadProjectFile(in, is_dvi, project), -1);
        EXPECT_EQ(project.databases.GetCount(), 0);
        EXPECT_EQ(project.reference_families.GetCount(), 0);
        EXPECT_EQ(project.fs_profiles.GetCount(), 0);
    }
    host.Finish();
}

TEST(ProjectFileWriter, FailureKeepsTheOldFile) {
    ui::headless::HeadlessHost host;
    const fs::path dir = fs::temp_directory_path() / ("genarium_pf_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    auto project = CaseProject();

    // A target that cannot be replaced (a folder): reported, nothing left behind.
    const fs::path folder = dir / "case.gnr";
    fs::create_directories(folder);
    std::string why;
    EXPECT_EQ(WriteProjectFile(*project, folder.string(), &why), -2);
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(folder);

    // No database: nothing is written and the old file stays.
    const fs::path file = dir / "old.gnr";
    std::ofstream(file) << "old contents";
    ProjectData empty;
    EXPECT_EQ(WriteProjectFile(empty, file.string()), -1);
    std::ifstream in(file);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "old contents");

    // A normal save replaces the file.
    EXPECT_EQ(WriteProjectFile(*project, file.string()), 0);
    std::ifstream again(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, ToText(*project));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
    host.Finish();
}

TEST(ProjectFileReader, HandWrittenFixtureIntoProject) {
    ui::headless::HeadlessHost host;
    std::ifstream in(std::string(GENARIUM_FIXTURES) + "/project_files/case.gnr", std::ios::binary);
    ProjectData project;
    bool dvi = true;
    ASSERT_EQ(ReadProjectFile(in, dvi, project), 1);
    host.Finish();
    EXPECT_FALSE(dvi);
    EXPECT_EQ(project.mode, 1);
    EXPECT_EQ(project.notes, "Case 17, hand written");
    EXPECT_DOUBLE_EQ(project.GetParameters()->theta, 0.02);
    ASSERT_EQ(project.persons.GetCount(), 3);
    EXPECT_EQ(project.persons.GetAt(2)->engine_index, 1);
    const DnaObservation& m = *project.persons.GetAt(1)->dna.GetAt(1);
    EXPECT_EQ(m.allele1, 3);
    EXPECT_EQ(m.allele2, 2);
    EXPECT_DOUBLE_EQ(m.peak_height2, 850.5);
    ASSERT_EQ(project.databases.GetCount(), 2);
    const AlleleSystem& d3 = *project.databases.GetAt(1)->systems.GetAt(1);
    EXPECT_EQ(d3.male_model, 5);
    EXPECT_EQ(d3.alleles.GetAt(3)->name, "10");
    EXPECT_EQ(d3.alleles.GetAt(3)->work_number, 2);
    EXPECT_EQ(d3.engine_index, 0);
    EXPECT_EQ(project.databases.GetAt(2)->systems.GetAt(1)->engine_index, -1);  // not the active database
    kinship_engine* e = project.GetEngine(0);
    EXPECT_EQ(e->person_count, 3);
    EXPECT_EQ(e->system_count, 2);
    EXPECT_EQ(e->allele_counts[0], 4);  // three alleles and the silent allele
    EXPECT_EQ(e->pedigrees.pedigree_count, 2);
    EXPECT_EQ(project.GetEngine(1)->system_count, 2);
    EXPECT_EQ(project.pedigrees.GetAt(2)->relations.GetCount(), 3);
    EXPECT_EQ(project.pedigrees.GetAt(2)->extra_male_persons.GetCount(), 2);
    EXPECT_EQ(project.known_relations.GetCount(), 1);
}

}  // namespace

namespace {

// The database import reads a project file into the open project: what it adds is registered after
// what the project holds, and the relations of the added persons are shifted with them.
TEST(ProjectFileReader, ReadingIntoAnOpenProjectAppends) {
    ui::headless::HeadlessHost host;
    auto project = CaseProject();
    const std::string text = ToText(*project);
    std::istringstream in(text);
    bool dvi = false;
    ASSERT_EQ(ReadProjectFile(in, dvi, *project), 1);
    host.Finish();
    EXPECT_EQ(project->persons.GetCount(), 6);
    EXPECT_EQ(project->GetEngine(0)->person_count, 6);
    EXPECT_EQ(project->persons.GetAt(4)->engine_index, 3);
    EXPECT_EQ(project->databases.GetCount(), 4);
    ASSERT_EQ(project->known_relations.GetCount(), 2);
    EXPECT_EQ(project->known_relations.GetAt(2)->parent, 3);
    EXPECT_EQ(project->known_relations.GetAt(2)->child, 4);
    ASSERT_EQ(project->pedigrees.GetCount(), 6);
    EXPECT_EQ(project->GetEngine(0)->pedigrees.pedigree_count, 6);
    EXPECT_EQ(project->pedigrees.GetAt(4)->relations.GetAt(1)->parent, 5);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(project->pedigrees.GetAt(i)->index, i - 1);
}

}  // namespace
