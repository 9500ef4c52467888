// Every row an import leaves out is listed after the import under "Not understood or not imported:"
// with its file and line, and leaving it out changes nothing else: the file holding the row gives
// the project exactly as the same file without that row gives it. A row that holds nothing (blanks
// only, empty lines at the end) is passed over without a word.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "import_readers.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "io/imports/import_notes.h"

using namespace import_test;
using V = std::vector<std::string>;

namespace {

struct Case {
    const char* name;
    Reader reader;
    int kind;             // target of a DNA file: 1 case, 2 unidentified, 4 familial-search database, 8 family "Fam"
    std::string with;     // the file holding the row left out
    std::string without;  // the same file without that row
    std::string note;     // the item listed; empty when nothing is
};

// Database creation's markers and samples: "vWA N=4: 16x1 17x2 18x1 | A F: vWA 17/18".
std::string TypedLists(const ItemList<AlleleSystem>& markers, const ItemList<PersonRecord>& samples) {
    std::string text;
    for (const AlleleSystem& m : markers) {
        text += m.name + " N=" + std::to_string(m.database_size) + ":";
        for (const AlleleRecord& a : m.alleles) text += " " + a.name + "x" + std::to_string(static_cast<long long>(a.frequency));
        text += "; ";
    }
    text += "|";
    for (const PersonRecord& s : samples) {
        text += " " + s.name + (s.sex ? " M:" : " F:");
        for (const PackedTypings::Entry e : s.packed_entries) {
            const AlleleSystem* m = markers.GetAt(e[0]);
            text += " " + (m ? m->name : "?") + " " + std::to_string(e[1]) + "/" + std::to_string(e[2]);
        }
    }
    return text;
}

struct Outcome {
    std::string picture;
    V told;
};

Outcome Import(const Case& c, const std::string& content) {
    auto project = StandardProject();
    project->reference_families.Append(std::make_unique<ReferenceFamily>("Fam"));
    const bool xml = content.rfind("<?xml", 0) == 0;
    TempFile file(content, xml ? "rows.xml" : "rows.txt");
    FormatAnswers q;
    TypedSampleLists typed;
    ReadWith(c.reader, file.path(), q, *project, c.kind, typed);
    EXPECT_EQ(q.asked, V{});  // a row left out asks nothing
    return {Snapshot(*project) + TypedLists(typed.markers, typed.samples), q.told};
}

const std::string kXmlEnd = "</CODISIMPORTFILE>\n";

// One element a line: <LOCUS>, the name, one line per value, </LOCUS>.
std::string Locus(const std::string& name, const V& values) {
    std::string text = "<LOCUS>\n<LOCUSNAME>" + name + "</LOCUSNAME>\n";
    for (const std::string& v : values) text += "<ALLELEVALUE>" + v + "</ALLELEVALUE>\n";
    return text + "</LOCUS>\n";
}

// <SPECIMEN>, the id, the body, </SPECIMEN>.
std::string Specimen(const std::string& id, const std::string& body) {
    return "<SPECIMEN>\n<SPECIMENID>" + id + "</SPECIMENID>\n" + body + "</SPECIMEN>\n";
}

const std::string kTable = "Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\t\n";
const std::string kRowA = "A\tX\tY\t15\t16\t17\t18\t\n";
const std::string kRowB = "B\tX\tX\t14\t14\t16\t19\t\n";
const std::string kGenemapper = "Sample\tMarker\tAllele 1\tAllele 2\n";
const std::string kFamilies = "Family id\tSample id\tD3S1358 1\tD3S1358 2\n";
const std::string kChild = "<SPECIMENCATEGORY>Biological Child</SPECIMENCATEGORY>\n";

// The note of a sample left out as it is named like the missing person's entry.
std::string MissingPersonNote(const std::string& sample) {
    return "\"" + sample + "\" was not imported: a member cannot be named so, as it is the same name as \"Missing "
           "person\", which the pedigrees show for the missing person";
}

std::string At(int line, const std::string& what) { return what + " (file rows.txt, line " + std::to_string(line) + ")"; }
std::string AtXml(int line, const std::string& what) {
    return what + " (file rows.xml, line " + std::to_string(line) + ")";
}

}  // namespace

