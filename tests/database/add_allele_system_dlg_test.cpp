/*
 * Tests that drive the marker dialog headlessly. Each test queues on a HeadlessHost the dialogs it
 * expects, as Driver callbacks that act on controls named by res IDs. It also queues the message
 * boxes those dialogs raise, in the order they are raised, each with its answer. Only after that
 * does it call OpenWindow, which blocks until the window ends. The tests then check what reached
 * the project: allele names and frequencies, persons' typings re-indexed to the new allele order,
 * the allele counts of both engines, and the case likelihood ratio. Where it applies, they also
 * check that the project is unchanged against a snapshot taken earlier.
 */
#include "database/add_allele_system_dlg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/project/mutation_model.h"
#include "database_test_util.h"
#include "project_snapshot.h"
#include "resources/database_templates.h"
#include "ui/headless/driver.h"
#include "ui/headless/headless_host.h"

namespace {

using namespace database_test;
using ui::headless::Driver;
using ui::headless::HeadlessHost;
using Strings = std::vector<std::string>;

// Index n 0 opens a new marker ("New Marker"), and n 1 edits the project's first system, since
// GetAt is 1-based here. Engine 0, the active systems and engine 1 are passed together, so a Save
// updates both engines. The result is the dialog's code; kClosed is returned both after a Save and
// after a discarding close.
int OpenWindow(ProjectData& project, int n) {
    CAddAlleleSystemDlg window;
    return CAddAlleleSystemDlg::RunForSystem(project.GetEngine(0), n, DefaultMutationSettings{}, &project,
                                             project.GetActiveSystems(), project.GetEngine(1), &window);
}

// After a successful Add the allele field is cleared. The same Add button also commits the row
// that Edit or a double click loaded, so this helper is used for renames and refused input too.
void AddAllele(Driver& d, const std::string& name, const std::string& frequency) {
    d.type(res::IDC_SYS_ALLELE, name);
    d.type(res::IDC_SYS_FREQUENCY, frequency);
    d.click(res::IDC_SYS_ADD);
}

// Rows as the window lists them after its sorting. Column 0 holds names and column 1 holds
// frequencies, formatted with the project's decimals.
Strings Column(Driver& d, int column) {
    Strings out;
    for (int r = 0; r < d.row_count(res::IDC_SYS_ALLELES); ++r) out.push_back(d.cell(res::IDC_SYS_ALLELES, r, column));
    return out;
}

// Names in stored order, which is the same sorted order the window shows, so these lists compare
// directly with Column.
Strings AlleleNames(const AlleleSystem& s) {
    Strings out;
    for (const AlleleRecord& a : s.alleles) out.push_back(a.name);
    return out;
}

// Returns observation k (1-based) as {system, allele1, allele2}, with alleles as 1-based indices
// into the sorted allele list; {1,1,2} in the trio is 12/14. If the person has no such observation
// the vector is empty, which is how a deleted typing is checked.
std::vector<int> Typing(const PersonRecord& p, int k = 1) {
    const DnaObservation* o = p.dna.GetAt(k);
    return o ? std::vector<int>{o->system, o->allele1, o->allele2} : std::vector<int>{};
}

// Father 12/12, child 12/14, mother 14/14 at one system "D1" with alleles 12, 14 and 16;
// pedigree 1 has the father and the mother as parents, pedigree 2 only the mother.
std::unique_ptr<ProjectData> MakeTrio(double p12, double p14, double p16) {
    // Allele indices follow the list order 12, 14, 16, so allele 2 is "14".
    auto project = MakeProject({MakeSystem("D1", {{"12", p12}, {"14", p14}, {"16", p16}})});
    AddPerson(*project, "Father", 1, {{1, 1, 1}});
    AddPerson(*project, "Child", 1, {{1, 1, 2}});
    AddPerson(*project, "Mother", 0, {{1, 2, 2}});
    AddPedigree(*project, "Paternity", {{0, 1}, {2, 1}});
    AddPedigree(*project, "Unrelated", {{2, 1}});
    Mirror(*project);
    return project;
}

// Numeric names sort by value (8, 9.3, 10, 12) and the non-numeric "X" sorts after them, whatever
// the order in which they are typed.
TEST(AddAlleleSystemDlg, NewAllelesGoToTheirSortedPlace) {
    HeadlessHost host;
    auto project = MakeProject({});
    host.script().dialog("New Marker", [](Driver& d) {
        EXPECT_EQ(d.column_titles(res::IDC_SYS_ALLELES), (Strings{"Name", "Frequency"}));
        for (const char* name : {"10", "8", "9.3", "X"}) AddAllele(d, name, "0.1");
        EXPECT_EQ(Column(d, 0), (Strings{"8", "9.3", "10", "X"}));
        // "0,1" is stored and shown as 0.1, like the other rows.
        AddAllele(d, "12", "0,1");  // a comma reads as the decimal mark
        EXPECT_EQ(Column(d, 0), (Strings{"8", "9.3", "10", "12", "X"}));
        EXPECT_EQ(Column(d, 1), Strings(5, "0.1"));
        EXPECT_EQ(d.text(res::IDC_SYS_ALLELE), "");
        d.click(res::IDC_SYS_CLOSE);
    });
    // Closing with unsaved alleles asks first. IDOK discards, so the new marker never reaches the
    // project.
    host.script().message("Close without saving?").expect_caption("Save allele system").answer(ui::IDOK);
    EXPECT_EQ(OpenWindow(*project, 0), CAddAlleleSystemDlg::kClosed);
    EXPECT_TRUE(project->GetActiveSystems()->IsEmpty());
    host.Finish();
}

// With decimals = 4 the display rounds: 0.123456789 shows as 0.1235 and 0.876543211 as 0.8765. The
// stored values are untouched.
TEST(AddAlleleSystemDlg, FrequenciesShowTheProjectsDecimals) {
    HeadlessHost host;
    auto project = MakeProject({MakeSystem("D1", {{"1", 0.123456789}, {"2", 0.876543211}})});
    project->decimals = 4;
    host.script().dialog("Edit Marker", [](Driver& d) {
        EXPECT_EQ(Column(d, 1), (Strings{"0.1235", "0.8765"}));
        // Closing the window itself asks the same question as the Close button.
        d.close();
    });
    host.script().message("Close without saving?").answer(ui::IDOK);
    OpenWindow(*project, 1);
    host.Finish();
}

// Every case is tried after "8" exists, so the two duplicates are refused. "8.0" is caught because
// names compare by numeric value. Each refusal raises its own error box, in table order, and adds
// no row.
TEST(AddAlleleSystemDlg, RefusedAlleles) {
    HeadlessHost host;
    auto project = MakeProject({});
    struct Case {
        const char* name;
        const char* frequency;
        const char* message;
    };
    const Case cases[] = {
        {"", "0.1", "Please specify a name for the allele"},
        {"7", "", "Please specify a frequency for the allele"},
        {"7", "0", "Incorrect frequency"},
        {"7", "abc", "Frequency: \"abc\" is not a number"},
        {"7", "0.1x", "Frequency: \"0.1x\" is not a number"},
        {"7", "-0.2", "Cannot have negative frequency"},
        {"7", "1.01", "Cannot have a frequency above 1.0"},
        {"8", "0.2", "Allele name already exists"},
        {"8.0", "0.2", "Allele name already exists"},  // the allele 8, spelled otherwise
    };
    host.script().dialog("New Marker", [&](Driver& d) {
        AddAllele(d, "8", "0.1");
        for (const Case& c : cases) AddAllele(d, c.name, c.frequency);
        // Exactly 1 passes the check that refuses 1.01. "9,30" is accepted but announced as held
        // as 9.3, which is why the list ends 8, 9, 9.3.
        AddAllele(d, "9", "1");  // exactly 1 is a frequency
        AddAllele(d, "9,30", "0.5");  // held as 9.3
        EXPECT_EQ(Column(d, 0), (Strings{"8", "9", "9.3"}));
        // The first Close is answered Cancel and keeps the window open; the second is answered OK
        // and discards.
        d.click(res::IDC_SYS_CLOSE);
        d.click(res::IDC_SYS_CLOSE);
    });
    for (const Case& c : cases) host.script().message(c.message).expect_caption("Error").answer(ui::IDOK);
    host.script().message("The allele 9,30 is held as 9.3").expect_caption("Notification").answer(ui::IDOK);
    host.script().message("Close without saving?").answer(ui::IDCANCEL);
    host.script().message("Close without saving?").answer(ui::IDOK);
    OpenWindow(*project, 0);
    host.Finish();
}

// The frequencies 0.2, 0.3 and 0.4 sum to 0.9. No adds a "Rest allele" with 1 - 0.9 = 0.1, and it
// sorts last as a non-numeric name. That gives the 4 alleles engine 0 holds.
TEST(AddAlleleSystemDlg, NoToScalingAddsARestAllele) {
    HeadlessHost host;
    auto project = MakeProject({});
    host.script().dialog("New Marker", [](Driver& d) {
        d.type(res::IDC_SYS_NAME, "D1");
        AddAllele(d, "1", "0.2");
        AddAllele(d, "2", "0.3");
        AddAllele(d, "3", "0.4");
        d.click(res::IDC_SYS_SAVE);
    });
    host.script()
        .message("Allele frequencies do not sum up to 1.0! Do you want to scale?\n(If No, a rest allele with "
                 "frequency 0.1 will be added)")
        .expect_caption("Notification")
        .answer(ui::IDNO);
    OpenWindow(*project, 0);
    const AlleleSystem& s = *project->GetActiveSystems()->GetAt(1);
    EXPECT_EQ(AlleleNames(s), (Strings{"1", "2", "3", "Rest allele"}));
    EXPECT_NEAR(s.alleles.GetAt(4)->frequency, 0.1, 1e-15);
    EXPECT_EQ(project->GetEngine(0)->system_count, 1);
    EXPECT_EQ(project->GetEngine(1)->system_count, 1);
    EXPECT_EQ(project->GetEngine(0)->allele_counts[0], 4);
    EXPECT_TRUE(project->IsModified());
    host.Finish();
}

// Trace of the cases. In case 1 the sum is 0.8 and the last allele is already a rest allele, so No
// sets it to 1 - 0.5 = 0.5. In case 2 the sum is 0.8 and Cancel to the rest-allele question saves
// nothing. In case 3 the sum is 1.1 and Yes stores 0.5 / 1.1. In case 4 the sum is 1.1 and No
// saves nothing, since no rest allele is offered above 1. In case 5 the sum of 1.000000001 is
// within 1e-8, so nothing is asked, yet 0.5 is still divided by the sum.
TEST(AddAlleleSystemDlg, ScalingQuestionsAndTheirAnswers) {
    struct Case {
        const char* last_name;
        const char* f1;
        const char* f2;
        const char* question;
        int answer;
        bool saved;
        double stored1;
    };
    const Case cases[] = {
        {"Rest allele", "0.5", "0.3",
         "Allele frequencies do not sum up to 1.0! Do you want to scale?\n(If No, the rest allele frequency will be "
         "changed to 0.5)",
         ui::IDNO, true, 0.5},
        {"2", "0.5", "0.3", nullptr, ui::IDCANCEL, false, 0},
        // Scaled frequencies are held as a project file gives them back (ten significant digits).
        {"2", "0.5", "0.6", "Allele frequencies sum to 1.1! Do you want to scale?", ui::IDYES, true, 0.4545454545},
        {"2", "0.5", "0.6", "Allele frequencies sum to 1.1! Do you want to scale?", ui::IDNO, false, 0},
        {"2", "0.5", "0.500000001", nullptr, 0, true, 0.4999999995},  // 0.5 / 1.000000001; within 1e-8: no question
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.f2) + " " + std::to_string(c.answer));
        HeadlessHost host;
        auto project = MakeProject({});
        host.script().dialog("New Marker", [&](Driver& d) {
            d.type(res::IDC_SYS_NAME, "D1");
            AddAllele(d, "1", c.f1);
            AddAllele(d, c.last_name, c.f2);
            d.click(res::IDC_SYS_SAVE);
            if (!c.saved) d.close();
        });
        // A null question with IDCANCEL means the default rest-allele question is expected, with
        // rest 1 - 0.8 = 0.2. A null question with any other answer means no box at all.
        if (c.question) {
            host.script().message(c.question).answer(c.answer);
        } else if (c.answer == ui::IDCANCEL) {
            host.script()
                .message("Allele frequencies do not sum up to 1.0! Do you want to scale?\n(If No, a rest allele "
                         "with frequency 0.2 will be added)")
                .answer(ui::IDCANCEL);
        }
        // An unsaved window stays open after its Save stops, so the callback closes it and the
        // discard is confirmed here.
        if (!c.saved) host.script().message("Close without saving?").answer(ui::IDOK);
        OpenWindow(*project, 0);
        ASSERT_EQ(project->GetActiveSystems()->GetCount(), c.saved ? 1 : 0);
        if (c.saved) {
            EXPECT_NEAR(project->GetActiveSystems()->GetAt(1)->alleles.GetAt(1)->frequency, c.stored1, 1e-12);
        }
        host.Finish();
    }
}

