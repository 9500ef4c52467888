// The grammar on its own: a hand-written file read into the expected content, content written and read
// back, and malformed files refused with their message.
#include "io/project_file/project_file_parser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <sstream>
#include <string>

#include "io/project_file/project_file_writer_text.h"

namespace project_file {
namespace {

std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(GENARIUM_FIXTURES) + "/project_files/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

ReaderDialogs Silent() {
    ReaderDialogs d;
    d.ask_yes_no = [](const std::string&) { return true; };
    d.tell = [](const std::string&) {};
    return d;
}

ParseResult Parse(const std::string& text, Content& c) { return ParseProjectFile(text, Silent(), c); }

TEST(ProjectFileParser, HandWrittenFileReadsIntoExpectedContent) {
    Content c;
    const ParseResult r = Parse(ReadFixture("case.gnr"), c);
    ASSERT_EQ(r.code, 1) << r.message;
    EXPECT_FALSE(r.is_dvi_file);
    EXPECT_EQ(c.mode, kModeCase);
    EXPECT_EQ(c.notes, "Case 17, hand written");
    EXPECT_TRUE(c.peak_heights);
    EXPECT_TRUE(c.theta_given);
    EXPECT_DOUBLE_EQ(c.theta, 0.02);

    ASSERT_EQ(c.persons.size(), 3u);
    const Person& mother = c.persons[0];
    EXPECT_EQ(mother.name, "Mother");
    EXPECT_EQ(mother.year, 1960);
    EXPECT_FALSE(mother.is_child);
    EXPECT_EQ(mother.sex, 0);
    ASSERT_EQ(mother.dna.size(), 2u);
    // D3S1358 is stored sorted (9, 9.3, 10): file alleles 0 and 2 ("10", "9.3") become 3 and 2.
    EXPECT_EQ(mother.dna[0].system, 1);
    EXPECT_EQ(mother.dna[0].allele1, 3);
    EXPECT_EQ(mother.dna[0].allele2, 2);
    EXPECT_DOUBLE_EQ(mother.dna[0].peak1, 1200);
    EXPECT_DOUBLE_EQ(mother.dna[0].peak2, 850.5);
    // TH01 keeps "B" before "a" (byte order).
    EXPECT_EQ(mother.dna[1].system, 2);
    EXPECT_EQ(mother.dna[1].allele1, 2);
    EXPECT_EQ(mother.dna[1].allele2, 2);
    const Person& child = c.persons[1];
    EXPECT_EQ(child.year, 1990);
    EXPECT_TRUE(child.consider_dropout);
    EXPECT_TRUE(child.is_child);
    EXPECT_EQ(child.sex, 1);
    ASSERT_EQ(child.dna.size(), 1u);
    EXPECT_EQ(child.dna[0].allele1, 1);
    EXPECT_EQ(child.dna[0].allele2, 2);
    EXPECT_DOUBLE_EQ(child.dna[0].peak2, 410);
    const Person& father = c.persons[2];
    EXPECT_EQ(father.year, -1);
    EXPECT_FALSE(father.consider_dropout);
    EXPECT_EQ(father.sex, 1);
    EXPECT_TRUE(father.dna.empty());

    ASSERT_EQ(c.known_relations.size(), 1u);
    EXPECT_EQ(c.known_relations[0].parent, 0);
    EXPECT_EQ(c.known_relations[0].child, 1);

    ASSERT_EQ(c.pedigrees.size(), 2u);
    EXPECT_EQ(c.pedigrees[0].name, "Father is alleged father");
    ASSERT_EQ(c.pedigrees[0].relations.size(), 1u);
    EXPECT_EQ(c.pedigrees[0].relations[0].parent, 2);
    const Pedigree& brother = c.pedigrees[1];
    EXPECT_EQ(brother.extra_females, 0);
    EXPECT_EQ(brother.extra_males, 2);
    ASSERT_EQ(brother.relations.size(), 3u);  // the repeated known relation is dropped
    EXPECT_EQ(brother.relations[0].parent, 3);
    EXPECT_EQ(brother.relations[1].child, 2);
    EXPECT_TRUE(brother.relations[2].direct);
    EXPECT_FALSE(brother.relations[0].direct);

    ASSERT_EQ(c.databases.size(), 2u);
    const Database& db = c.databases[0];
    EXPECT_EQ(db.name, "Hand DB");
    EXPECT_DOUBLE_EQ(db.theta, 0.02);
    ASSERT_EQ(db.systems.size(), 2u);
    const System& d3 = db.systems[0];
    EXPECT_EQ(d3.name, "D3S1358");
    EXPECT_DOUBLE_EQ(d3.female_rate, 0.002);
    EXPECT_DOUBLE_EQ(d3.male_rate, 0.003);
    EXPECT_EQ(d3.female_model, 3);
    EXPECT_EQ(d3.male_model, 5);
    EXPECT_DOUBLE_EQ(d3.male_range, 0.5);
    EXPECT_DOUBLE_EQ(d3.male_rate2, 1e-06);
    EXPECT_DOUBLE_EQ(d3.silent_frequency, 0.05);
    EXPECT_EQ(d3.database_size, 1000);
    EXPECT_DOUBLE_EQ(d3.dropout_probability, 0.05);
    EXPECT_TRUE(d3.has_minor_allele_frequency);
    EXPECT_DOUBLE_EQ(d3.minor_allele_frequency, 0.001);
    ASSERT_EQ(d3.alleles.size(), 3u);
    EXPECT_EQ(d3.alleles[0].name, "9");
    EXPECT_EQ(d3.alleles[1].name, "9.3");
    EXPECT_EQ(d3.alleles[2].name, "10");
    EXPECT_NEAR(d3.alleles[0].frequency, 0.25, 1e-12);  // sum with the silent allele is 1
    EXPECT_NEAR(d3.alleles[1].frequency, 0.4, 1e-12);
    const System& th = db.systems[1];
    EXPECT_EQ(th.female_model, 1);
    EXPECT_FALSE(th.has_minor_allele_frequency);
    EXPECT_EQ(th.alleles[0].name, "B");
    EXPECT_EQ(th.alleles[1].name, "a");
    EXPECT_NEAR(th.alleles[0].frequency, 0.25, 1e-12);
    EXPECT_NEAR(th.alleles[1].frequency, 0.75, 1e-12);

    const Database& second = c.databases[1];
    EXPECT_EQ(second.name, "Second DB");
    EXPECT_DOUBLE_EQ(second.theta, 0.01);
    ASSERT_EQ(second.systems.size(), 1u);
    const System& vwa = second.systems[0];
    EXPECT_EQ(vwa.name, "vWA");
    EXPECT_EQ(vwa.female_model, 2);
    EXPECT_EQ(vwa.male_model, 5);
    EXPECT_DOUBLE_EQ(vwa.male_rate2, 2e-06);
    EXPECT_EQ(vwa.database_size, 500);
    EXPECT_DOUBLE_EQ(vwa.dropout_probability, 0.1);
    EXPECT_EQ(vwa.alleles[0].name, "16");
    EXPECT_NEAR(vwa.alleles[0].frequency, 0.4, 1e-12);
}

TEST(ProjectFileParser, CrLfReadsLikeLf) {
    std::string text = ReadFixture("case.gnr");
    std::string crlf;
    for (char ch : text) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    Content a, b;
    ASSERT_EQ(Parse(text, a).code, 1);
    ASSERT_EQ(Parse(crlf, b).code, 1);
    EXPECT_EQ(RenderProjectFile(a), RenderProjectFile(b));
}

// The format's own examples of older and odd layouts.
TEST(ProjectFileParser, VersionsDecideNotesAndSecondRates) {
    auto file = [](const std::string& version, bool notes, bool second_rates, int databases = 1) {
        std::string t = "\"Output from Genarium, version x\"\n\"DO NOT EDIT!\"\n" + version + "\n";
        if (notes) t += "\"the notes\"\n";
        t += "0\n\"Known relations\"\n0\n0\n0\n0\n#FALSE# (#Databases: " + std::to_string(databases) +
             " ;Theta/Kinship/Fst: 0.05 )\n1\n#TRUE#\n\"db\"\n";
        t += "\"S\"\n0\n0\n0\n0\n1\n0.1\n0.1\n";
        if (second_rates) t += "0.0\n0.0\n";
        t += "#FALSE#\n0\n1\t(DatabaseSize = 2500 , Dropout probability = 0 , Minor allele frequency = 0 )\n\"12\"\n1\n";
        return t;
    };
    Content c;
    ASSERT_EQ(Parse(file("2.5", false, false), c).code, 1);
    EXPECT_FALSE(c.has_notes);
    EXPECT_DOUBLE_EQ(c.databases[0].systems[0].female_rate2, 1e-05);
    ASSERT_EQ(Parse(file("1.97", true, false), c).code, 1);
    EXPECT_EQ(c.notes, "the notes");
    // A database count of 12 names databases the file does not hold: the section is missing.
    ASSERT_EQ(Parse(file("3.1.9.2", true, true), c).code, 1);
    EXPECT_DOUBLE_EQ(c.theta, 0.05);
    EXPECT_DOUBLE_EQ(c.databases[0].theta, 0.05);
    const ParseResult r = Parse(file("3.1.9.2", true, true, 12), c);
    EXPECT_EQ(r.code, -1);
    EXPECT_NE(r.message.find("[Databases]"), std::string::npos) << r.message;
}

// A case-part file holding these allele names (each with frequency 1) in one system "S".
std::string CaseFileWithAlleles(const std::vector<std::string>& names) {
    std::string t =
        "\"Output from Genarium, version 3.1.9.2\"\n\"DO NOT EDIT!\"\n3.1.9.2\n\"\"\n0\n\"Known relations\"\n0\n0\n0\n0\n"
        "#FALSE# (#Databases: 1 ;Theta/Kinship/Fst: 0 )\n1\n#TRUE#\n\"db\"\n\"S\"\n0\n0\n0\n0\n" +
        std::to_string(names.size()) + "\n0.1\n0.1\n0.0\n0.0\n#FALSE#\n0\n" + std::to_string(names.size()) +
        "\t(DatabaseSize = 2500 , Dropout probability = 0 , Minor allele frequency = 0 )\n";
    for (const std::string& n : names) t += "\"" + n + "\"\n1\n";
    return t;  // the first allele name is on line 28, the next on 30
}

TEST(ProjectFileParser, DuplicateAlleleInCasePartIsMinusTwo) {
    ReaderDialogs d = Silent();
    d.file_name = "x.gnr";
    Content c;
    const ParseResult r = ParseProjectFile(CaseFileWithAlleles({"12", "12"}), d, c);
    EXPECT_EQ(r.code, -2);
    EXPECT_EQ(r.message, "Allele name already exists. x.gnr, line 30: allele \"12\" of \"S\" is already an allele of "
                         "that system; nothing was changed.");
}

TEST(ProjectFileParser, TwoSpellingsOfOneAlleleInAnOlderFileStayAsWritten) {
    // Written before every door held names alike: the case opens, with both names as the file has them.
    std::vector<std::string> told;
    ReaderDialogs d = Silent();
    d.tell = [&](const std::string& m) { told.push_back(m); };
    d.file_name = "x.gnr";
    Content c;
    ASSERT_EQ(ParseProjectFile(CaseFileWithAlleles({"16", "16.0", "17,2", "17.2", "18,0"}), d, c).code, 1);
    std::vector<std::string> names;
    for (const Allele& a : c.databases[0].systems[0].alleles) names.push_back(a.name);
    EXPECT_EQ(names, (std::vector<std::string>{"16", "16.0", "17,2", "17.2", "18"}));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("x.gnr, line 30: allele \"16.0\" of \"S\" is kept as written: \"16\" is another allele"),
              std::string::npos) << told[0];
    EXPECT_NE(told[0].find("x.gnr, line 36: allele \"18,0\" of \"S\" is held as \"18\""), std::string::npos);
}

TEST(ProjectFileParser, NamesTakeTheirHeldFormAndTheUserIsToldOnce) {
    int asked = 0;
    std::vector<std::string> told;
    ReaderDialogs d;
    d.ask_yes_no = [&](const std::string&) { return ++asked, true; };
    d.tell = [&](const std::string& m) { told.push_back(m); };
    d.file_name = "old.gnr";
    Content c;
    ASSERT_EQ(ParseProjectFile(CaseFileWithAlleles({"9,30", "10,1", "07", "15a"}), d, c).code, 1);
    EXPECT_EQ(asked, 0);  // no question: a comma is a decimal mark
    const auto& a = c.databases[0].systems[0].alleles;
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].name, "07");  // a leading 0 keeps its notation
    EXPECT_EQ(a[1].name, "9.3");
    EXPECT_EQ(a[2].name, "10.1");
    EXPECT_EQ(a[3].name, "15");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("old.gnr, line 28: allele \"9,30\" of \"S\" is held as \"9.3\""), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("old.gnr, line 34: allele \"15a\" of \"S\" is held as \"15\""), std::string::npos);
    EXPECT_EQ(told[0].find("07"), std::string::npos);
}

