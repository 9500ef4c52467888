// A member named like an entry of the template editor's lists ("Missing person", an extra person, a
// prompt) shows apart from that entry, as a member, in the person lists, the relation rows, the
// search's messages and the report; picking it relates the member, and the search weighs it as one.
// The family editor refuses such a name for a new member or a rename, while a project file's member
// that holds one opens without a word and keeps its name byte for byte.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/project/message_name.h"
#include "dvi/dvi_add_template_ped_dlg.h"
#include "dvi/dvi_report.h"
#include "dvi/dvi_search.h"
#include "dvi_test_support.h"
#include "family_editor_fixture.h"
#include "io/project_file/project_file_bridge.h"
#include "io/project_file/project_file_writer_text.h"
#include "project_round_trip.h"
#include "resources/dvi_wizard_templates.h"
#include "ui/headless/headless_host.h"
#include "wizard_test_support.h"

namespace {

using ui::headless::Driver;
using Strings = std::vector<std::string>;
using Triples = std::vector<std::vector<int>>;

constexpr double kTolerance = 1e-12;

// Runs the template editor on pedigree `position` of the family, driven by `drive`.
void EditTemplate(ui::headless::HeadlessHost& host, ReferenceFamily& family, int position,
                  std::function<void(Driver&)> drive) {
    host.script().dialog("Edit template pedigree", std::move(drive));
    CDVIAddTemplatePedDlg editor;
    CDVIAddTemplatePedDlg::RunForPedigree(true, &family.persons, position, &family.pedigrees, &editor);
    EXPECT_TRUE(host.script().empty()) << host.script().Leftover();
}

// Picks parent and child by the text their lists show them with, and adds the relation.
void AddByName(Driver& d, const std::string& parent, const std::string& child) {
    d.select_text(res::IDC_TEMPLATE_PARENT, parent);
    d.select_text(res::IDC_TEMPLATE_CHILD, child);
    d.click(res::IDC_TEMPLATE_ADD);
}

Strings Row(Driver& d, int row) {
    return {d.cell(res::IDC_TEMPLATE_RELATIONS, row, 0), d.cell(res::IDC_TEMPLATE_RELATIONS, row, 1)};
}

// Family "F": the member "Missing person" (a woman typed 1/2) and her son "Child" (1/3); templates
// "Couple", "Member only" and "Father", without relations yet. The unidentified man "V" is 3/3.
// Ten alleles of frequency 0.1, no mutation.
std::unique_ptr<ProjectData> CoupleProject() {
    auto project = dvi_test::MakeDviProject({{"S1", dvi_test::Equifrequent(10)}});
    dvi_test::AddUnidentified(*project, "V", 1, {{1, 3, 3}});
    dvi_test::AddFamily(*project, "F", {{"Missing person", 0, {{1, 1, 2}}}, {"Child", 1, {{1, 1, 3}}}}, {},
                        {{"Couple", {}}, {"Member only", {}}, {"Father", {}}});
    project->SetMode(2);
    return project;
}

TEST(MemberNamedLikeAnEntry, TheEditorRelatesTheMemberAndTheSearchWeighsItAsOne) {
    ui::headless::HeadlessHost host;
    auto project = CoupleProject();
    ReferenceFamily& family = *project->reference_families.GetAt(1);
    EditTemplate(host, family, 2, [](Driver& d) {
        EXPECT_EQ(d.items(res::IDC_TEMPLATE_PARENT),
                  (Strings{"Select parent...", "Missing person", "Missing person (member)", "Child"}));
        EXPECT_EQ(d.items(res::IDC_TEMPLATE_CHILD),
                  (Strings{"Select child...", "Missing person", "Missing person (member)", "Child"}));
        AddByName(d, "Missing person (member)", "Child");  // the member is the child's mother
        AddByName(d, "Missing person", "Child");           // the missing person its father
        EXPECT_EQ(Row(d, 0), (Strings{"Missing person (member)", "Child"}));
        EXPECT_EQ(Row(d, 1), (Strings{"Missing person", "Child"}));
        d.click(res::IDC_TEMPLATE_CLOSE);
    });
    EditTemplate(host, family, 3, [](Driver& d) {
        AddByName(d, "Missing person (member)", "Child");
        d.click(res::IDC_TEMPLATE_CLOSE);
    });
    EditTemplate(host, family, 4, [](Driver& d) {
        AddByName(d, "Missing person", "Child");
        d.click(res::IDC_TEMPLATE_CLOSE);
    });
    EXPECT_EQ(wizard_test::Relations(*family.pedigrees.GetAt(2)), (Triples{{1, 2, 0}, {-1, 2, 0}}));
    EXPECT_EQ(wizard_test::Relations(*family.pedigrees.GetAt(3)), (Triples{{1, 2, 0}}));
    EXPECT_EQ(wizard_test::Relations(*family.pedigrees.GetAt(4)), (Triples{{-1, 2, 0}}));
    // The reference pedigree gathers both links: its missing person reads "Virtual person".
    EditTemplate(host, family, 1, [](Driver& d) {
        EXPECT_EQ(Row(d, 0), (Strings{"Missing person (member)", "Child"}));
        EXPECT_EQ(Row(d, 1), (Strings{"Virtual person", "Child"}));
        d.click(res::IDC_TEMPLATE_CLOSE);
    });

    project->dvi_match_limit = 0.0;
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quick search" : "full search");
        project->quick_search = quick;
        const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
        // By hand, p = 0.1: with the member as mother, V 3/3 as father gives the son 1/3 with 1/2 against
        // 1/2 x p(3) for an unknown father: LR 10. As the father alone: p(1) / (2 p(1) p(3)) = 5.
        ASSERT_EQ(outcome.records.size(), 2u);
        EXPECT_EQ(outcome.records[0]->hypothesis_name, "Couple");
        EXPECT_NEAR(outcome.records[0]->lr, 10.0, kTolerance);
        EXPECT_EQ(outcome.records[1]->hypothesis_name, "Father");
        EXPECT_NEAR(outcome.records[1]->lr, 5.0, kTolerance);
        EXPECT_EQ(outcome.problems,
                  (Strings{"Family \"F\", pedigree \"Member only\" relates no one to the missing person (the member "
                           "\"Missing person\" (member) that it relates is not the missing person), so it is passed "
                           "by."}));
    }