TEST(AddAlleleSystemDlg, ScaledFrequenciesReachTheEngines) {
    // Frequencies 0.5 and 0.6 scaled by their sum: the father passes 12 for sure, so
    // LR = 1 / p12 = 1.1 / 0.5 = 2.2 (2 with the unscaled 0.5), with p12 to ten digits.
    HeadlessHost host;
    auto project = MakeProject({MakeSystem("D1", {{"12", 0.5}, {"14", 0.5}})});
    AddPerson(*project, "Father", 1, {{1, 1, 1}});
    AddPerson(*project, "Child", 1, {{1, 1, 2}});
    AddPerson(*project, "Mother", 0, {{1, 2, 2}});
    AddPedigree(*project, "Paternity", {{0, 1}, {2, 1}});
    AddPedigree(*project, "Unrelated", {{2, 1}});
    Mirror(*project);
    EXPECT_NEAR(CaseLr(*project, 0), 2.0, 1e-12);
    host.script().dialog("Edit Marker", [](Driver& d) {
        // Rows are 0-based, so row 1 is "14". Edit loads the row into the fields and renames Add
        // to "Edit" until the change is committed.
        d.row_click(res::IDC_SYS_ALLELES, 1);
        d.click(res::IDC_SYS_EDIT);
        EXPECT_EQ(d.text(res::IDC_SYS_ADD), "Edit");
        EXPECT_EQ(d.text(res::IDC_SYS_ALLELE), "14");
        EXPECT_EQ(d.text(res::IDC_SYS_FREQUENCY), "0.5");
        d.type(res::IDC_SYS_FREQUENCY, "0.6");
        d.click(res::IDC_SYS_ADD);
        EXPECT_EQ(d.text(res::IDC_SYS_ADD), "Add");
        d.click(res::IDC_SYS_SAVE);
    });
    host.script().message("Allele frequencies sum to 1.1! Do you want to scale?").answer(ui::IDYES);
    OpenWindow(*project, 1);
    const AlleleSystem& s = *project->GetActiveSystems()->GetAt(1);
    // 0.5 / 1.1 and 0.6 / 1.1, held as a project file gives them back (ten significant digits).
    EXPECT_EQ(s.alleles.GetAt(1)->frequency, 0.4545454545);
    EXPECT_EQ(s.alleles.GetAt(2)->frequency, 0.5454545455);
    EXPECT_NEAR(CaseLr(*project, 0), 1 / 0.4545454545, 1e-12);
    EXPECT_TRUE(SameAsFreshBuild(*project));
    host.Finish();
}