TEST(ProjectFileParser, EveryAlleleNameIsWrittenSoThatItReadsBackAsItIs) {
    // Names the reader's rule would change, held by a project that got them before the rule (or from a
    // database part's duplicate mark): written marked, they read back unchanged, in both parts.
    Content c;
    Database db;
    db.name = "db";
    System s;
    s.name = "S";
    s.alleles = {{"15a", 0.2}, {"16", 0.2}, {"16.0", 0.2}, {"17,2", 0.2}, {"3000000000", 0.2}};
    db.systems.push_back(s);
    c.databases = {db, db};
    c.databases[1].name = "other";
    Content back;
    ASSERT_EQ(Parse(RenderProjectFile(c), back).code, 1);
    for (const Database& d : back.databases) {
        std::vector<std::string> names;
        for (const Allele& a : d.systems.at(0).alleles) names.push_back(a.name);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"15a", "16", "16.0", "17,2", "3000000000"})) << d.name;
    }
}

TEST(ProjectFileParser, MarkedNamesAndListsReadAsWritten) {
    // A leading ESC "e" keeps a name as written; "(as written)" after a count keeps the list's order.
    std::string t = CaseFileWithAlleles({"OL", "16", "\x1b" "e16.0"});
    t.replace(t.find("Minor allele frequency = 0 )"), 28, "Minor allele frequency = 0 ) (as written)");
    Content c;
    ASSERT_EQ(Parse(t, c).code, 1);
    std::vector<std::string> names;
    for (const Allele& a : c.databases[0].systems[0].alleles) names.push_back(a.name);
    EXPECT_EQ(names, (std::vector<std::string>{"OL", "16", "16.0"}));
    // Unmarked (an older file), the list is sorted and the two spellings of 16 stay as written.
    EXPECT_EQ(Parse(CaseFileWithAlleles({"OL", "16", "16.0"}), c).code, 1);
    names.clear();
    for (const Allele& a : c.databases[0].systems[0].alleles) names.push_back(a.name);
    EXPECT_EQ(names, (std::vector<std::string>{"16", "16.0", "OL"}));
}