    // The report's relation rows tell the member from the missing person too.
    const std::string report = ComposeDviReport(*project, project->reference_families, project->unidentified_persons,
                                                project->databases, project->dvi_matches, "P", 1, "now\n");
    EXPECT_NE(report.find("| Missing person (member)   Child\n"), std::string::npos) << report;
    EXPECT_NE(report.find("| Missing person            Child\n"), std::string::npos) << report;
}

// Every entry of the lists has its member; a member whose name reads as a marked member's row is
// marked too, so that no two rows look alike.
TEST(MemberNamedLikeAnEntry, NoRowReadsAsAnEntryOrAsAnotherMember) {
    ui::headless::HeadlessHost host;
    auto project = wizard_test::TenAlleleProject();
    ReferenceFamily& family = wizard_test::AddFamily(*project, "F",
                                                     {"extra male 1", "Select child...", " Virtual person",
                                                      "Missing person (member)", "Missing person"});
    family.pedigrees.Append(std::make_unique<PedigreeRecord>("T"));
    family.pedigrees.GetAt(2)->SetExtraMaleCount(1);
    EditTemplate(host, family, 2, [](Driver& d) {
        EXPECT_EQ(d.items(res::IDC_TEMPLATE_CHILD),
                  (Strings{"Select child...", "Missing person", "extra male 1 (member)", "Select child... (member)",
                           " Virtual person (member)", "Missing person (member) (member)", "Missing person (member)",
                           "Extra Male 1"}));
        AddByName(d, "Extra Male 1", "Missing person (member) (member)");
        AddByName(d, "extra male 1 (member)", "Missing person");
        EXPECT_EQ(Row(d, 0), (Strings{"Extra Male 1", "Missing person (member) (member)"}));
        EXPECT_EQ(Row(d, 1), (Strings{"extra male 1 (member)", "Missing person"}));
        d.click(res::IDC_TEMPLATE_CLOSE);
    });
    EXPECT_EQ(wizard_test::Relations(*family.pedigrees.GetAt(2)), (Triples{{6, 4, 0}, {1, -1, 0}}));
}

class MemberNameRefusals : public FamilyEditorFixture {};