// The trio at 0.5/0.3/0.2 gives LR 1 / p12 = 2. Renaming 12 to 17 moves it after 14 and 16, so
// every typing is re-indexed. Father 1/1 becomes 3/3, child 1/2 becomes 3/1 with its order of
// alleles kept, and mother 2/2 becomes 1/1. The frequencies are unchanged, so the LR is too.
TEST(AddAlleleSystemDlg, RenamedAlleleKeepsItsTypings) {
    HeadlessHost host;
    auto project = MakeTrio(0.5, 0.3, 0.2);
    const double lr = CaseLr(*project, 0);
    EXPECT_NEAR(lr, 1 / 0.5, 1e-12);
    host.script().dialog("Edit Marker", [](Driver& d) {
        d.double_click(res::IDC_SYS_ALLELES, 0);  // "12"
        d.type(res::IDC_SYS_ALLELE, "17");
        d.click(res::IDC_SYS_ADD);
        EXPECT_EQ(Column(d, 0), (Strings{"14", "16", "17"}));
        d.click(res::IDC_SYS_SAVE);
    });
    OpenWindow(*project, 1);
    EXPECT_EQ(AlleleNames(*project->GetActiveSystems()->GetAt(1)), (Strings{"14", "16", "17"}));
    EXPECT_EQ(Typing(*project->persons.GetAt(1)), (std::vector<int>{1, 3, 3}));  // father 17/17
    EXPECT_EQ(Typing(*project->persons.GetAt(2)), (std::vector<int>{1, 3, 1}));  // child 17/14
    EXPECT_EQ(Typing(*project->persons.GetAt(3)), (std::vector<int>{1, 1, 1}));  // mother 14/14
    EXPECT_NEAR(CaseLr(*project, 0), lr, 1e-12);
    EXPECT_TRUE(SameAsFreshBuild(*project));
    host.Finish();
}

