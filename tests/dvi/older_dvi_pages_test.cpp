// The older DVI wizard's pages as a user works them: the person pages, the reference relation
// editor, the pedigrees page and the results page.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/engine/engine.h"
#include "core/project/import_options.h"
#include "dvi/older_dvi_pedigree_pages.h"
#include "dvi/older_dvi_person_pages.h"
#include "dvi/older_dvi_results_dlg.h"
#include "older_dvi_test_support.h"
#include "resources/dvi_wizard_templates.h"
#include "resources/older_dvi_templates.h"
#include "resources/report_templates.h"
#include "ui/headless/headless_host.h"
#include "file_test_support.h"

using namespace res;
using namespace older_dvi_test;
using ui::headless::Driver;
using ui::headless::HeadlessHost;
using V = std::vector<std::string>;

namespace {

std::vector<V> Rows(Driver& d, int id) {
    std::vector<V> rows;
    const int columns = static_cast<int>(d.column_titles(id).size());
    for (int r = 0; r < d.row_count(id); ++r) {
        V row;
        for (int c = 0; c < columns; ++c) row.push_back(d.cell(id, r, c));
        rows.push_back(row);
    }
    return rows;
}

std::string Relations(const ItemList<RelationRecord>& relations) {
    std::string text;
    for (const RelationRecord& r : relations)
        text += (text.empty() ? "" : " ") + std::to_string(r.parent) + ">" + std::to_string(r.child);
    return text;
}

std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("genarium_older_dvi_" + std::to_string(::getpid()) + name);
}

}  // namespace

TEST(OlderDviPersonPages, AddListsRemoveAndNext) {
    HeadlessHost host;
    auto project = TenAlleleProject();
    AddPerson(project->dvi_reference_persons, "Mother", 0, {{1, 1, 2}, {1, -1, 3}});
    CDVIAddRefDlg page;
    ImportOptions options;
    host.script().dialog("DVI - Reference persons", [](Driver& d) {
        EXPECT_EQ(d.column_titles(IDC_OLD_PERSONS_LIST), (V{"ID", "Gender", "DNA data"}));
        EXPECT_EQ(Rows(d, IDC_OLD_PERSONS_LIST), (std::vector<V>{{"Mother", "Female", "S1: 1, 2; S1: N/A, 3; "}}));
        d.type(IDC_OLD_PERSONS_NAME, "Brother");
        d.click(IDC_OLD_PERSONS_ADD);  // Male at start
        d.click(IDC_OLD_PERSONS_FEMALE);
        d.type(IDC_OLD_PERSONS_NAME, "Sister");
        d.click(IDC_OLD_PERSONS_ADD);
        EXPECT_EQ(d.cell(IDC_OLD_PERSONS_LIST, 1, 1), "Male");
        EXPECT_EQ(d.cell(IDC_OLD_PERSONS_LIST, 2, 1), "Female");
        EXPECT_EQ(d.cell(IDC_OLD_PERSONS_LIST, 2, 2), "None");
        d.click(IDC_OLD_PERSONS_NEXT);
    });
    page.RunPage(*project, &options);
    EXPECT_EQ(page.WizardResult(), 1);
    EXPECT_EQ(project->dvi_reference_persons.GetCount(), 3);

    CAddUnidentifiedDlg unidentified;
    AddPerson(project->unidentified_persons, "V1", 1, {{1, 4, 0}, {7, 1, 1}});
    host.script()
        .dialog("DVI - Unidentified persons",
                [](Driver& d) {
                    // An allele 0 reads "0"; a system outside the database reads "-".
                    EXPECT_EQ(Rows(d, IDC_OLD_PERSONS_LIST), (std::vector<V>{{"V1", "Male", "S1: 4, 0 ; -: -, -; "}}));
                    d.click(IDC_OLD_PERSONS_REMOVE);
                    d.row_click(IDC_OLD_PERSONS_LIST, 0);
                    d.click(IDC_OLD_PERSONS_REMOVE);
                    EXPECT_EQ(d.row_count(IDC_OLD_PERSONS_LIST), 0);
                    d.click(IDC_OLD_PERSONS_PREVIOUS);
                })
        .message("No persons selected")
        .expect_caption("Error");
    unidentified.RunPage(*project, &options);
    EXPECT_EQ(unidentified.WizardResult(), -1);
    EXPECT_TRUE(project->unidentified_persons.IsEmpty());
    host.Finish();
}