TEST(ProjectFileParser, CountsThatAreNoWholeNumbersAreRefusedWithTheirLine) {
    // A familial-search file whose database count reads 3.5, and a DVI file whose unidentified-person
    // section counts two thousand million persons where the person block has none.
    const std::string head = "\"Output from Genarium, version 3.1.9.2";
    const std::string tail =
        "\"\n\"DO NOT EDIT!\"\n3.1.9.2 X\n\"\"\n0\n\"Known relations\"\n0\n0\n0\n0\n"
        "#FALSE# (#Databases: 1 ;Theta/Kinship/Fst: 0 )\n0\n#TRUE#\n\"db\"\n";
    std::string familial = head + tail;
    familial.replace(familial.find("3.1.9.2 X"), 9, "3.1.9.2 (FS)");
    familial += "[Familial searching]\n[[Database]]\nNumberOfElements= 3.5\n";
    std::string dvi = head + tail;
    dvi.replace(dvi.find("3.1.9.2 X"), 9, "3.1.9.2 (DVI)");
    dvi += "[DVI]\n[[Unidentified persons]]\nnPersons= 2000000000\n[[Reference Families]]\nnFamilies= 0\n";
    for (const std::string& text : {familial, dvi}) {
        Content c;
        const ParseResult r = Parse(text, c);
        EXPECT_EQ(r.code, -1) << text;
        EXPECT_NE(r.message.find("line 17"), std::string::npos) << r.message;
    }
    // The same files with counts that hold read.
    familial.replace(familial.find("3.5"), 3, "0\n[[Profiles]]\nNumberOfProfiles= 0");
    dvi.replace(dvi.find("2000000000"), 10, "0");
    Content c;
    EXPECT_EQ(Parse(familial, c).code, 1) << Parse(familial, c).message;
    EXPECT_EQ(Parse(dvi, c).code, 1) << Parse(dvi, c).message;
}