// Removing 14 leaves 0.5 + 0.2 = 0.7, so scaling is asked about before the deletion, with a rest
// of 0.3. The two typings are the child's and the mother's. No to the deletion stops the Save
// before anything is stored, and the scaling is undone in the window too.
TEST(AddAlleleSystemDlg, RemovingACarriedAlleleAsksFirst) {
    HeadlessHost host;
    auto project = MakeTrio(0.5, 0.3, 0.2);
    const std::string question =
        "Allele 14 is removed, and 2 stored typings carry it.\nThose typings will be deleted. Save anyway?";
    const std::string scaling =
        "Allele frequencies do not sum up to 1.0! Do you want to scale?\n(If No, a rest allele with "
        "frequency 0.3 will be added)";
    host.script().dialog("Edit Marker", [&](Driver& d) {
        d.row_click(res::IDC_SYS_ALLELES, 1);
        d.click(res::IDC_SYS_REMOVE);
        EXPECT_EQ(Column(d, 0), (Strings{"12", "16"}));
        d.click(res::IDC_SYS_SAVE);
        EXPECT_FALSE(d.ended());
        // The window is as it was before Save: not rescaled, so Save asks to scale again.
        EXPECT_EQ(Column(d, 1), (Strings{"0.5", "0.2"}));
        d.click(res::IDC_SYS_SAVE);
    });
    host.script().message(scaling).answer(ui::IDYES);
    host.script().message(question).expect_caption("Confirm").answer(ui::IDNO);
    host.script().message(scaling).answer(ui::IDYES);
    host.script().message(question).answer(ui::IDYES);
    // The first No stored nothing: everything is as before until the second Save.
    OpenWindow(*project, 1);
    EXPECT_EQ(AlleleNames(*project->GetActiveSystems()->GetAt(1)), (Strings{"12", "16"}));
    // Only the father's 12/12 survives, and it stays {1,1,1} because 12 stays first. The child and
    // the mother each lose their only typing.
    EXPECT_EQ(Typing(*project->persons.GetAt(1)), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(project->persons.GetAt(2)->dna.IsEmpty());
    EXPECT_TRUE(project->persons.GetAt(3)->dna.IsEmpty());
    EXPECT_TRUE(SameAsFreshBuild(*project));
    host.Finish();
}

// Every way Save can stop gives the window back as it was before Save and leaves the project alone.
TEST(AddAlleleSystemDlg, ASaveThatStopsLeavesTheWindowAndTheProjectAsBefore) {
    HeadlessHost host;
    auto project = MakeTrio(0.5, 0.3, 0.2);
    project->modified = false;
    const std::string before = WholeProjectSnapshot(*project);
    const std::string question =
        "Allele 14 is removed, and 2 stored typings carry it.\nThose typings will be deleted. Save anyway?";
    host.script().dialog("Edit Marker", [&](Driver& d) {
        d.row_click(res::IDC_SYS_ALLELES, 1);
        d.click(res::IDC_SYS_REMOVE);
        for (int answer : {ui::IDCANCEL, ui::IDYES, ui::IDNO}) {
            d.click(res::IDC_SYS_SAVE);
            EXPECT_FALSE(d.ended());
            EXPECT_EQ(Column(d, 0), (Strings{"12", "16"})) << answer;  // no rest allele stays behind
            EXPECT_EQ(Column(d, 1), (Strings{"0.5", "0.2"})) << answer;
        }
        d.click(res::IDC_SYS_CLOSE);
    });
    const std::string scaling =
        "Allele frequencies do not sum up to 1.0! Do you want to scale?\n(If No, a rest allele with "
        "frequency 0.3 will be added)";
    host.script().message(scaling).answer(ui::IDCANCEL);
    host.script().message(scaling).answer(ui::IDYES);
    host.script().message(question).answer(ui::IDNO);
    // This is the path where a rest allele had already been added before the deletion was refused.
    host.script().message(scaling).answer(ui::IDNO);  // a rest allele, then No to the deletion
    host.script().message(question).answer(ui::IDNO);
    host.script().message("Close without saving?").answer(ui::IDOK);
    OpenWindow(*project, 1);
    EXPECT_EQ(WholeProjectSnapshot(*project), before);
    EXPECT_TRUE(SameAsFreshBuild(*project));
    host.Finish();
}

// Removing "10" shifts 11 and 12 from indices 2 and 3 down to 1 and 2. A goes from {3,2} to {2,1}
// and B from {3,3} to {2,2}, though neither carried 10, so no deletion question is asked. The
// remaining sum is 0.8, which is why a rest of 0.2 is offered.
TEST(AddAlleleSystemDlg, RemovingAnAlleleNoOneCarriesShiftsLaterTypings) {
    HeadlessHost host;
    auto project = MakeProject({MakeSystem("D1", {{"10", 0.2}, {"11", 0.3}, {"12", 0.5}})});
    AddPerson(*project, "A", 1, {{1, 3, 2}});
    AddPerson(*project, "B", 0, {{1, 3, 3}});
    AddPedigree(*project, "Parent", {{0, 1}});
    AddPedigree(*project, "Unrelated", {});
    Mirror(*project);
    host.script().dialog("Edit Marker", [](Driver& d) {
        d.row_click(res::IDC_SYS_ALLELES, 0);
        d.click(res::IDC_SYS_REMOVE);
        d.click(res::IDC_SYS_SAVE);
    });
    host.script()
        .message("Allele frequencies do not sum up to 1.0! Do you want to scale?\n(If No, a rest allele with "
                 "frequency 0.2 will be added)")
        .answer(ui::IDYES);
    OpenWindow(*project, 1);
    EXPECT_EQ(Typing(*project->persons.GetAt(1)), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(Typing(*project->persons.GetAt(2)), (std::vector<int>{1, 2, 2}));
    // Parent and child 12/12 - 12/11 against unrelated: LR = 1 / (2 p12) with p12 = 0.5 / 0.8.
    EXPECT_NEAR(CaseLr(*project, 0), 1 / (2 * 0.625), 1e-12);
    EXPECT_TRUE(SameAsFreshBuild(*project));
    host.Finish();
}

// The "Edit Marker" callback removes "16" and opens "Mutation options", which runs as its own
// scripted dialog before Close is clicked. Both refusals keep that window open. "1,0" is read as
// 1.0 and refused like "1". After the mutation window is cancelled, the marker's close is
// confirmed and discarded, so the project still has three alleles in both engines and the same LR.
TEST(AddAlleleSystemDlg, ARateOfOneIsRefusedWhereTypedAndNothingChanges) {
    // The engines cannot hold a mutation rate of 1: the model editor refuses it and says why, instead
    // of passing it on to a Save that fails with a message naming neither the rate nor the sex.
    HeadlessHost host;
    auto project = MakeTrio(0.5, 0.3, 0.2);
    const double lr = CaseLr(*project, 0);
    const std::string before = WholeProjectSnapshot(*project);
    host.script().dialog("Edit Marker", [](Driver& d) {
        d.row_click(res::IDC_SYS_ALLELES, 2);
        d.click(res::IDC_SYS_REMOVE);
        d.click(res::IDC_SYS_MUTATIONS);
        d.click(res::IDC_SYS_CLOSE);
    });
    host.script().dialog("Mutation options", [](Driver& d) {
        d.type(res::IDC_MUT_MALE_RATE, "1");
        d.click(res::IDC_MUT_SAVE);
        EXPECT_FALSE(d.ended());
        d.type(res::IDC_MUT_MALE_RATE, "0");
        d.type(res::IDC_MUT_FEMALE_RATE, "1,0");
        d.click(res::IDC_MUT_SAVE);
        EXPECT_FALSE(d.ended());
        d.click(res::IDC_MUT_CANCEL);
    });
    host.script().message("Male rate must be below 1").expect_caption("Error").answer(ui::IDOK);
    host.script().message("Female rate must be below 1").expect_caption("Error").answer(ui::IDOK);
    host.script().message("Close without saving?").answer(ui::IDOK);
    OpenWindow(*project, 1);
    const AlleleSystem& s = *project->GetActiveSystems()->GetAt(1);
    EXPECT_EQ(AlleleNames(s), (Strings{"12", "14", "16"}));
    EXPECT_EQ(s.male_rate, 0.0);
    EXPECT_EQ(project->GetEngine(0)->allele_counts[0], 3);
    EXPECT_EQ(project->GetEngine(1)->allele_counts[0], 3);
    EXPECT_NEAR(CaseLr(*project, 0), lr, 1e-12);
    EXPECT_TRUE(SameAsFreshBuild(*project));
    EXPECT_EQ(WholeProjectSnapshot(*project), before);
    host.Finish();
}

// Options opens its own dialog, in which a silent frequency of 0.05 is entered. The list then
// gains a "Silent Allele" row first, at 0.05. Editing that row is refused with a pointer to
// Options, and Save needs no question because 0.45 + 0.5 + 0.05 = 1. Each engine counts 3
// frequencies: the two alleles and the silent one.
TEST(AddAlleleSystemDlg, SilentAlleleIsOneMoreEngineFrequency) {
    HeadlessHost host;
    auto project = MakeProject({});
    host.script().dialog("New Marker", [](Driver& d) {
        d.type(res::IDC_SYS_NAME, "D1");
        AddAllele(d, "1", "0.45");
        AddAllele(d, "2", "0.5");
        d.click(res::IDC_SYS_OPTIONS);
        EXPECT_EQ(Column(d, 0), (Strings{"Silent Allele", "1", "2"}));
        EXPECT_EQ(d.cell(res::IDC_SYS_ALLELES, 0, 1), "0.05");
        d.row_click(res::IDC_SYS_ALLELES, 0);
        d.click(res::IDC_SYS_EDIT);
        d.click(res::IDC_SYS_SAVE);  // 0.95 + 0.05: no question
    });
    host.script().dialog("Options", [](Driver& d) {
        EXPECT_EQ(d.text(res::IDC_OPT_SIZE), "2500");
        EXPECT_EQ(d.text(res::IDC_OPT_SILENT), "0");
        d.type(res::IDC_OPT_SILENT, "0.05");
        d.type(res::IDC_OPT_DROPOUT, "0.1");
        d.type(res::IDC_OPT_SIZE, "800");
        d.click(res::IDC_OPT_SAVE);
    });
    host.script().message("Edit Silent Allele in Options").expect_caption("Error").answer(ui::IDOK);
    OpenWindow(*project, 0);
    const AlleleSystem& s = *project->GetActiveSystems()->GetAt(1);
    EXPECT_EQ(s.silent_frequency, 0.05);
    EXPECT_EQ(s.dropout_probability, 0.1);
    EXPECT_EQ(s.database_size, 800);
    EXPECT_EQ(project->GetEngine(0)->allele_counts[0], 3);
    EXPECT_EQ(project->GetEngine(1)->allele_counts[0], 3);
    host.Finish();
}

// Every value that is not fully numeric is refused, including trailing characters such as "100x"
// and "0.05x". So are a negative size, a silent frequency of 1 or more, and a dropout above 1.
// Each refusal leaves the window open. The final valid entry sets the MAF to 0.05, and Yes raises
// allele 1 from 0.01 to 0.05, as the marker's frequency column shows.
TEST(AddAlleleSystemDlg, OptionsWindowChecks) {
    HeadlessHost host;
    auto project = MakeProject({});
    struct Case {
        const char* size;
        const char* silent;
        const char* dropout;
        const char* maf;
        const char* message;  // null: refused without a message
    };
    const Case cases[] = {
        {"abc", "0", "0", "0", "Enter valid database size"},
        {"100", "x", "0", "0", "Enter valid silent allele frequency"},
        {"100", "1.5", "0", "0", "Enter valid silent allele frequency"},
        {"100x", "0", "0", "0", "Enter valid database size"},
        {"100", "0.1x", "0", "0", "Enter valid silent allele frequency"},
        {"100", "0", "0", "0.05x", "Enter valid Minimum allele frequency"},
        {"100", "0", "0.1x", "0", "Enter valid dropout probability"},
        {"100", "0", "0", "y", "Enter valid Minimum allele frequency"},
        {"-5", "0", "0", "0", "Enter valid database size"},
        {"100", "1", "0", "0", "Enter valid silent allele frequency"},
        {"100", "0", "z", "0", "Enter valid dropout probability"},
        {"100", "0", "2", "0", "Enter valid dropout probability"},
    };
    host.script().dialog("New Marker", [&](Driver& d) {
        AddAllele(d, "1", "0.01");
        AddAllele(d, "2", "0.5");
        d.click(res::IDC_SYS_OPTIONS);
        EXPECT_EQ(Column(d, 1), (Strings{"0.05", "0.5"}));  // raised to the MAF
        d.click(res::IDC_SYS_CLOSE);
    });
    host.script().dialog("Options", [&](Driver& d) {
        for (const Case& c : cases) {
            d.type(res::IDC_OPT_SIZE, c.size);
            d.type(res::IDC_OPT_SILENT, c.silent);
            d.type(res::IDC_OPT_DROPOUT, c.dropout);
            d.type(res::IDC_OPT_MAF, c.maf);
            d.click(res::IDC_OPT_SAVE);
            EXPECT_FALSE(d.ended()) << c.size << c.silent << c.dropout << c.maf;
        }
        d.type(res::IDC_OPT_SIZE, "100");
        d.type(res::IDC_OPT_SILENT, "0");
        d.type(res::IDC_OPT_DROPOUT, "0");
        d.type(res::IDC_OPT_MAF, "0.05");
        d.click(res::IDC_OPT_SAVE);
    });
    for (const Case& c : cases)
        if (c.message) host.script().message(c.message).expect_caption("Error").answer(ui::IDOK);
    host.script()
        .message("Some allele frequencies are below the MAF, change the indicated frequencies?\n(Normalizing the "
                 "database may be necessary)")
        .answer(ui::IDYES);
    host.script().message("Close without saving?").answer(ui::IDOK);
    OpenWindow(*project, 0);
    host.Finish();
}

// Create mode has no project and no engines, only a system list. Adding, editing, removing and
// options are refused with a message each, in the order clicked. Only the name and the mutation
// model reach the stored system.
TEST(AddAlleleSystemDlg, CreateModeEditsOnlyTheNameAndModels) {
    HeadlessHost host;
    ItemList<AlleleSystem> systems;
    systems.Append(MakeSystem("D1", {{"1", 0.5}, {"2", 0.5}}));
    host.script().dialog("Edit Marker", [](Driver& d) {
        d.click(res::IDC_SYS_ADD);
        d.double_click(res::IDC_SYS_ALLELES, 0);
        d.row_click(res::IDC_SYS_ALLELES, 0);
        d.click(res::IDC_SYS_REMOVE);
        d.click(res::IDC_SYS_OPTIONS);
        d.click(res::IDC_SYS_MUTATIONS);
        d.type(res::IDC_SYS_NAME, "D2");
        d.click(res::IDC_SYS_SAVE);
    });
    host.script().message("Cannot add alleles while creating database, only edit mutation models").answer(ui::IDOK);
    host.script().message("Cannot edit alleles while creating database, only edit mutation models").answer(ui::IDOK);
    host.script().message("Cannot remove alleles while creating database, only edit mutation models").answer(ui::IDOK);
    host.script().message("Cannot change options of allele systems when creating databases").answer(ui::IDOK);
    host.script().dialog("Mutation options", [](Driver& d) {
        d.select(res::IDC_MUT_MALE_MODEL, 3);
        d.type(res::IDC_MUT_MALE_RATE, "0.002");
        d.type(res::IDC_MUT_MALE_RANGE, "0.5");
        d.click(res::IDC_MUT_SAVE);
    });
    CAddAlleleSystemDlg window;
    // This run ends with a Save, yet the result is still kClosed.
    EXPECT_EQ(CAddAlleleSystemDlg::RunForSystem(nullptr, 1, DefaultMutationSettings{}, nullptr, &systems, nullptr,
                                                &window),
              CAddAlleleSystemDlg::kClosed);
    const AlleleSystem& s = *systems.GetAt(1);
    EXPECT_EQ(s.name, "D2");
    EXPECT_EQ(s.male_model, 3);
    EXPECT_EQ(s.male_rate, 0.002);
    EXPECT_EQ(s.male_range, 0.5);
    EXPECT_EQ(AlleleNames(s), (Strings{"1", "2"}));
    host.Finish();
}

// The matrix rows and columns follow the allele order a, b, c, so At(0, 1) = 0.2 is a to b.
// Without mutation the father a/a cannot pass b, hence LR 0 before.
TEST(AddAlleleSystemDlg, UserMatrixFromAFileReachesBothEngines) {
    // Father a/a, child b/b; the father passes b with the matrix's 0.2 and the child's other allele
    // is b with p_b = 0.4 under both pedigrees: LR = 0.2 / 0.4, whatever the rates.
    const std::string path = testing::TempDir() + "user_matrix.txt";
    {
        std::ofstream f(path);
        f << "0.7\t0.2\t0.1\n0.1\t0.8\t0.1\n0.05\t0.15\t0.8\n";
    }
    HeadlessHost host;
    auto project = MakeProject({MakeSystem("D1", {{"a", 0.3}, {"b", 0.4}, {"c", 0.3}})});
    AddPerson(*project, "Father", 1, {{1, 1, 1}});
    AddPerson(*project, "Child", 1, {{1, 2, 2}});
    AddPedigree(*project, "Paternity", {{0, 1}});
    AddPedigree(*project, "Unrelated", {});
    Mirror(*project);
    EXPECT_EQ(CaseLr(*project, 0), 0.0);
    host.script().dialog("Edit Marker", [](Driver& d) {
        d.click(res::IDC_SYS_MUTATIONS);
        d.click(res::IDC_SYS_SAVE);
    });
    host.script().dialog("Mutation options", [](Driver& d) {
        // Choosing model 6 makes the rate field read-only. Save then asks for the matrix file,
        // answered with the path written above, and warns that added alleles invalidate it.
        EXPECT_EQ(d.items(res::IDC_MUT_MALE_MODEL).back(), "6. User matrix from file...");
        d.select(res::IDC_MUT_MALE_MODEL, 6);
        EXPECT_EQ(d.selection(res::IDC_MUT_MALE_MODEL), 6);
        EXPECT_TRUE(ReadOnly(d, res::IDC_MUT_MALE_RATE));
        d.click(res::IDC_MUT_SAVE);
    });
    host.script().file().choose(path);
    host.script().message("If more alleles are added, the transition matrix will be invalidated")
        .expect_caption("Notification")
        .answer(ui::IDOK);
    OpenWindow(*project, 1);
    const AlleleSystem& s = *project->GetActiveSystems()->GetAt(1);
    EXPECT_EQ(s.male_model, kMutationUserMatrix);
    ASSERT_TRUE(s.male_matrix);
    EXPECT_EQ(s.male_matrix->At(0, 1), 0.2);
    EXPECT_NEAR(CaseLr(*project, 0), 0.2 / 0.4, 1e-12);
    EXPECT_TRUE(SameAsFreshBuild(*project));
    EXPECT_NEAR(CaseLr(*project, 0), 0.2 / 0.4, 1e-12);

    // Renaming a to d moves it last; its row and column go with it, and so do the father's typings.
    host.script().dialog("Edit Marker", [](Driver& d) {
        d.double_click(res::IDC_SYS_ALLELES, 0);
        d.type(res::IDC_SYS_ALLELE, "d");
        d.click(res::IDC_SYS_ADD);
        d.click(res::IDC_SYS_SAVE);
    });
    OpenWindow(*project, 1);
    const AlleleSystem& renamed = *project->GetActiveSystems()->GetAt(1);
    EXPECT_EQ(AlleleNames(renamed), (Strings{"b", "c", "d"}));
    // After renaming a to d the order becomes b, c, d. The old a row [0.7, 0.2, 0.1] becomes row
    // 2, with its columns reordered to [0.2, 0.1, 0.7].
    EXPECT_EQ(renamed.male_matrix->At(2, 0), 0.2);  // d to b
    EXPECT_EQ(renamed.male_matrix->At(2, 2), 0.7);
    EXPECT_NEAR(CaseLr(*project, 0), 0.2 / 0.4, 1e-12);
    EXPECT_TRUE(SameAsFreshBuild(*project));
    std::remove(path.c_str());
    host.Finish();
}

}  // namespace
