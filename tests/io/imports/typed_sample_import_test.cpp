// The typed-sample import of database creation: both table layouts, the Genemapper question,
// allele placement, no-allele texts, the append notice, the gender column, stops that leave the
// lists unchanged, and a cancel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/project/allele_system.h"
#include "core/project/person_record.h"
#include "core/project/project_data.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "io/imports/import_notes.h"
#include "io/imports/typed_sample_import.h"
#include "io/imports/typed_sample_stage.h"

namespace {

using import_test::Fixture;
using import_test::ScriptedQuestions;

// "D8S1179 N=4: 12x1 14x3"
std::string DescribeMarker(const AlleleSystem& m) {
    std::string text = m.name + " N=" + std::to_string(m.database_size) + ":";
    for (const AlleleRecord& a : m.alleles) text += " " + a.name + "x" + std::to_string(static_cast<long long>(a.frequency));
    return text;
}

std::string DescribeMarkers(const ItemList<AlleleSystem>& markers) {
    std::string text;
    for (const AlleleSystem& m : markers) text += DescribeMarker(m) + "; ";
    return text;
}

// "S1 F: D8S1179 12/14" with the allele names the stored positions name.
std::string DescribeSamples(const ItemList<PersonRecord>& samples, const ItemList<AlleleSystem>& markers) {
    std::string text;
    for (const PersonRecord& s : samples) {
        text += s.name + (s.sex ? " M:" : " F:");
        for (const PackedTypings::Entry e : s.packed_entries) {
            const AlleleSystem* m = markers.GetAt(e[0]);
            auto name = [&](int a) {
                const AlleleRecord* r = m ? m->alleles.GetAt(a) : nullptr;
                return r ? r->name : "?" + std::to_string(a);
            };
            text += " " + (m ? m->name : std::string("?")) + " " + name(e[1]) + "/" + name(e[2]);
        }
        text += "; ";
    }
    return text;
}

struct Lists {
    ProjectData project;
    ItemList<PersonRecord> samples;
    ItemList<AlleleSystem> markers;
    SingleCountLedger ledger;
    ScriptedQuestions questions;