// The older wizard's unidentified persons page removes a person as every other window does: the
// DVI match records of that person go and later persons' records follow them.
TEST(OlderDviPersonPages, RemovingAnUnidentifiedPersonTakesItsDviRecordsAlong) {
    HeadlessHost host;
    auto project = TenAlleleProject();
    AddPerson(project->unidentified_persons, "V1", 1, {{1, 1, 2}});
    AddPerson(project->unidentified_persons, "V2", 1, {{1, 3, 4}});
    for (int u : {1, 2, 2}) {
        auto record = std::make_unique<PedigreeRecord>("F1", 1);
        record->unidentified_position = u;
        record->match_name = u == 1 ? "V1" : "V2";
        project->dvi_matches.Append(std::move(record));
    }
    CAddUnidentifiedDlg unidentified;
    ImportOptions options;
    host.script().dialog("DVI - Unidentified persons", [](Driver& d) {
        d.row_click(IDC_OLD_PERSONS_LIST, 0);
        d.click(IDC_OLD_PERSONS_REMOVE);
        d.click(IDC_OLD_PERSONS_PREVIOUS);
    });
    unidentified.RunPage(*project, &options);
    ASSERT_EQ(project->unidentified_persons.GetCount(), 1);
    ASSERT_EQ(project->dvi_matches.GetCount(), 2);
    for (const PedigreeRecord& r : project->dvi_matches) {
        EXPECT_EQ(r.match_name, "V2");
        EXPECT_EQ(r.unidentified_position, 1);
    }
    host.Finish();
}

// Removing a reference person drops its relations from both relation lists and every template,
// and later persons' relations follow them down one place.
TEST(OlderDviPersonPages, RemovingAReferencePersonRenumbersEveryRelation) {
    HeadlessHost host;
    auto project = TenAlleleProject();
    for (const char* name : {"A", "B", "C", "D"}) AddPerson(project->dvi_reference_persons, name, 0, {});
    for (RelationRecord r : {RelationRecord{1, 3, 0}, RelationRecord{2, 4, 0}, RelationRecord{3, 4, 0}})
        project->dvi_relations.Append(std::make_unique<RelationRecord>(r));
    project->dvi_second_relations.Append(std::make_unique<RelationRecord>(RelationRecord{4, 3, 0}));
    AddTemplate(*project, "T", {{3, -1, 0}, {4, -1, 0}, {2, 4, 0}});
    CDVIAddRefDlg page;
    ImportOptions options;
    host.script().dialog("DVI - Reference persons", [](Driver& d) {
        d.row_click(IDC_OLD_PERSONS_LIST, 1);
        d.click(IDC_OLD_PERSONS_REMOVE);
        d.click(IDC_OLD_PERSONS_CLOSE);
    });
    page.RunPage(*project, &options);
    EXPECT_EQ(page.WizardResult(), 0);
    EXPECT_EQ(Relations(project->dvi_relations), "1>2 2>3");
    EXPECT_EQ(Relations(project->dvi_second_relations), "3>2");
    EXPECT_EQ(Relations(project->dvi_pedigrees.GetAt(1)->relations), "2>-1 3>-1");
    host.Finish();
}

TEST(OlderDviPersonPages, ImportOffersTheFileNameAsProjectName) {
    HeadlessHost host;
    auto project = TenAlleleProject();
    const std::filesystem::path folder = TempPath("import");
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "family12.txt").string();
    std::ofstream(path) << "Sample id\tAMEL 1\tAMEL 2\tS1 1\tS1 2\nM1\tX\tX\t1\t2\n";
    CDVIAddRefDlg page;
    ImportOptions options;
    host.script()
        .dialog("DVI - Reference persons",
                [](Driver& d) {
                    d.click(IDC_OLD_PERSONS_IMPORT);
                    EXPECT_EQ(Rows(d, IDC_OLD_PERSONS_LIST), (std::vector<V>{{"M1", "Female", "S1: 1, 2; "}}));
                    d.click(IDC_OLD_PERSONS_CLOSE);
                })
        .file()
        .choose(path)
        .message("Change project name to family12")
        .answer(ui::IDCANCEL);
    page.RunPage(*project, &options);
    EXPECT_EQ(project->GetName(), "Untitled");  // Cancel keeps the name and still imports
    std::filesystem::remove_all(folder);
    host.Finish();
}