Content SmallContent() {
    Content c;
    c.notes = "two\r\nlines\tand a tab";
    Person p;
    p.name = "\"quoted\" name";
    p.sex = 1;
    Observation o;
    o.system = 1;
    o.allele1 = 1;
    o.allele2 = 2;
    o.alleles = {1, 2};
    p.dna.push_back(o);
    c.persons.push_back(p);
    Database db;
    db.name = "db";
    System s;
    s.name = "S";
    s.alleles = {{"10", 0.5}, {"11", 0.5}};
    db.systems.push_back(s);
    c.databases.push_back(db);
    return c;
}

TEST(ProjectFileParser, NotesAndNamesWithFormatCharactersSurvive) {
    Content c = SmallContent();
    Content back;
    ASSERT_EQ(Parse(RenderProjectFile(c), back).code, 1);
    EXPECT_EQ(back.notes, c.notes);
    EXPECT_EQ(back.persons[0].name, c.persons[0].name);
}

TEST(ProjectFileParser, WrittenFileHasTheSpecifiedLines) {
    Content c;
    Person p;
    p.name = "P";
    p.sex = 1;
    Observation o;
    o.system = 1;
    o.allele1 = 1;
    o.allele2 = 2;
    p.dna.push_back(o);
    c.persons.push_back(p);
    Database db;
    db.name = "db";
    System s;
    s.name = "S";
    s.alleles = {{"a", 0.123456789012}, {"b", 0.876543210988}};
    db.systems.push_back(s);
    c.databases.push_back(db);
    c.theta = 0.0001;
    const std::string expected =
        "\"Output from Genarium, version 3.1.9.2\"\n\"DO NOT EDIT!\"\n3.1.9.2\n\"\"\n"
        "1\n\"P\"\n#FALSE#\n-1\n#FALSE#\n#TRUE#\n1\n0\n1\n0\n"
        "\"Known relations\"\n0\n0\n0\n0\n"
        "#FALSE# (#Databases: 1 ;Theta/Kinship/Fst: 0.0001 )\n"
        "1\n#TRUE#\n\"db\"\n\"S\"\n0\n0\n0\n0\n2\n0.1\n0.1\n0.0\n0.0\n#FALSE#\n0\n"
        "2\t(DatabaseSize = 2500 , Dropout probability = 0 , Minor allele frequency = 0 )\n"
        "\"a\"\n0.123456789\n\"b\"\n0.876543211\n";
    EXPECT_EQ(RenderProjectFile(c), expected);
}

