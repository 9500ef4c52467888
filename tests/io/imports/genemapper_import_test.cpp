#include "case/dialog_import_questions.h"
#include "io/imports/genemapper_import.h"

#include <gtest/gtest.h>

#include "core/engine/engine.h"
#include "core/project/import_options.h"
#include "io/imports/dna_import.h"
#include "io/imports/imported_person_names.h"
#include "case/genemapper_import_dlg.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "resources/import_templates.h"
#include "ui/headless/headless_host.h"

using namespace import_test;
using V = std::vector<std::string>;

TEST(GenemapperImport, PickedSampleOnlyWithItsSexFromAmelogenin) {
    auto project = StandardProject();
    ScriptedQuestions q;
    q.Answer("Is the file exported from Genemapper?", true).Pick({2});
    EXPECT_EQ(ImportDnaFile(Fixture("genemapper_4.txt"), q, 1, *project), 1);
    q.ExpectDone();
    EXPECT_EQ(q.offered, (V{"S1", "S2"}));
    EXPECT_EQ(DescribeList(*project, project->persons), V{"S2 F: D8S1179 12/12"});
    EXPECT_EQ(q.told, V{"Data for the following systems were not importeed: \nTPOX (file genemapper_4.txt, line 6)"});
}

TEST(GenemapperImport, SixFieldsWithHeights) {
    auto project = StandardProject();
    ScriptedQuestions q;
    q.Answer("Is the file exported from Genemapper?", true).Pick({1, 2});
    EXPECT_EQ(ImportDnaFile(Fixture("genemapper_6.txt"), q, 2, *project), 1);
    EXPECT_EQ(DescribeList(*project, project->unidentified_persons),
              (V{"S1 F: vWA 17/18, D8S1179 13/13", "S2 F: vWA 16/19"}));
    EXPECT_TRUE(q.told.empty());
}

TEST(GenemapperImport, SecondImportAddsNoTypingAndSexChangesOnlyWhenStated) {
    auto project = StandardProject();
    project->persons.Append(std::make_unique<PersonRecord>("S1", 0, false, 1, 0, -1));
    project->persons.Append(std::make_unique<PersonRecord>("S2", 1, false, 1, 0, -1));
    TempFile file("h\nS1\tD8S1179\t13\t14\nS1\tAMEL\tX\tY\nS2\tvWA\t17\t18\n");
    for (int round = 0; round < 2; ++round) {
        ScriptedQuestions q;
        q.Pick({1, 2});
        // Each round asks before new data are appended to a case person; the first round asks before S1
        // changes, the second finds S1 male already.
        q.Answer("Person already exists, append new data?\nThe sample \"S1\" (file import.txt, line 2) is S1.", true);
        if (round == 0)
            q.Answer("The file gives S1 the sex male (file import.txt, line 3); the project holds S1 as female. "
                     "Change S1 to male?",
                     true);
        q.Answer("Person already exists, append new data?\nThe sample \"S2\" (file import.txt, line 4) is S2.", true);
        EXPECT_EQ(ReadGenemapperExport(1, nullptr, *project, file.path(), q, nullptr, 4), 1);
        q.ExpectDone();
    }
    EXPECT_EQ(DescribeList(*project, project->persons), (V{"S1 M: D8S1179 13/14", "S2 M: vWA 17/18"}));
}

TEST(GenemapperImport, NewAllelesAndCancel) {
    auto project = StandardProject();
    TempFile file("h\nS1\tD8S1179\t16\t11\nS2\tD8S1179\t17\t18\nS3\tD8S1179\t12\t19\n");
    ScriptedQuestions q;
    q.Pick({1, 2, 3}).NewAlleleAnswer("16", 0.1).NewAlleleAnswer("11", 0.1).NewAlleleAnswer("17", std::nullopt)
        .NewAlleleAnswer("19", std::nullopt);
    ReadGenemapperExport(1, nullptr, *project, file.path(), q, nullptr, 4);
    // 17 cancelled: no typing and 18 not asked; 19 cancelled: the pair is left out, as the DNA
    // table leaves it, rather than stored as 12/12
    EXPECT_EQ(q.asked_alleles, (V{"D8S1179 16 (S1)", "D8S1179 11 (S1)", "D8S1179 17 (S2)", "D8S1179 19 (S3)"}));
    EXPECT_EQ(DescribeList(*project, project->persons), (V{"S1 F: D8S1179 16/11", "S2 F:", "S3 F:"}));
    // An empty allele 2 is still a homozygote; a line without allele 1 gives nothing, and is told.
    TempFile homozygote("h\nS4\tD8S1179\t13\t\nS4\tvWA\t\t17\n");
    q.Pick({1});
    ReadGenemapperExport(1, nullptr, *project, homozygote.path(), q, nullptr, 4);
    EXPECT_EQ(Describe(*project, *project->persons.GetAt(4)), "S4 F: D8S1179 13/13");
    EXPECT_EQ(q.told, V{"Not understood or not imported:\nThe line of \"vWA\" for \"S4\" holds no first allele; "
                        "nothing was imported from it (file import.txt, line 3)"});
}