TEST(OlderDviRelations, AddRefusesPromptsSelfAndRepeats) {
    HeadlessHost host;
    auto project = TenAlleleProject();
    for (const char* name : {"Mother", "Child"}) AddPerson(project->dvi_reference_persons, name, 0, {});
    CDVIAddRelations editor(&project->dvi_relations, &project->dvi_reference_persons);
    host.script()
        .dialog("Reference pedigree - Relations",
                [](Driver& d) {
                    EXPECT_EQ(d.items(IDC_OLD_RELATIONS_PARENT), (V{"Select parent...", "Mother", "Child"}));
                    EXPECT_FALSE(d.enabled(IDC_OLD_RELATIONS_EXTRA));  // no extra persons here
                    d.click(IDC_OLD_RELATIONS_ADD);
                    d.select(IDC_OLD_RELATIONS_PARENT, 1);
                    d.select(IDC_OLD_RELATIONS_CHILD, 1);
                    d.click(IDC_OLD_RELATIONS_ADD);
                    d.select(IDC_OLD_RELATIONS_PARENT, 1);
                    d.select(IDC_OLD_RELATIONS_CHILD, 2);
                    d.click(IDC_OLD_RELATIONS_ADD);
                    EXPECT_EQ(d.selection(IDC_OLD_RELATIONS_PARENT), 0);  // back to the prompt
                    d.select(IDC_OLD_RELATIONS_PARENT, 1);
                    d.select(IDC_OLD_RELATIONS_CHILD, 2);
                    d.click(IDC_OLD_RELATIONS_ADD);
                    EXPECT_EQ(Rows(d, IDC_OLD_RELATIONS_LIST), (std::vector<V>{{"Mother", "Child"}}));
                    d.click(IDC_OLD_RELATIONS_CLOSE);
                })
        .message("Select parent and/or child")
        .expect_caption("Error");
    host.script()
        .message("Illegal relationship, child cannot be its own parent!")
        .expect_caption("Error");
    host.script().message("Relationship already exists").expect_caption("Error");
    editor.DoModal();
    EXPECT_EQ(Relations(project->dvi_relations), "1>2");
    host.Finish();
}

TEST(OlderDviPedigrees, ListsEmptyAndRemove) {
    HeadlessHost host;
    auto project = MotherCase();
    for (RelationRecord r : {RelationRecord{1, 2, 0}, RelationRecord{1, 3, 0}, RelationRecord{2, 3, 0}})
        project->dvi_relations.Append(std::make_unique<RelationRecord>(r));
    AddTemplate(*project, "Second", {});
    CDVIPedDlg page;
    host.script().dialog("DVI - Edit pedigrees", [](Driver& d) {
        EXPECT_EQ(Rows(d, IDC_OLD_PEDS_REFERENCE), (std::vector<V>{{"Reference pedigree", "3"}}));
        EXPECT_EQ(Rows(d, IDC_OLD_PEDS_TEMPLATES), (std::vector<V>{{"Mother", "1"}, {"Second", "0"}}));
        d.click(IDC_OLD_PEDS_EMPTY);
        EXPECT_EQ(Rows(d, IDC_OLD_PEDS_REFERENCE), (std::vector<V>{{"Empty Pedigree", "0"}}));
        d.row_click(IDC_OLD_PEDS_TEMPLATES, 0);
        d.click(IDC_OLD_PEDS_REMOVE);  // the first template may go too
        EXPECT_EQ(Rows(d, IDC_OLD_PEDS_TEMPLATES), (std::vector<V>{{"Second", "0"}}));
        d.click(IDC_OLD_PEDS_NEXT);
    });
    page.RunPage(*project);
    EXPECT_EQ(page.WizardResult(), 1);
    EXPECT_EQ(project->dvi_pedigrees.GetCount(), 1);
    host.Finish();
}