    int Import(const std::string& path, TypedImportProgress* progress = nullptr) {
        return ImportDatabaseSamples(project, path, samples, markers, questions, &ledger, progress);
    }
    int ImportText(const std::string& text) {
        TempFile file(text, "samples.txt");
        return Import(file.path());
    }
    std::string Picture() const { return DescribeMarkers(markers) + "| " + DescribeSamples(samples, markers); }
};

TEST(TypedSampleImport, BothLayoutsCountTheSameAlleles) {
    for (const char* fixture : {"typed_samples_two_columns.txt", "typed_samples_one_column.txt"}) {
        SCOPED_TRACE(fixture);
        Lists l;
        EXPECT_EQ(l.Import(Fixture(fixture)), kTypedImportRead);
        EXPECT_EQ(DescribeMarkers(l.markers), "D8S1179 N=4: 12x1 14x3; ");
        EXPECT_EQ(DescribeSamples(l.samples, l.markers), "12_14 F: D8S1179 12/14; 14_14 F: D8S1179 14/14; ");
        EXPECT_TRUE(l.questions.told.empty());
    }
}

TEST(TypedSampleImport, NewAllelesArePlacedAndStoredPositionsFollow) {
    Lists l;
    // 14,12 both new: stored as 12 before 14; then 9 goes before 10 and 12, a text allele after them
    ASSERT_EQ(l.ImportText("id\tTH01\nA\t14,12\nB\t10,9\nC\tOL,9.3\n"), kTypedImportRead);
    EXPECT_EQ(DescribeMarkers(l.markers), "TH01 N=6: 9x1 9.3x1 10x1 12x1 14x1 OLx1; ");
    EXPECT_EQ(DescribeSamples(l.samples, l.markers), "A F: TH01 14/12; B F: TH01 10/9; C F: TH01 OL/9.3; ");
    EXPECT_EQ(l.samples.GetAt(1)->packed_entries.ToVectors().at(0), (std::vector<int>{1, 5, 4}));
}

TEST(TypedSampleImport, NoAlleleTexts) {
    Lists l;
    ASSERT_EQ(l.ImportText("id\tTH01 1\tTH01 2\nA\t15\t-\nB\t-\t-\nC\t0\t*\nD\t\t15\n"), kTypedImportRead);
    // "15" with "-": a homozygous typing counted once; two no-allele texts or an empty cell: no typing
    EXPECT_EQ(l.Picture(), "TH01 N=1: 15x1; | A F: TH01 15/15; B F:; C F:; D F:; ");
    EXPECT_TRUE(l.ledger.Contains(l.samples.GetAt(1), 1));
    EXPECT_EQ(l.ledger.Size(), 1u);
}

TEST(TypedSampleImport, GenemapperQuestion) {
    // Four header fields: asked whether the file is a Genemapper export.
    {
        Lists l;
        l.questions.Answer("Is the file exported from Genemapper?", true).Pick({1});
        EXPECT_EQ(l.ImportText("Sample\tMarker\tAllele 1\tAllele 2\nS1\tTH01\t6\t7\nS1\tAMEL\tX\tY\n"), 1);
        EXPECT_EQ(l.Picture(), "TH01 N=2: 6x1 7x1; | S1 M: TH01 6/7; ");
        l.questions.ExpectDone();
    }
    {
        Lists l;
        l.questions.Answer("Is the file exported from Genemapper?", false);
        EXPECT_EQ(l.ImportText("id\tTH01\tTPOX\tCSF1PO\nA\t1,2\t3,4\t5,6\n"), kTypedImportRead);
        EXPECT_EQ(l.Picture(), "TH01 N=2: 1x1 2x1; TPOX N=2: 3x1 4x1; CSF1PO N=2: 5x1 6x1; | A F: TH01 1/2 TPOX 3/4 CSF1PO 5/6; ");
        l.questions.ExpectDone();
    }
}

// Two lines typing one sample at one marker (also spelt in another letter case): the later one is
// the sample's only typing there, only its alleles are counted, and the user is told where.
TEST(TypedSampleImport, GenemapperLinesTypingASampleTwiceAtOneMarkerKeepTheLater) {
    Lists l;
    l.questions.Answer("Is the file exported from Genemapper?", true).Pick({1, 2});
    EXPECT_EQ(l.ImportText("Sample\tMarker\tAllele 1\tAllele 2\n"
                           "S1\tTH01\t6\t7\n"
                           "S2\tTH01\t9\t9\n"
                           "S1\tth01\t8\t9\n"
                           "S1\tTPOX\t11\t12\n"),
              1);
    EXPECT_EQ(l.Picture(), "TH01 N=4: 8x1 9x3; TPOX N=2: 11x1 12x1; | S1 F: TH01 8/9 TPOX 11/12; S2 F: TH01 9/9; ");
    l.questions.ExpectDone();
    ASSERT_EQ(l.questions.told.size(), 1u);
    EXPECT_EQ(l.questions.told[0], std::string(kImportNotesLead) +
                                       "\nA second typing of \"th01\" for \"S1\" follows on line 4; the typing of this "
                                       "line was replaced by it (file samples.txt, line 2)");
}

TEST(TypedSampleImport, ASecondFileMapsEveryColumnToItsOwnMarker) {
    Lists l;
    ASSERT_EQ(l.ImportText("id\tD8S1179\tPenta E\nA\t12,14\t5,7\n"), kTypedImportRead);
    l.questions.Answer("Is the file exported from Genemapper?", false);
    ASSERT_EQ(l.ImportText("id\tpenta_e\tFGA\td8s1179\nB\t7,7\t20,21\t13,14\n"), kTypedImportRead);
    EXPECT_EQ(l.Picture(),
              "D8S1179 N=4: 12x1 13x1 14x2; Penta E N=4: 5x1 7x3; FGA N=2: 20x1 21x1; "
              "| A F: D8S1179 12/14 Penta E 5/7; B F: Penta E 7/7 FGA 20/21 D8S1179 13/14; ");
    EXPECT_TRUE(l.questions.told.empty());
}

TEST(TypedSampleImport, AppendNoticeOncePerFileWithTheNumberOfSamples) {
    Lists l;
    const std::string text = "id\tTH01\tTPOX\nA\t1,2\t\nB\t3,3\t5,6\n";
    ASSERT_EQ(l.ImportText(text), kTypedImportRead);
    const std::string before = l.Picture();
    ASSERT_EQ(l.ImportText(text), kTypedImportRead);
    EXPECT_EQ(l.Picture(), before);  // the same file again adds nothing
    ASSERT_EQ(l.questions.told.size(), 1u);
    EXPECT_EQ(l.questions.told[0], "samples.txt: 2 samples already exist, new data are appended (existing data will "
                                   "not be replaced)");
    // A sample met again only gains markers it has no typing of.
    ASSERT_EQ(l.ImportText("id\tTPOX\tTH01\nA\t7,8\t9,9\n"), kTypedImportRead);
    EXPECT_EQ(DescribeSamples(l.samples, l.markers), "A F: TH01 1/2 TPOX 7/8; B F: TH01 3/3 TPOX 5/6; ");
    EXPECT_EQ(l.questions.told.back(), "samples.txt: 1 sample already exists, new data are appended (existing data "
                                       "will not be replaced)");
}

// A sample written with its accent apart (e, U+0301) is the sample written with é, in the list and
// in the file alike; letter case still tells samples apart.
TEST(TypedSampleImport, ASampleWrittenInAnotherNormalFormIsTheSameSample) {
    Lists l;
    ASSERT_EQ(l.ImportText("id\tTH01\nRen\xC3\xA9" "e\t1,2\n"), kTypedImportRead);
    ASSERT_EQ(l.ImportText("id\tTH01\tTPOX\nRene\xCC\x81" "e\t\t5,6\nRENE\xCC\x81" "E\t3,3\t\n"), kTypedImportRead);
    EXPECT_EQ(DescribeSamples(l.samples, l.markers),
              "Ren\xC3\xA9" "e F: TH01 1/2 TPOX 5/6; RENE\xCC\x81" "E F: TH01 3/3; ");
    EXPECT_EQ(l.questions.told.back(), "samples.txt: 1 sample already exists, new data are appended (existing data "
                                       "will not be replaced)");
}

// Of two spellings a sample list holds (an older file's), a sample written as one of them is that
// one, in a table and from Genemapper, also where one file names both.
TEST(TypedSampleImport, ASampleWrittenAsOneOfTwoHeldSpellingsIsThatOne) {
    const std::string composed = "Ren\xC3\xA9" "e";
    const std::string decomposed = "Rene\xCC\x81" "e";
    const std::string table = "id\tTH01\n" + decomposed + "\t3,4\n" + composed + "\t1,2\n";
    const std::string genemapper = "Sample\tMarker\tAllele 1\tAllele 2\n" + decomposed + "\tTH01\t3\t4\n" +
                                   composed + "\tTH01\t1\t2\n";
    for (const bool from_genemapper : {false, true}) {
        SCOPED_TRACE(from_genemapper ? "Genemapper" : "table");
        Lists l;
        for (const std::string& name : {composed, decomposed}) {
            l.samples.Append(std::make_unique<PersonRecord>(name, 0, false, 1, 0, -1));
            l.samples.GetAt(l.samples.GetCount())->packed = true;
        }
        if (from_genemapper) l.questions.Answer("Is the file exported from Genemapper?", true).Pick({1, 2});
        ASSERT_EQ(l.ImportText(from_genemapper ? genemapper : table), kTypedImportRead);
        EXPECT_EQ(DescribeSamples(l.samples, l.markers), composed + " F: TH01 1/2; " + decomposed + " F: TH01 3/4; ");
    }
}

TEST(TypedSampleImport, GenderColumn) {
    Lists l;
    ASSERT_EQ(l.ImportText("id\tAMEL\tTH01\nM\tX,Y\t1,2\nF\tX,X\t2,2\nG\tY,X\t1,1\n"), kTypedImportRead);
    EXPECT_EQ(l.Picture(), "TH01 N=6: 1x3 2x3; | M M: TH01 1/2; F F: TH01 2/2; G M: TH01 1/1; ");
}

// A file that stops leaves both lists as they were, and the message names the file, line and cells.
TEST(TypedSampleImport, StopsChangeNothing) {
    struct Case {
        const char* text;
        int result;
        const char* message;
    };
    const Case cases[] = {
        {"id\tAMEL\tTH01\nA\tX,Y\t1,2\nB\tY,Y\t3,4\n", kTypedImportBadGender,
         "samples.txt, line 3: the gender cell of \"B\" holds \"Y\" and \"Y\", expected X and X or X and Y. Nothing "
         "of the file was imported."},
        {"id\tTH01\nA\t1,2\nB\t15\n", kTypedImportBadCell,
         "samples.txt, line 3, column 2: the cell of \"TH01\" for \"B\" holds \"15\", expected two alleles as \"12,14\". "
         "Nothing of the file was imported."},
        {"id\tD3S1358\tTH01\nA\t14,15\t1,2\nB\t14,15\t9,3,10\n", kTypedImportBadCell,
         "samples.txt, line 3, column 3: the cell of \"TH01\" for \"B\" holds \"9,3,10\", expected two alleles as "
         "\"12,14\". Nothing of the file was imported."},
        {"id\nA\t1,2\n", kTypedImportNothing,
         "samples.txt: the first line names no marker after the sample id; nothing was imported."},
        {"", kTypedImportNothing, "samples.txt: the first line names no marker after the sample id; nothing was imported."},
        {"id\tAMEL\tTH01\n", kTypedImportNothing, "samples.txt, line 1: no sample follows this first line; nothing was imported."},
        {"id\tNEW1 1\tNEW1 2\n\nA\t1\t2\n", kTypedImportNothing,
         "samples.txt, line 1: no sample follows this first line; nothing was imported."},
        {"id\tTH01\tD3S1358\tth01\tFGA\nA\t1,2\t14,15\t1,2\t20,21\n", kTypedImportNothing,
         "samples.txt, line 1: columns 2 \"TH01\" and 4 \"th01\" name one system. The file is malformed; nothing "
         "was imported."},
        {"id\tPenta E 1\tPenta E 2\tPenta_E 1\tPenta_E 2\nA\t5\t7\t5\t7\n", kTypedImportNothing,
         "samples.txt, line 1: columns 2 \"Penta E\" and 4 \"Penta_E\" name one system. The file is malformed; "
         "nothing was imported."},
        // Two nameless columns would type one nameless marker twice.
        {"id\tTH01 1\tTH01 2\tS2\tS3\tT2\tT3\nA\t1\t2\t3\t4\t5\t6\n", kTypedImportNothing,
         "samples.txt, line 1: column 4 names no marker. The file is malformed; nothing was imported."},
        {"id\tTH01\nA\t1,2\nB\x01\t3,4\n", kTypedImportNothing,
         "samples.txt, line 3: the control character 0x01 where names stand: this is not a text file. Nothing of "
         "the file was read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Lists l;
        ASSERT_EQ(l.ImportText("id\tTH01\nZ\t1,9\n"), kTypedImportRead);
        const std::string before = l.Picture();
        EXPECT_EQ(l.ImportText(c.text), c.result);
        EXPECT_EQ(l.Picture(), before);
        ASSERT_EQ(l.questions.told.size(), 1u);
        EXPECT_EQ(l.questions.told[0], c.message);
    }
    Lists l;
    EXPECT_EQ(l.Import("/nonexistent/folder/samples.txt"), kTypedImportNothing);
    ASSERT_EQ(l.questions.told.size(), 1u);
    EXPECT_EQ(l.questions.told[0], "samples.txt could not be read; nothing was imported.");
}

TEST(TypedSampleImport, ARowWithoutANameIsCountedButNotASample) {
    Lists l;
    ASSERT_EQ(l.ImportText("id\tTH01\n\t1,2\nA\t2,2\n"), kTypedImportRead);
    EXPECT_EQ(l.Picture(), "TH01 N=4: 1x1 2x3; | A F: TH01 2/2; ");
    EXPECT_EQ(l.questions.told, std::vector<std::string>{std::string(kImportNotesLead) +
                                                         "\nThe row has no sample id; its alleles were counted, but it "
                                                         "adds no sample (file samples.txt, line 2)"});
}

class CancelAt : public TypedImportProgress {
public:
    explicit CancelAt(int line) : line_(line) {}
    bool Row(int line, int lines) override {
        EXPECT_LE(line, lines);
        seen.push_back(line);
        return line < line_;
    }
    std::vector<int> seen;

private:
    int line_;
};

TEST(TypedSampleImport, CancelLeavesTheListsAsBeforeTheFile) {
    Lists l;
    ASSERT_EQ(l.ImportText("id\tTH01\nZ\t1,9\n"), kTypedImportRead);
    const std::string before = l.Picture();
    TempFile file("id\tTH01\tTPOX\nA\t1,2\t3,4\nB\t5,6\t7,8\nC\t1,1\t1,1\n");
    CancelAt cancel(3);
    EXPECT_EQ(l.Import(file.path(), &cancel), kTypedImportCancelled);
    EXPECT_EQ(l.Picture(), before);
    EXPECT_EQ(cancel.seen, (std::vector<int>{2, 3}));
    CancelAt never(100);
    EXPECT_EQ(l.Import(file.path(), &never), kTypedImportRead);
    EXPECT_EQ(never.seen, (std::vector<int>{2, 3, 4}));
}

// A column that types no sample adds no marker: a marker without alleles cannot become a system.
TEST(TypedSampleImport, AColumnThatTypesNoSampleAddsNoMarker) {
    Lists l;
    ASSERT_EQ(l.ImportText("id\tNEW1\tTH01\tNEW2\tFGA\nA\t\t1,2\t-,-\t20,21\nB\t\t2,2\t\t20,20\n"), kTypedImportRead);
    EXPECT_EQ(l.Picture(), "TH01 N=4: 1x1 2x3; FGA N=4: 20x3 21x1; | A F: TH01 1/2 FGA 20/21; B F: TH01 2/2 FGA 20/20; ");
    // A second file's untyped new column before a typed one: the typed one takes the next place.
    ASSERT_EQ(l.ImportText("id\tNEW3\tD8\tTH01\tNEW4\nC\t\t12,13\t1,1\t\n"), kTypedImportRead);
    EXPECT_EQ(l.Picture(), "TH01 N=6: 1x3 2x3; FGA N=4: 20x3 21x1; D8 N=2: 12x1 13x1; | A F: TH01 1/2 FGA 20/21; "
                           "B F: TH01 2/2 FGA 20/20; C F: D8 12/13 TH01 1/1; ");
}

// Lines ending CR CR LF (a file converted twice): the last cell of a line holds no CR.
TEST(TypedSampleImport, LinesEndingInCrCrLf) {
    Lists l;
    ASSERT_EQ(l.ImportText("id\tTH01\tAMEL\r\r\nM\t1,2\tX,Y\r\r\nF\t2,2\tX,X\r\r\n"), kTypedImportRead);
    EXPECT_EQ(l.Picture(), "TH01 N=4: 1x1 2x3; | M M: TH01 1/2; F F: TH01 2/2; ");
    ASSERT_EQ(l.ImportText("id\tTH01\r\r\nG\t1,9\r\r\n"), kTypedImportRead);
    EXPECT_EQ(DescribeMarker(*l.markers.GetAt(1)), "TH01 N=6: 1x2 2x3 9x1");  // not "9\r"
}

}  // namespace