TEST(GenemapperImport, NothingPickedOrNoDatabase) {
    auto project = StandardProject();
    const std::string before = Snapshot(*project);
    ScriptedQuestions q;
    EXPECT_EQ(ReadGenemapperExport(1, nullptr, *project, Fixture("genemapper_4.txt"), q, nullptr, 4), -1);
    EXPECT_EQ(ReadGenemapperExport(1, nullptr, *project, "/nonexistent/file.txt", q, nullptr, 4), -1);
    q.Pick({7});  // a position past the names picks nothing
    EXPECT_EQ(ReadGenemapperExport(1, nullptr, *project, Fixture("genemapper_4.txt"), q, nullptr, 4), -1);
    EXPECT_EQ(Snapshot(*project), before);
    ProjectData empty;
    q.Pick({1});
    EXPECT_EQ(ReadGenemapperExport(1, nullptr, empty, Fixture("genemapper_4.txt"), q, nullptr, 4), -2);
    EXPECT_TRUE(empty.persons.IsEmpty());
}

// A line with fewer fields than the header was cut: nothing of the file is imported and the user is
// told which line. Fields that are present but empty keep their meaning. What follows an empty line is
// not read, and is listed as not imported.
TEST(GenemapperImport, ShortLinesAreMalformed) {
    struct Case { const char* name; const char* content; int result; V persons; const char* told; V notes; };
    const Case cases[] = {
        {"sample only", "h\nS1\n", -3, {}, "import.txt, line 2: 1 field where the header has 6", {}},
        {"marker without alleles", "h\nS1\tvWA\n", -3, {}, "import.txt, line 2: 2 fields where the header has 6", {}},
        {"short line after good ones", "h\nS1\tvWA\t17\t18\t1\t2\nS1\tD8S1179\t12\t13\t1\n", -3, {},
         "import.txt, line 3: 5 fields where the header has 6", {}},
        {"empty fields present", "h\nS1\tvWA\t17\t\t\t\n", 1, {"S1 F: vWA 17/17"}, nullptr, {}},
        {"junk after an empty line", "h\nS1\tvWA\t17\t\t800\t\n\n#junk\n", 1, {"S1 F: vWA 17/17"}, nullptr,
         {"Not understood or not imported:\nAn empty line ends the import; line 4 after it was not imported (file "
          "import.txt, line 3)"}},
        {"header only", "h", -1, {}, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = StandardProject();
        const std::string before = Snapshot(*project);
        TempFile file(c.content);
        ScriptedQuestions q;
        q.Pick({1});
        EXPECT_EQ(ReadGenemapperExport(1, nullptr, *project, file.path(), q, nullptr, 6), c.result);
        EXPECT_EQ(DescribeList(*project, project->persons), c.persons);
        if (c.told == nullptr) {
            EXPECT_EQ(q.told, c.notes);
            continue;
        }
        EXPECT_EQ(q.told, V{std::string(c.told) + ". The file is malformed; nothing was imported."});
        EXPECT_TRUE(q.offered.empty());  // refused before any sample was offered
        EXPECT_EQ(Snapshot(*project), before);
    }
}

TEST(GenemapperImport, LineWithoutAlleleTwoIsRefusedThroughTheDnaImport) {
    auto project = StandardProject();
    const std::string before = Snapshot(*project);
    ScriptedQuestions q;
    q.Answer("Is the file exported from Genemapper?", true).Pick({1});
    EXPECT_EQ(ImportDnaFile(Fixture("genemapper_short_line.txt"), q, 1, *project), kGenemapperMalformed);
    q.ExpectDone();
    EXPECT_EQ(q.told, V{"genemapper_short_line.txt, line 3: 3 fields where the header has 4. The file is "
                        "malformed; nothing was imported."});
    EXPECT_EQ(Snapshot(*project), before);
}

namespace {

std::string DescribeSystem(const AlleleSystem& s) {
    std::string text = s.name + " N=" + std::to_string(s.database_size) + ":";
    for (const AlleleRecord& a : s.alleles) text += " " + a.name + "x" + std::to_string(static_cast<int>(a.frequency));
    return text;
}

}  // namespace

TEST(GenemapperImport, TypedSamplesAreCounted) {
    ProjectData project;
    project.databases.Append(std::make_unique<FrequencyDatabase>("Any"));
    ItemList<PersonRecord> samples;
    ItemList<AlleleSystem> markers;
    TempFile file("h\nA\tTH01\t12\t14\nB\tTH01\t12\t\nB\tAMEL\tX\tY\nC\tTPOX\t10\t9\nD\tTPOX\tOL\t12\nD\tTPOX\t9\t-\n");
    ScriptedQuestions q;
    q.Pick({1, 2, 3, 4});
    EXPECT_EQ(ReadGenemapperExport(kTypedSamples, &samples, project, file.path(), q, &markers, 4), 1);
    ASSERT_EQ(markers.GetCount(), 2);
    EXPECT_EQ(DescribeSystem(*markers.GetAt(1)), "TH01 N=4: 12x3 14x1");
    // D's OL/12 line is replaced by its later TPOX line: neither allele is counted or added.
    EXPECT_EQ(DescribeSystem(*markers.GetAt(2)), "TPOX N=3: 9x2 10x1");
    ASSERT_EQ(samples.GetCount(), 4);
    // C's 10/9 was read before 9 was placed in front of 10: its positions name the alleles read.
    const PersonRecord& c = *samples.GetAt(3);
    ASSERT_TRUE(c.packed);
    EXPECT_EQ(c.packed_entries.ToVectors(), (std::vector<std::vector<int>>{{2, 2, 1}}));
    // D's 9/- is stored homozygous but counted once
    EXPECT_EQ(samples.GetAt(4)->packed_entries.ToVectors(), (std::vector<std::vector<int>>{{2, 1, 1}}));
    EXPECT_EQ(samples.GetAt(2)->sex, 1);  // B's X/Y line makes B male; it is not a marker
}

TEST(GenemapperImport, TypedAllelePlace) {
    ItemList<AlleleRecord> alleles;
    for (const char* n : {"9", "10", "OL"}) alleles.Append(std::make_unique<AlleleRecord>(n, 1));
    EXPECT_EQ(TypedAllelePlace(alleles, "9.3"), 2);
    EXPECT_EQ(TypedAllelePlace(alleles, "8"), 1);
    EXPECT_EQ(TypedAllelePlace(alleles, "X"), 4);
    EXPECT_EQ(TypedAllelePlace(alleles, "A"), 3);  // text order against OL
}

// The whole road through the program's own dialogs on the headless host.
TEST(GenemapperImport, SamplePickerOnTheHeadlessHost) {
    using namespace ui::headless;
    auto project = StandardProject();
    HeadlessHost host;
    host.script()
        .message("Is the file exported from Genemapper?").answer(ui::IDYES)
        .dialog("Import samples", [](Driver& d) {
            EXPECT_EQ(d.row_count(IDC_GENEMAPPER_SAMPLES), 2);
            EXPECT_EQ(d.cell(IDC_GENEMAPPER_SAMPLES, 1, 0), "S2");
            d.click(IDC_GENEMAPPER_IMPORT);  // nothing selected: refused, the window stays
            d.row_click(IDC_GENEMAPPER_SAMPLES, 0);
            d.extend_click(IDC_GENEMAPPER_SAMPLES, 1);
            d.click(IDC_GENEMAPPER_IMPORT);
        });
    host.script().message("Please select samples to import").expect_caption("Error").answer(ui::IDOK);
    host.script().message("Data for the following systems were not importeed: \nTPOX (file genemapper_4.txt, line 6)").answer(ui::IDOK);
    ImportOptions options;
    DialogImportQuestions questions(&options);
    EXPECT_EQ(ImportDnaFile(Fixture("genemapper_4.txt"), questions, 1, *project), 1);
    host.Finish();
    EXPECT_EQ(DescribeList(*project, project->persons), (V{"S1 M: D8S1179 13/14", "S2 F: D8S1179 12/12"}));
}

TEST(GenemapperImport, PickerCancelPicksNothing) {
    using namespace ui::headless;
    HeadlessHost host;
    host.script().dialog("Import samples", [](Driver& d) {
        d.row_click(IDC_GENEMAPPER_SAMPLES, 0);
        d.click(IDC_GENEMAPPER_CANCEL);
    });
    std::vector<int> selection{3};
    CGenemapperImportDlg dialog({"A", "B"}, &selection);
    EXPECT_EQ(dialog.DoModal(), CGenemapperImportDlg::kClosed);
    host.Finish();
    EXPECT_TRUE(selection.empty());
}

// Into a reference family (the family editor's import) the export asks before it appends to a member,
// as the DNA table does: OK adds the typing, Cancel leaves the member as it was and lists the sample.
TEST(GenemapperImport, IntoAFamilyItAsksBeforeItAppendsToAMember) {
    struct Case {
        bool append;
        V members;
        V told;
    };
    const std::vector<Case> cases = {
        {true, {"S1 F: D8S1179 13/14"}, {}},
        {false,
         {"S1 F:"},
         {"Not understood or not imported:\n\"S1\" was not imported: no new data were appended to S1 (file import.txt, "
          "line 2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.append);
        auto project = StandardProject();
        auto family = std::make_unique<ReferenceFamily>("F");
        family->persons.Append(std::make_unique<PersonRecord>("S1", 0, false, 1, 0, -1));
        project->reference_families.Append(std::move(family));
        TempFile file("h\nS1\tD8S1179\t13\t14\n");
        ScriptedQuestions q;
        q.Pick({1}).Answer("Person already exists, append new data?\nThe sample \"S1\" (file import.txt, line 2) is S1.",
                           c.append);
        EXPECT_EQ(ReadGenemapperExport(kFirstFamilyImportKind, nullptr, *project, file.path(), q, nullptr, 4), 1);
        q.ExpectDone();
        EXPECT_EQ(DescribeList(*project, project->reference_families.GetAt(1)->persons), c.members);
        EXPECT_EQ(q.told, c.told);
    }
}