TEST(OlderDviResults, SearchShowsTheHandValuesAndSaveWritesTheReport) {
    HeadlessHost host;
    auto project = MotherCase();
    project->SetName("Flood");
    CDVIResultsDlg page;
    const std::filesystem::path report = TempPath("report.rtf");
    host.script()
        .dialog("DVI - Results",
                [](Driver& d) {
                    EXPECT_EQ(d.column_titles(IDC_OLD_RESULTS_LIST),
                              (V{"Pedigree name", "Prior", "Posterior", "Likelihood Ratio", "Systems used"}));
                    EXPECT_EQ(Rows(d, IDC_OLD_RESULTS_LIST), (std::vector<V>{{"Reference Pedigree", "0.25", "0.117647", "1", "1"},
                                                                             {"V1", "0.25", "0.588235", "5", "1"},
                                                                             {"V2", "0.25", "0.294118", "2.5", "1"},
                                                                             {"V3", "0.25", "0", "0", "1"}}));
                    EXPECT_EQ(d.text(IDC_OLD_RESULTS_LABEL), "Project name is: ");
                    d.click(IDC_OLD_RESULTS_SORT);
                    EXPECT_EQ(d.cell(IDC_OLD_RESULTS_LIST, 0, 0), "V1");
                    EXPECT_EQ(d.cell(IDC_OLD_RESULTS_LIST, 2, 0), "Reference Pedigree");
                    d.click(IDC_OLD_RESULTS_PRIOR);
                    d.click(IDC_OLD_RESULTS_SAVE);
                    d.click(IDC_OLD_RESULTS_CLOSE);  // saved: no question
                })
        .message("Cant change prior as of now")
        .expect_caption("Notification");
    host.script().dialog("Create report", [](Driver& d) {
        d.select(IDC_DVI_REPORT_SCOPE, 1);
        d.click(IDC_DVI_REPORT_SAVE);
    });
    host.script().file().choose(report.string());
    page.RunPage(*project, *project->GetParametersHolder());
    EXPECT_TRUE(page.ResultsSaved());
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Project name: Flood\n"), std::string::npos);
    EXPECT_NE(text.str().find("Pedigree name\tPrior\tPosterior\tLikelihood Ratio\tSystems used\n"
                              "V1\t0.25\t0.588235\t5\t1\n"
                              "V2\t0.25\t0.294118\t2.5\t1\n"
                              "Reference Pedigree\t0.25\t0.117647\t1\t1\n"
                              "V3\t0.25\t0\t0\t1\n"),
              std::string::npos)
        << text.str();
    std::filesystem::remove(report);
    host.Finish();
}

// Unsaved results ask before leaving; a report that cannot be written leaves them unsaved.
TEST(OlderDviResults, LeavingUnsavedResultsAsksAndAFailedWriteIsNoSave) {
    HeadlessHost host;
    auto project = MotherCase();
    CDVIResultsDlg page;
    host.script()
        .dialog("DVI - Results",
                [](Driver& d) {
                    d.click(IDC_OLD_RESULTS_SAVE);
                    d.click(IDC_OLD_RESULTS_PREVIOUS);
                    EXPECT_FALSE(d.ended());
                    d.row_click(IDC_OLD_RESULTS_LIST, 3);
                    d.click(IDC_OLD_RESULTS_REMOVE);
                    EXPECT_EQ(d.row_count(IDC_OLD_RESULTS_LIST), 3);
                    d.click(IDC_OLD_RESULTS_PREVIOUS);
                })
        .dialog("Create report",
                [](Driver& d) {
                    d.select(IDC_DVI_REPORT_SCOPE, 1);
                    d.click(IDC_DVI_REPORT_SAVE);
                })
        .file()
        .choose("/nonexistent-folder/report.rtf")
        .message("Could not write the report to /nonexistent-folder/report.rtf\n" +
                 test_files::NoFolderReason("/nonexistent-folder", "report.rtf"))
        .answer(ui::IDOK);
    host.script().message("Results not saved, continue anyway?").expect_caption("Save results").answer(ui::IDCANCEL);
    host.script().message("Results not saved, continue anyway?").answer(ui::IDOK);
    page.RunPage(*project, *project->GetParametersHolder());
    EXPECT_EQ(page.WizardResult(), -1);
    EXPECT_FALSE(page.ResultsSaved());
    EXPECT_EQ(project->dvi_results.GetCount(), 3);
    host.Finish();
}