// Malformed files: each gives a message and no content.
TEST(ProjectFileParser, MalformedFilesAreRefused) {
    const std::string good = ReadFixture("case.gnr");
    struct Case { std::string name; std::string text; std::string message_part; };
    std::vector<Case> cases = {
        {"empty", "", "Missing information in the start of the file"},
        {"garbage", std::string("\x00\x01\xff\xfe binary\n\x7f", 14), "Missing information"},
        {"wrong header", "\"Input from somewhere\"\n", "Missing information"},
        {"person count too big", good.substr(0, good.find("\"Mother\"")) + "\"Mother\"\n", "end of the file"},
        {"bad system index", good, "allele system"},
        {"bad allele index", good, "names allele"},
        {"bad known relation", good, "known relation"},
        {"negative extra persons", good, "extra persons"},
        {"frequency sum 0", good, "add up to 0"},
        {"not a number", good, "expected the female mutation rate"},
        {"person its own parent", good, "two different persons"},
    };
    auto replace = [](std::string& t, const std::string& from, const std::string& to) {
        const auto at = t.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        t.replace(at, from.size(), to);
    };
    replace(cases[4].text, "1 300\n1 300\n1\n", "1 300\n1 300\n7\n");
    replace(cases[5].text, "1 300\n1 300\n1\n", "1 300\n5 300\n1\n");
    replace(cases[6].text, "1\n0\n1\n2\n0\n\"Father", "1\n0\n9\n2\n0\n\"Father");
    replace(cases[7].text, "\"Father is a brother\"\n0\n2\n", "\"Father is a brother\"\n0\n-2\n");
    replace(cases[8].text, "\"B\"\n1\n\"a\"\n3\n", "\"B\"\n0\n\"a\"\n0\n");
    replace(cases[9].text, "\"D3S1358\"\n0.002\n", "\"D3S1358\"\nabc\n");
    replace(cases[10].text, "1\n0\n1\n2\n0\n\"Father", "1\n0\n0\n2\n0\n\"Father");
    // Truncated at several points, also inside "[Databases]".
    for (std::size_t cut : {good.size() / 5, good.size() / 3, good.size() / 2, good.size() - 40, good.size() - 5})
        cases.push_back({"truncated at " + std::to_string(cut), good.substr(0, cut), "Malformed project file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Content content;
        const ParseResult r = Parse(c.text, content);
        EXPECT_EQ(r.code, -1);
        EXPECT_NE(r.message.find(c.message_part), std::string::npos) << r.message;
        EXPECT_TRUE(content.persons.empty());
        EXPECT_TRUE(content.databases.empty());
    }
}

}  // namespace
}  // namespace project_file
