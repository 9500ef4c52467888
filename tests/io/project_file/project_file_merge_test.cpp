// Reading a project file into an open project that already has an active database with systems:
// the engines go on mirroring exactly the active database, and every typing read from the file is
// carried over by name so that it indexes the active database. Likelihoods afterwards are checked
// against hand values.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "case/new_allele_dlg.h"
#include "core/engine/engine.h"
#include "core/project/import_options.h"
#include "core/project/project_data.h"
#include "io/imports/import_temp_file.h"
#include "io/imports/import_test_support.h"
#include "io/imports/frequency_table.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer.h"
#include "resources/project_templates.h"
#include "ui/headless/headless_host.h"

namespace {

using import_test::ScriptedQuestions;

using Alleles = std::vector<std::pair<std::string, double>>;

void AddSystem(FrequencyDatabase& db, const std::string& name, const Alleles& alleles) {
    auto s = std::make_unique<AlleleSystem>(name);
    s->female_model = s->male_model = 1;  // rates 0: no mutation
    for (const auto& [n, f] : alleles) s->alleles.Append(new AlleleRecord(n, f));
    db.systems.Append(std::move(s));
}

void Type(PersonRecord& p, int system, int a1, int a2) { p.dna.Append(new DnaObservation(system, a1, a2)); }

// The open project: "Open DB" with D3S1358 14, 15, 16 and vWA 16, 17; the mother typed 14/15 and 16/17.
std::unique_ptr<ProjectData> OpenProject() {
    auto p = std::make_unique<ProjectData>();
    p->mode = 1;
    auto db = std::make_unique<FrequencyDatabase>("Open DB");
    AddSystem(*db, "D3S1358", {{"14", 0.2}, {"15", 0.3}, {"16", 0.5}});
    AddSystem(*db, "vWA", {{"16", 0.4}, {"17", 0.6}});
    p->databases.Append(std::move(db));
    p->active_database = 1;
    EXPECT_TRUE(p->ReloadSystems());
    auto* mother = new PersonRecord("Mother", 0, false, 1, -1, 1960);
    Type(*mother, 1, 1, 2);
    Type(*mother, 2, 1, 2);
    p->persons.Append(mother);
    p->SwitchDatabase(1);  // enters the mother into the case engine
    return p;
}

// The file: its own database lists the systems in the other order, vWA spelt VWA, with other alleles
// and frequencies; the child is typed vWA 16/17 and D3S1358 15/16 against it.
std::string FileText() {
    ProjectData f;
    f.mode = 1;
    f.GetParameters()->theta = 0.05;
    auto db = std::make_unique<FrequencyDatabase>("File DB");
    db->theta = 0.05;
    AddSystem(*db, "VWA", {{"15", 0.1}, {"16", 0.2}, {"17", 0.7}});
    AddSystem(*db, "D3S1358", {{"15", 0.5}, {"16", 0.5}});
    f.databases.Append(std::move(db));
    f.active_database = 1;
    auto* child = new PersonRecord("Child", 1, true, 1, -1, 1990);
    Type(*child, 1, 2, 3);
    Type(*child, 2, 1, 2);
    f.persons.Append(child);
    TempFile file("", "file.gnr");
    EXPECT_EQ(WriteProjectFile(f, file.path()), 0);
    std::ifstream in(file.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string TypingText(const ProjectData& p, const PersonRecord& person) {
    std::string out;
    const ItemList<AlleleSystem>* systems = p.GetActiveSystems();
    for (const DnaObservation& d : person.dna) {
        const AlleleSystem* s = systems ? systems->GetAt(d.system) : nullptr;
        const AlleleRecord* a1 = s ? s->alleles.GetAt(d.allele1) : nullptr;
        const AlleleRecord* a2 = s ? s->alleles.GetAt(d.allele2) : nullptr;
        out += (s ? s->name : "?") + "=" + (a1 ? a1->name : "?") + "/" + (a2 ? a2->name : "?") + " ";
    }
    return out;
}

// Both engines hold exactly the active database's systems, in order, with their allele counts.
void ExpectEnginesMirrorActive(const ProjectData& p) {
    const ItemList<AlleleSystem>* systems = p.GetActiveSystems();
    ASSERT_NE(systems, nullptr);
    for (int flag : {0, 1}) {
        const kinship_engine* e = p.GetEngine(flag);
        ASSERT_EQ(e->system_count, systems->GetCount()) << "engine " << flag;
        int i = 0;
        for (const AlleleSystem& s : *systems) EXPECT_EQ(e->allele_counts[static_cast<std::size_t>(i++)], s.alleles.GetCount());
    }
}

// Per-system likelihoods of the case engine for pedigree p (0-based).
std::vector<double> Likelihoods(const ProjectData& p, int pedigree) {
    kinship_engine* e = p.GetEngine(0);
    std::vector<double> priors(static_cast<std::size_t>(e->pedigrees.pedigree_count), 0.0);
    std::vector<double> values(priors.size() * static_cast<std::size_t>(e->system_count), 0.0);
    int code = -1;
    engine_compute(e, 1, -1, 5.0, 0.0, 0.0, 0.0, 3, priors.data(), values.data(), &code);
    EXPECT_EQ(code, 0);
    return {values.begin() + pedigree * e->system_count, values.begin() + (pedigree + 1) * e->system_count};
}

// The case after the merge: "Unrelated" and "Mother is the mother" (person 0 parent of person 1).
void AddPedigrees(ProjectData& p) {
    kinship_engine* e = p.GetEngine(0);
    ASSERT_EQ(pedigree_set_add_pedigree(&e->pedigrees, 0, 0), 0);
    ASSERT_EQ(pedigree_set_add_pedigree(&e->pedigrees, 0, 0), 1);
    int code = -1;
    engine_add_pedigree_relation(e, 1, 0, 1, &code);
    ASSERT_EQ(code, 0);
}

void ExpectMergedCase(const ProjectData& p) {
    ASSERT_EQ(p.persons.GetCount(), 2);
    EXPECT_EQ(p.GetEngine(0)->person_count, 2);
    EXPECT_EQ(TypingText(p, *p.persons.GetAt(1)), "D3S1358=14/15 vWA=16/17 ");
    EXPECT_EQ(TypingText(p, *p.persons.GetAt(2)), "vWA=16/17 D3S1358=15/16 ");
    ExpectEnginesMirrorActive(p);
}

void ExpectHandLikelihoods(ProjectData& p) {
    AddPedigrees(p);
    // Open DB frequencies: D3S1358 14 0.2, 15 0.3, 16 0.5; vWA 16 0.4, 17 0.6; no mutation, theta 0.
    const std::vector<double> unrelated = Likelihoods(p, 0);
    ASSERT_EQ(unrelated.size(), 2u);
    EXPECT_NEAR(unrelated[0], (2 * 0.2 * 0.3) * (2 * 0.3 * 0.5), 1e-12);  // D3: mother 14/15, child 15/16
    EXPECT_NEAR(unrelated[1], (2 * 0.4 * 0.6) * (2 * 0.4 * 0.6), 1e-12);  // vWA: both 16/17
    const std::vector<double> mother = Likelihoods(p, 1);
    // Child given mother: D3 mother gives 15 (1/2), the father 16 (0.5); vWA mother gives 16 and the
    // father 17, or the other way round.
    EXPECT_NEAR(mother[0], (2 * 0.2 * 0.3) * (0.5 * 0.5), 1e-12);
    EXPECT_NEAR(mother[1], (2 * 0.4 * 0.6) * (0.5 * 0.6 + 0.5 * 0.4), 1e-12);
}

TEST(ProjectFileMerge, ReaderKeepsTheActiveDatabaseAndCarriesTypingsOver) {
    ui::headless::HeadlessHost host;
    auto p = OpenProject();
    p->GetParameters()->theta = 0.01;
    std::istringstream in(FileText());
    bool dvi = true;
    ASSERT_EQ(ReadProjectFile(in, dvi, *p), 1);
    host.Finish();
    // The calculation keeps the active database's theta; the file's stays with the file's database.
    EXPECT_DOUBLE_EQ(p->GetParameters()->theta, 0.01);
    EXPECT_DOUBLE_EQ(p->databases.GetAt(2)->theta, 0.05);
    EXPECT_FALSE(dvi);
    ASSERT_EQ(p->databases.GetCount(), 2);
    EXPECT_EQ(p->active_database, 1);
    EXPECT_EQ(p->GetActiveDatabase()->name, "Open DB");
    EXPECT_EQ(p->databases.GetAt(2)->name, "File DB");
    EXPECT_EQ(p->databases.GetAt(2)->systems.GetCount(), 2);
    ExpectMergedCase(*p);
    ExpectHandLikelihoods(*p);
}

// The database import takes the file's databases only: the open case keeps its one person.
TEST(ProjectFileMerge, ImporterKeepsTheActiveDatabaseAndTheOpenCase) {
    ui::headless::HeadlessHost host;
    auto p = OpenProject();
    TempFile file(FileText(), "file.gnr");
    ScriptedQuestions q;
    EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *p, file.path(), 1, q), kDatabaseProjectFileRead);
    host.Finish();
    ASSERT_EQ(p->databases.GetCount(), 2);
    EXPECT_EQ(p->active_database, 1);
    EXPECT_EQ(p->GetActiveDatabase()->name, "Open DB");
    EXPECT_EQ(p->databases.GetAt(2)->name, "File DB");
    EXPECT_EQ(p->databases.GetAt(2)->systems.GetCount(), 2);
    EXPECT_EQ(p->mode, 1);
    ASSERT_EQ(p->persons.GetCount(), 1);
    EXPECT_EQ(TypingText(*p, *p->persons.GetAt(1)), "D3S1358=14/15 vWA=16/17 ");
    ExpectEnginesMirrorActive(*p);
}

TEST(ProjectFileMerge, AlleleAddedInTheQuestionJoinsTheActiveDatabase) {
    ui::headless::HeadlessHost host;
    auto p = OpenProject();
    // Open DB's D3S1358 lacks 13; the child of this file is typed 13/16 there.
    ProjectData f;
    f.mode = 1;
    auto db = std::make_unique<FrequencyDatabase>("File DB");
    AddSystem(*db, "D3S1358", {{"13", 0.5}, {"16", 0.5}});
    f.databases.Append(std::move(db));
    auto* child = new PersonRecord("Child", 1, true, 1, -1, 1990);
    Type(*child, 1, 1, 2);
    f.persons.Append(child);
    TempFile file("", "file.gnr");
    ASSERT_EQ(WriteProjectFile(f, file.path()), 0);
    std::ifstream in(file.path(), std::ios::binary);
    host.script().dialog("New allele found", [](ui::headless::Driver& d) {
        EXPECT_EQ(d.text(IDC_NEW_ALLELE_NAME), "Name: 13");
        d.type(IDC_NEW_ALLELE_FREQUENCY, "0.25");
        d.click(IDC_NEW_ALLELE_ADD);
    });
    bool dvi = false;
    const int result = ReadProjectFile(in, dvi, *p, {}, 0, AskNewAlleleWithDialog);
    host.Finish();
    ASSERT_EQ(result, 1);
    EXPECT_EQ(p->active_database, 1);
    const AlleleSystem* d3 = p->GetActiveSystems()->GetAt(1);
    ASSERT_EQ(d3->alleles.GetCount(), 4);
    EXPECT_EQ(d3->alleles.GetAt(1)->name, "13");
    // 0.25 added to 0.2 + 0.3 + 0.5 and renormalised.
    EXPECT_NEAR(d3->alleles.GetAt(1)->frequency, 0.25 / 1.25, 1e-9);
    EXPECT_NEAR(d3->alleles.GetAt(2)->frequency, 0.2 / 1.25, 1e-9);
    // The mother's 14/15 moved up by one position; the child's typing indexes the active database.
    EXPECT_EQ(TypingText(*p, *p->persons.GetAt(1)), "D3S1358=14/15 vWA=16/17 ");
    EXPECT_EQ(TypingText(*p, *p->persons.GetAt(2)), "D3S1358=13/16 ");
    ExpectEnginesMirrorActive(*p);
}

// Every person list of the file follows: DVI unidentified persons and reference-family members, and
// the familial-search database (packed typings) and profiles.
TEST(ProjectFileMerge, DviAndFamilialSearchTypingsIndexTheActiveDatabase) {
    ui::headless::HeadlessHost host;
    auto file_project = [](int mode) {
        auto f = std::make_unique<ProjectData>();
        f->mode = mode;
        auto db = std::make_unique<FrequencyDatabase>("File DB");
        AddSystem(*db, "VWA", {{"15", 0.1}, {"16", 0.2}, {"17", 0.7}});
        AddSystem(*db, "D3S1358", {{"15", 0.5}, {"16", 0.5}});
        f->databases.Append(std::move(db));
        return f;
    };
    auto dvi_file = file_project(2);
    auto* victim = new PersonRecord("Victim", 1, false, 1, -1, -1);
    Type(*victim, 2, 1, 2);
    dvi_file->unidentified_persons.Append(victim);
    auto family = std::make_unique<ReferenceFamily>("Family");
    auto* relative = new PersonRecord("Relative", 0, false, 1, -1, -1);
    Type(*relative, 1, 3, 3);
    Type(*relative, 2, 2, 2);
    family->persons.Append(relative);
    dvi_file->reference_families.Append(std::move(family));

    auto p = OpenProject();
    TempFile dvi_text("", "dvi.gnr");
    ASSERT_EQ(WriteProjectFile(*dvi_file, dvi_text.path()), 0);
    std::ifstream dvi_in(dvi_text.path(), std::ios::binary);
    bool dvi = false;
    ASSERT_EQ(ReadProjectFile(dvi_in, dvi, *p), 1);
    EXPECT_TRUE(dvi);
    ASSERT_EQ(p->unidentified_persons.GetCount(), 1);
    EXPECT_EQ(TypingText(*p, *p->unidentified_persons.GetAt(1)), "D3S1358=15/16 ");
    ASSERT_EQ(p->reference_families.GetCount(), 1);
    EXPECT_EQ(TypingText(*p, *p->reference_families.GetAt(1)->persons.GetAt(1)), "vWA=17/17 D3S1358=16/16 ");

    auto fs_file = file_project(3);
    auto* profile = new PersonRecord("Profile", 0, false, 1, -1, -1);
    Type(*profile, 1, 2, 3);
    fs_file->fs_profiles.Append(profile);
    auto* element = new PersonRecord("Element", 1, false, 1, -1, -1);
    Type(*element, 2, 1, 1);
    Type(*element, 1, 2, 2);
    element->PackDnaData();
    fs_file->fs_database.Append(element);
    TempFile fs_text("", "fs.gnr");
    ASSERT_EQ(WriteProjectFile(*fs_file, fs_text.path()), 0);
    std::ifstream fs_in(fs_text.path(), std::ios::binary);
    ASSERT_EQ(ReadProjectFile(fs_in, dvi, *p), 1);
    host.Finish();
    ASSERT_EQ(p->fs_profiles.GetCount(), 1);
    EXPECT_EQ(TypingText(*p, *p->fs_profiles.GetAt(1)), "vWA=16/17 ");
    ASSERT_EQ(p->fs_database.GetCount(), 1);
    const std::unique_ptr<ItemList<DnaObservation>> packed = p->fs_database.GetAt(1)->CopyDnaList();
    PersonRecord unpacked("Element", 1, false, 1, -1, -1);
    for (const DnaObservation& d : *packed) Type(unpacked, d.system, d.allele1, d.allele2);
    EXPECT_EQ(TypingText(*p, unpacked), "D3S1358=15/15 vWA=16/16 ");
    EXPECT_EQ(p->active_database, 1);
    EXPECT_EQ(p->databases.GetCount(), 3);
    ExpectEnginesMirrorActive(*p);
}

TEST(ProjectFileMerge, ImporterReplacesAnEmptyFirstDatabase) {
    ui::headless::HeadlessHost host;
    auto p = std::make_unique<ProjectData>();
    p->databases.Append(std::make_unique<FrequencyDatabase>("Untitled database"));
    p->active_database = 1;
    TempFile file(FileText(), "file.gnr");
    ScriptedQuestions q;
    EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *p, file.path(), 1, q), kDatabaseProjectFileRead);
    host.Finish();
    ASSERT_EQ(p->databases.GetCount(), 1);
    EXPECT_EQ(p->active_database, 1);
    EXPECT_EQ(p->GetActiveDatabase()->name, "File DB");
    EXPECT_DOUBLE_EQ(p->GetParameters()->theta, 0.05);  // the file's database is the active one now
    EXPECT_EQ(p->persons.GetCount(), 0);                   // the file's case stays with the file
    ExpectEnginesMirrorActive(*p);
}

// Without any database before, a file whose own first database is empty: the empty one is removed and
// the engines follow the database that becomes first.
TEST(ProjectFileMerge, ImporterRemovesTheFilesEmptyFirstDatabase) {
    ui::headless::HeadlessHost host;
    ProjectData f;
    f.mode = 1;
    f.databases.Append(std::make_unique<FrequencyDatabase>("Empty"));
    auto second = std::make_unique<FrequencyDatabase>("Second");
    AddSystem(*second, "TH01", {{"6", 0.25}, {"9.3", 0.75}});
    f.databases.Append(std::move(second));
    f.active_database = 1;
    TempFile file("", "file.gnr");
    ASSERT_EQ(WriteProjectFile(f, file.path()), 0);

    auto p = std::make_unique<ProjectData>();  // no database
    ScriptedQuestions q;
    EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *p, file.path(), 1, q), kDatabaseProjectFileRead);
    host.Finish();
    ASSERT_EQ(p->databases.GetCount(), 1);
    EXPECT_EQ(p->active_database, 1);
    EXPECT_EQ(p->GetActiveDatabase()->name, "Second");
    ExpectEnginesMirrorActive(*p);
}

}  // namespace