// Sort by decreasing LR keeps equal LRs in their order; Remove lowers the engine pedigree numbers
// of the records after the removed one.
TEST(OlderDviResults, SortIsStableAndRemoveKeepsEnginePedigreeNumbers) {
    HeadlessHost host;
    auto project = MotherCase();
    AddPerson(project->unidentified_persons, "V4", 0, {{1, 1, 1}});  // LR 5, like V1
    CDVIResultsDlg page;
    host.script()
        .dialog("DVI - Results",
                [](Driver& d) {
                    d.click(IDC_OLD_RESULTS_SORT);
                    V names;
                    for (int r = 0; r < d.row_count(IDC_OLD_RESULTS_LIST); ++r) names.push_back(d.cell(IDC_OLD_RESULTS_LIST, r, 0));
                    EXPECT_EQ(names, (V{"V1", "V4", "V2", "Reference Pedigree", "V3"}));
                    d.row_click(IDC_OLD_RESULTS_LIST, 3);
                    d.click(IDC_OLD_RESULTS_REMOVE);  // the reference record: engine pedigree 0 goes
                    d.click(IDC_OLD_RESULTS_CLOSE);
                })
        .message("Results not saved, continue anyway?")
        .answer(ui::IDOK);
    page.RunPage(*project, *project->GetParametersHolder());
    ASSERT_EQ(project->dvi_results.GetCount(), 4);
    for (const PedigreeRecord& r : project->dvi_results) EXPECT_EQ(r.index, 0) << r.name;  // 1 before, lowered
    EXPECT_EQ(project->GetEngine(1)->pedigrees.pedigree_count, 0);
    host.Finish();
}

// Template Add and Edit run the template pedigree editor with no reference pedigree: the first
// template is edited like any other, and a relation added to one template reaches no other.
TEST(OlderDviPedigrees, TemplatesAreEditedAsHypothesesOfTheirOwn) {
    HeadlessHost host;
    auto project = MotherCase();
    AddPerson(project->dvi_reference_persons, "Father", 1, {});
    CDVIPedDlg page;
    host.script()
        .dialog("DVI - Edit pedigrees",
                [](Driver& d) {
                    d.click(IDC_OLD_PEDS_ADD);
                    d.row_click(IDC_OLD_PEDS_TEMPLATES, 0);
                    d.click(IDC_OLD_PEDS_EDIT);
                    EXPECT_EQ(Rows(d, IDC_OLD_PEDS_TEMPLATES),
                              (std::vector<V>{{"Mother", "2"}, {"Template pedigree 2", "1"}}));
                    d.click(IDC_OLD_PEDS_CLOSE);
                })
        .dialog("Add new template pedigree",
                [](Driver& d) {
                    d.select_text(IDC_TEMPLATE_PARENT, "Father");
                    d.select_text(IDC_TEMPLATE_CHILD, "Missing person");
                    d.click(IDC_TEMPLATE_ADD);
                    d.click(IDC_TEMPLATE_CLOSE);
                })
        .dialog("Edit template pedigree", [](Driver& d) {
            EXPECT_EQ(d.cell(IDC_TEMPLATE_RELATIONS, 0, 1), "Missing person");  // not "Virtual person"
            d.select_text(IDC_TEMPLATE_PARENT, "Father");
            d.select_text(IDC_TEMPLATE_CHILD, "Missing person");
            d.click(IDC_TEMPLATE_ADD);
            d.click(IDC_TEMPLATE_CLOSE);
        });
    page.RunPage(*project);
    EXPECT_EQ(Relations(project->dvi_pedigrees.GetAt(1)->relations), "1>-1 2>-1");
    EXPECT_EQ(Relations(project->dvi_pedigrees.GetAt(2)->relations), "2>-1");
    host.Finish();
}

// Cancel in the search's progress window leaves the page with an empty list and leaves it
// without a question (there are no results to lose).
TEST(OlderDviResults, CancelInTheProgressWindowLeavesNoResults) {
    HeadlessHost host;
    auto project = MotherCase();
    host.on_take_input = [](ui::Dialog& window) {
        if (window.FindControl(ui::IDCANCEL)) window.user_click(ui::IDCANCEL);
    };
    CDVIResultsDlg page;
    host.script().dialog("DVI - Results", [](Driver& d) {
        EXPECT_EQ(d.row_count(IDC_OLD_RESULTS_LIST), 0);
        d.click(IDC_OLD_RESULTS_CLOSE);
        EXPECT_TRUE(d.ended());
    });
    page.RunPage(*project, *project->GetParametersHolder());
    host.on_take_input = nullptr;
    EXPECT_TRUE(project->dvi_results.IsEmpty());
    EXPECT_TRUE(host.OpenWindows().empty());
    host.Finish();
}