// New members and renames may not take such a name; a member holding one keeps it through a change of
// sex, and the project saves and opens with every name as it was.
TEST_F(MemberNameRefusals, TheFamilyEditorRefusesANewNameLikeAnEntryButKeepsAHeldOne) {
    ReferenceFamily& family = wizard_test::AddFamily(*project, "F", {"Virtual person", "Anna"});
    auto refused = [](const std::string& name, const std::string& entry, const std::string& shown_for) {
        return "A member cannot be named \"" + name + "\": it is the same name as \"" + entry + "\", which " +
               shown_for + ". Please choose another name.";
    };
    EditFamily(1, [&](Driver& d) {
        struct Typed {
            std::string name;
            std::string message;
        };
        const Typed tries[] = {
            {" missing Person ",
             refused("missing Person", "Missing person", "the pedigrees show for the missing person")},
            {"Extra Female 3", refused("Extra Female 3", "Extra Female 3", "the pedigrees show for an extra person")},
            {"select parent...", refused("select parent...", "Select parent...",
                                         "the parent list shows before a person is chosen")},
        };
        for (const Typed& t : tries) {
            host.script().message(t.message).expect_caption("Error");
            d.type(res::IDC_FAMILY_PERSON_NAME, t.name);
            d.click(res::IDC_FAMILY_ADD);
        }
        // Names that only begin like an entry are names like any other.
        for (const char* name : {"Missing person 2", "Extra Female 03"}) {
            d.type(res::IDC_FAMILY_PERSON_NAME, name);
            d.click(res::IDC_FAMILY_ADD);
        }
        // The held "Virtual person" changes sex under its name.
        d.row_click(res::IDC_FAMILY_PERSONS, 0);
        d.click(res::IDC_FAMILY_EDIT_PERSON);
        d.click(res::IDC_FAMILY_MALE);
        d.click(res::IDC_FAMILY_ADD);
        // Nor is it renamed to another form of it, and Anna may not become one either.
        auto rename_refused = [&](int row, const std::string& name, const std::string& message) {
            d.row_click(res::IDC_FAMILY_PERSONS, row);
            d.click(res::IDC_FAMILY_EDIT_PERSON);
            host.script().message(message).expect_caption("Error");
            d.type(res::IDC_FAMILY_PERSON_NAME, name);
            d.click(res::IDC_FAMILY_ADD);
        };
        rename_refused(0, "VIRTUAL PERSON",
                       refused("VIRTUAL PERSON", "Virtual person", "the reference pedigree shows for the missing person"));
        rename_refused(1, "Extra Male 12",
                       refused("Extra Male 12", "Extra Male 12", "the pedigrees show for an extra person"));
        d.click(res::IDC_FAMILY_CLOSE);
    });
    EXPECT_EQ(NamesOf(family.persons), (Strings{"Virtual person", "Anna", "Missing person 2", "Extra Female 03"}));
    EXPECT_EQ(family.persons.GetAt(1)->sex, 1);
    EXPECT_EQ(RoundTripDifference(*project), "");
}

// A file's member named "Missing person", the mother of a child whose father is the missing person:
// the file opens without a word, the member keeps its name and shows apart in the template editor.
TEST(MemberNamedLikeAnEntry, AFileHoldingSuchAMemberOpensAndShowsItApart) {
    auto project = CoupleProject();
    ReferenceFamily& family = *project->reference_families.GetAt(1);
    wizard_test::Relate(*family.pedigrees.GetAt(2), 1, 2);
    wizard_test::Relate(*family.pedigrees.GetAt(2), -1, 2);
    CompleteReferencePedigree(family);
    const std::string written = project_file::RenderProjectFile(project_file::ContentFromProject(*project));
    ProjectData opened;
    OpenQuietly(written, opened, "entries.gnr");
    ASSERT_EQ(opened.reference_families.GetCount(), 1);
    ReferenceFamily& read = *opened.reference_families.GetAt(1);
    EXPECT_EQ(read.persons.GetAt(1)->name, "Missing person");
    EXPECT_EQ(wizard_test::Relations(*read.pedigrees.GetAt(2)), (Triples{{1, 2, 0}, {-1, 2, 0}}));
    ui::headless::HeadlessHost host;
    EditTemplate(host, read, 2, [](Driver& d) {
        EXPECT_EQ(Row(d, 0), (Strings{"Missing person (member)", "Child"}));
        EXPECT_EQ(Row(d, 1), (Strings{"Missing person", "Child"}));
        d.click(res::IDC_TEMPLATE_CLOSE);
    });
    EXPECT_EQ(RoundTripDifference(opened), "");
}

}  // namespace