TEST(RowsLeftOut, AreListedWithTheirLinesAndChangeNothingElse) {
    const std::string no_id = "The row has no sample id; it was not imported";
    const Case cases[] = {
        // DNA table
        {"table: a sample id of blanks, into the case", Reader::kDnaFile, 1,
         kTable + kRowA + "   \tX\tX\t14\t20\t16\t16\t\n" + kRowB, kTable + kRowA + kRowB, At(3, no_id)},
        {"table: an empty sample id, into the familial-search database", Reader::kDnaFile, 4,
         kTable + kRowA + "\tX\tX\t14\t14\t16\t16\t\n", kTable + kRowA, At(3, no_id)},
        {"table: a sample id of blanks, into a reference family", Reader::kDnaFile, 8,
         kTable + kRowA + "  \tX\tX\t14\t14\t\t\t\n" + kRowB, kTable + kRowA + kRowB, At(3, no_id)},
        {"table: the rows after the empty line", Reader::kDnaFile, 2, kTable + kRowA + "\n" + kRowB + "\n" + kRowB + "\n\n",
         kTable + kRowA, At(3, "An empty line ends the import; lines 4 to 6 after it were not imported")},
        {"table: a row of blanks and empty lines at the end", Reader::kDnaFile, 1,
         kTable + kRowA + "  \t \t\n" + kRowB + "\n  \n\n", kTable + kRowA + kRowB, ""},
        // Genemapper export
        {"Genemapper: a sample without a name", Reader::kDnaFile, 1,
         kGenemapper + "A\tvWA\t17\t18\n   \tvWA\t16\t20\n   \tAMEL\tX\tY\nB\tvWA\t16\t16\n",
         kGenemapper + "A\tvWA\t17\t18\nB\tvWA\t16\t16\n",
         At(3, "The sample has no name; none of its lines was imported")},
        {"Genemapper: the lines after the empty line", Reader::kDnaFile, 2,
         kGenemapper + "A\tvWA\t17\t18\n\nB\tvWA\t16\t16\n", kGenemapper + "A\tvWA\t17\t18\n",
         At(3, "An empty line ends the import; line 4 after it was not imported")},
        {"Genemapper: a marker typed twice for one sample", Reader::kDnaFile, 1,
         kGenemapper + "A\tD3S1358\t15\t16\nA\tvWA\t16\t17\nA\tvWA\t17\t18\n",
         kGenemapper + "A\tD3S1358\t15\t16\nA\tvWA\t17\t18\n",
         At(3, "A second typing of \"vWA\" for \"A\" follows on line 4; the typing of this line was replaced by it")},
        {"Genemapper into database creation: a line without a first allele", Reader::kTypedSamples, 0,
         kGenemapper + "A\tvWA\t17\t18\nB\tvWA\t\t\nB\tD3S1358\t15\t15\n",
         kGenemapper + "A\tvWA\t17\t18\nB\tD3S1358\t15\t15\n",
         At(3, "The line of \"vWA\" for \"B\" holds no first allele; nothing was imported from it")},
        {"Genemapper into database creation: the lines after the empty line", Reader::kTypedSamples, 0,
         kGenemapper + "A\tvWA\t17\t18\n\nB\tvWA\t16\t16\n", kGenemapper + "A\tvWA\t17\t18\n",
         At(3, "An empty line ends the import; line 4 after it was not imported")},
        // CODIS profiles
        {"CODIS: a specimen without a name", Reader::kDnaFile, 2,
         kCodisXmlStart + Specimen("", Locus("vWA", {"20"})) + Specimen("B", Locus("vWA", {"16", "17"})) + kXmlEnd,
         kCodisXmlStart + Specimen("B", Locus("vWA", {"16", "17"})) + kXmlEnd,
         AtXml(4, "The specimen has no name; it was not imported")},
        {"CODIS: an allele value outside a locus", Reader::kDnaFile, 2,
         kCodisXmlStart + Specimen("A", "<ALLELEVALUE>15</ALLELEVALUE>\n" + Locus("vWA", {"17", "18"})) + kXmlEnd,
         kCodisXmlStart + Specimen("A", Locus("vWA", {"17", "18"})) + kXmlEnd,
         AtXml(5, "The allele value \"15\" stands outside a locus; it was not imported")},
        {"CODIS: a system typed by two loci of one specimen", Reader::kDnaFile, 2,
         kCodisXmlStart + Specimen("A", Locus("D3S1358", {"15", "16"}) + Locus("vWA", {"16", "17"}) + Locus("vWA", {"17", "18"})) +
             kXmlEnd,
         kCodisXmlStart + Specimen("A", Locus("D3S1358", {"15", "16"}) + Locus("vWA", {"17", "18"})) + kXmlEnd,
         AtXml(11, "A second typing of \"vWA\" for \"A\" follows on line 16; the typing of this line was replaced by it")},
        // CODIS reference families
        {"CODIS families: a specimen without a name", Reader::kCodisFamilies, 0,
         kCodisXmlStart + Specimen("", kChild + Locus("vWA", {"20"})) + Specimen("F1", Locus("vWA", {"16", "17"})) + kXmlEnd,
         kCodisXmlStart + Specimen("F1", Locus("vWA", {"16", "17"})) + kXmlEnd,
         AtXml(4, "The specimen has no name; it was not imported")},
        {"CODIS families: the lines after the empty line", Reader::kCodisFamilies, 0,
         kCodisXmlStart + Specimen("F1", Locus("vWA", {"16", "17"})) + "\n" + Specimen("F2", Locus("vWA", {"17", "18"})) + kXmlEnd,
         kCodisXmlStart + Specimen("F1", Locus("vWA", {"16", "17"})) + kXmlEnd,
         AtXml(11, "An empty line ends the import; lines 12 to 20 after it were not imported")},
        {"CODIS families: a specimen repeated with a system typed again", Reader::kCodisFamilies, 0,
         kCodisXmlStart + Specimen("F1", kChild + Locus("D3S1358", {"15", "16"}) + Locus("vWA", {"16", "17"})) +
             Specimen("F1", Locus("vWA", {"17", "18"})) + kXmlEnd,
         kCodisXmlStart + Specimen("F1", kChild + Locus("D3S1358", {"15", "16"})) + Specimen("F1", Locus("vWA", {"17", "18"})) +
             kXmlEnd,
         AtXml(12, "A second typing of \"vWA\" for \"F1\" follows on line 20; the typing of this line was replaced by it")},
        // Reference-family tables and the keyword file
        {"family table: a sample id of blanks", Reader::kFamilyTable, 0,
         kFamilies + "F1\tA\t15\t16\nF2\t   \t14\t20\nF1\tB\t14\t14\n", kFamilies + "F1\tA\t15\t16\nF1\tB\t14\t14\n",
         At(3, no_id)},
        {"family table: a row holding its family id only", Reader::kFamilyTable, 0, kFamilies + "F1\tA\t15\t16\nF3\n",
         kFamilies + "F1\tA\t15\t16\n", At(3, no_id)},
        {"family table: the rows after the empty line", Reader::kFamilyTable, 0,
         kFamilies + "F1\tA\t15\t16\n\nF1\tB\t14\t14\n\n", kFamilies + "F1\tA\t15\t16\n",
         At(3, "An empty line ends the import; line 4 after it was not imported")},
        {"family table with relations: a relation without its sample", Reader::kFamilyRelationTable, 0,
         "Family id\t[Relation]\tSample id\tD3S1358 1\tD3S1358 2\nF1\t[Mother]\tA\t15\t16\nF1\t[Sister]\t\t14\t14\n",
         "Family id\t[Relation]\tSample id\tD3S1358 1\tD3S1358 2\nF1\t[Mother]\tA\t15\t16\n", At(3, no_id)},
        {"keyword file: a line without a sample id", Reader::kKeywordFile, 0,
         "Sample id\tD3S1358 1\tD3S1358 2\n[Mother]\nM1\t15\t16\n\t14\t14\nS2\t15\t15\n",
         "Sample id\tD3S1358 1\tD3S1358 2\n[Mother]\nM1\t15\t16\nS2\t15\t15\n", At(4, no_id)},
        {"keyword file: empty lines", Reader::kKeywordFile, 0, "Sample id\tD3S1358 1\tD3S1358 2\nA\t15\t16\n\nB\t14\t14\n\n",
         "Sample id\tD3S1358 1\tD3S1358 2\nA\t15\t16\nB\t14\t14\n", ""},
        // A new member of a reference family named like an entry of its person lists: it would read as
        // the missing person, an extra person or a prompt in the template editor.
        {"table into a reference family: a sample named like the missing person", Reader::kDnaFile, 8,
         kTable + kRowA + "Missing person\tX\tX\t14\t14\t16\t16\t\n" + kRowB, kTable + kRowA + kRowB,
         At(3, MissingPersonNote("Missing person"))},
        {"Genemapper into a reference family: a sample named like an extra person", Reader::kDnaFile, 8,
         kGenemapper + "A\tvWA\t17\t18\nextra male 2\tvWA\t16\t20\n",
         kGenemapper + "A\tvWA\t17\t18\n",
         At(3, "\"extra male 2\" was not imported: a member cannot be named so, as it is the same name as \"Extra "
               "Male 2\", which the pedigrees show for an extra person")},
        {"CODIS into a reference family: a specimen named like a prompt", Reader::kDnaFile, 8,
         kCodisXmlStart + Specimen("Select parent...", Locus("vWA", {"20"})) + Specimen("B", Locus("vWA", {"16", "17"})) + kXmlEnd,
         kCodisXmlStart + Specimen("B", Locus("vWA", {"16", "17"})) + kXmlEnd,
         AtXml(4, "\"Select parent...\" was not imported: a member cannot be named so, as it is the same name as "
                  "\"Select parent...\", which the parent list shows before a person is chosen")},
        {"CODIS families: a specimen named like the missing person", Reader::kCodisFamilies, 0,
         kCodisXmlStart + Specimen("Missing person", kChild + Locus("vWA", {"20"})) + Specimen("F1", Locus("vWA", {"16", "17"})) +
             kXmlEnd,
         kCodisXmlStart + Specimen("F1", Locus("vWA", {"16", "17"})) + kXmlEnd, AtXml(4, MissingPersonNote("Missing person"))},
        {"family table: a sample named like the missing person", Reader::kFamilyTable, 0,
         kFamilies + "F1\tA\t15\t16\nFam\t missing person\t14\t20\n", kFamilies + "F1\tA\t15\t16\n",
         At(3, MissingPersonNote(" missing person"))},
        {"family table with relations: a sample named like an extra person", Reader::kFamilyRelationTable, 0,
         "Family id\t[Relation]\tSample id\tD3S1358 1\tD3S1358 2\nF1\t[Mother]\tA\t15\t16\nF1\t[Son]\tExtra Male "
         "1\t14\t14\n",
         "Family id\t[Relation]\tSample id\tD3S1358 1\tD3S1358 2\nF1\t[Mother]\tA\t15\t16\n",
         At(3, "\"Extra Male 1\" was not imported: a member cannot be named so, as it is the same name as \"Extra "
               "Male 1\", which the pedigrees show for an extra person")},
        {"keyword file: a sample named like the reference pedigree's missing person", Reader::kKeywordFile, 0,
         "Sample id\tD3S1358 1\tD3S1358 2\n[Mother]\nM1\t15\t16\nVirtual Person\t14\t14\nS2\t15\t15\n",
         "Sample id\tD3S1358 1\tD3S1358 2\n[Mother]\nM1\t15\t16\nS2\t15\t15\n",
         At(4, "\"Virtual Person\" was not imported: a member cannot be named so, as it is the same name as \"Virtual "
               "person\", which the reference pedigree shows for the missing person")},
        // Typed samples of database creation
        {"typed samples: the rows after the blank line", Reader::kTypedSamples, 0,
         "Sample id\tD8S1179\nA\t12,14\n\nB\t14,14\n", "Sample id\tD8S1179\nA\t12,14\n",
         At(3, "An empty line ends the import; line 4 after it was not imported")},
        // Frequency table
        {"frequencies: an allele of frequency zero", Reader::kFrequencyTable, 0, "TH01\n6\t1\nOL\t0\n9.3\t0,5\n",
         "TH01\n6\t1\n9.3\t0,5\n",
         At(3, "The frequency of allele \"OL\" in system \"TH01\" is \"0\": an allele of frequency zero is not imported")},
        {"frequencies: a line starting with a TAB", Reader::kFrequencyTable, 0, "TH01\n6\t1\n9.3\t0,5\n\tsum\t1,5\nFGA\n20\t1\n",
         "TH01\n6\t1\n9.3\t0,5\n\nFGA\n20\t1\n",
         At(4, "The line starts with a TAB, which ends system \"TH01\"; it was not imported")},
        {"frequencies: a line of TABs only", Reader::kFrequencyTable, 0, "TH01\n6\t1\n\t\t\nFGA\n20\t1\n",
         "TH01\n6\t1\n\nFGA\n20\t1\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome with = Import(c, c.with);
        const Outcome without = Import(c, c.without);
        EXPECT_EQ(with.picture, without.picture);
        for (const std::string& told : without.told) EXPECT_NE(told.rfind(kImportNotesLead, 0), 0u) << told;
        V expected = without.told;
        if (!c.note.empty()) expected.push_back(std::string(kImportNotesLead) + "\n" + c.note);
        EXPECT_EQ(with.told, expected);
    }
}
