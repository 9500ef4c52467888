// A person holds one typing per allele system. A file that gives a person two typings of one
// system (written by hand or by an older version) is read with the later one, as the case
// computation reads it; the user is told once, with file, line and person, and the file saved
// afterwards holds one typing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/project/project_data.h"
#include "io/project_file/project_file_bridge.h"
#include "io/project_file/project_file_parser.h"
#include "io/project_file/project_file_writer_text.h"
#include "../../project_round_trip.h"

namespace project_file {
namespace {

Database TwoSystems() {
    Database db;
    db.name = "DB";
    System d3;
    d3.name = "D3S1358";
    d3.alleles = {{"14", 0.25}, {"15", 0.25}, {"16", 0.5}};
    System th;
    th.name = "TH01";
    th.alleles = {{"6", 0.4}, {"9.3", 0.6}};
    db.systems = {d3, th};
    return db;
}

Observation Typing(int system, int a1, int a2) {
    Observation o;
    o.system = system;
    o.allele1 = a1;
    o.allele2 = a2;
    o.alleles = {a1, a2};
    return o;
}

// D3S1358 14/15, TH01 6/6, then D3S1358 again as 16/16: the last is the typing that holds.
Person TwiceTyped(const std::string& name, int sex) {
    Person p;
    p.name = name;
    p.sex = sex;
    p.dna = {Typing(1, 1, 2), Typing(2, 1, 1), Typing(1, 3, 3)};
    return p;
}

void ExpectLaterKept(const Person& p) {
    ASSERT_EQ(p.dna.size(), 2u) << p.name;
    EXPECT_EQ(p.dna[0].system, 2) << p.name;
    EXPECT_EQ(p.dna[1].system, 1) << p.name;
    EXPECT_EQ(p.dna[1].allele1, 3) << p.name;
    EXPECT_EQ(p.dna[1].allele2, 3) << p.name;
}

// 1-based number of the `nth` line (1-based) that starts with `start`, and after line `after`.
int LineOf(const std::string& text, const std::string& start, int nth, int after = 0) {
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (number > after && line.rfind(start, 0) == 0 && --nth == 0) return number;
    }
    return -1;
}

std::string Place(int line) { return " (file dup.gnr, line " + std::to_string(line) + ")"; }

struct Read {
    ParseResult result;
    Content content;
    std::vector<std::string> told;
};

Read ParseTold(const std::string& text) {
    Read read;
    ReaderDialogs dialogs;
    dialogs.ask_yes_no = [](const std::string&) { return true; };
    dialogs.tell = [&read](const std::string& m) { read.told.push_back(m); };
    dialogs.file_name = "dup.gnr";
    read.result = ParseProjectFile(text, dialogs, read.content);
    return read;
}

// The content enters a project, which then saves one typing per system and reopens unchanged.
void ExpectSavedWithOneTyping(Content content) {
    ProjectData project;
    const ApplyResult applied = ApplyContent(content, project, true);
    ASSERT_EQ(applied.code, 1) << applied.message;
    EXPECT_EQ(RoundTripDifference(project), "");
    const Read again = ParseTold(RenderProjectFile(ContentFromProject(project)));
    ASSERT_EQ(again.result.code, 1) << again.result.message;
    EXPECT_TRUE(again.told.empty()) << again.told.front();
}

TEST(ProjectFileRepeatedTyping, CasePersonKeepsTheLaterTypingAndTheUserIsToldWhere) {
    Content c;
    c.databases = {TwoSystems()};
    c.persons = {TwiceTyped("Mother", 0)};
    Person child;
    child.name = "Child";
    child.dna = {Typing(1, 1, 3)};
    c.persons.push_back(child);
    const std::string text = RenderProjectFile(c);
    const Read read = ParseTold(text);
    ASSERT_EQ(read.result.code, 1) << read.result.message;
    ASSERT_EQ(read.content.persons.size(), 2u);
    ExpectLaterKept(read.content.persons[0]);
    EXPECT_EQ(read.content.persons[1].dna.size(), 1u);
    // Each entry takes three lines after the six of the person's head: the third entry starts 12 lines on.
    const int line = LineOf(text, "\"Mother\"", 1) + 12;
    ASSERT_EQ(read.told.size(), 1u);
    EXPECT_EQ(read.told[0], "A person holds two typings of one allele system; the later one was kept:\n"
                            "\"Mother\", allele system \"D3S1358\"" + Place(line));
    ExpectSavedWithOneTyping(read.content);
}

TEST(ProjectFileRepeatedTyping, UnidentifiedPersonAndFamilyMemberKeepTheLaterTyping) {
    Content c;
    c.mode = kModeDvi;
    c.databases = {TwoSystems()};
    c.persons = {TwiceTyped("U1", 1)};
    Family family;
    family.name = "F1";
    family.persons = {TwiceTyped("Ref mother", 0)};
    Pedigree reference;
    reference.name = "Reference";
    family.pedigrees = {reference};
    c.families = {family};
    const std::string text = RenderProjectFile(c);
    const Read read = ParseTold(text);
    ASSERT_EQ(read.result.code, 1) << read.result.message;
    ASSERT_EQ(read.content.persons.size(), 1u);
    ExpectLaterKept(read.content.persons[0]);
    ASSERT_EQ(read.content.families.size(), 1u);
    ASSERT_EQ(read.content.families[0].persons.size(), 1u);
    ExpectLaterKept(read.content.families[0].persons[0]);
    const int member = LineOf(text, "SystemName=", 3, LineOf(text, "[[Reference Families]]", 1));
    ASSERT_EQ(read.told.size(), 1u);
    EXPECT_NE(read.told[0].find("\"U1\", allele system \"D3S1358\" (file dup.gnr, line "), std::string::npos);
    EXPECT_NE(read.told[0].find("\"Ref mother\", allele system \"D3S1358\"" + Place(member)), std::string::npos)
        << read.told[0];
    ExpectSavedWithOneTyping(read.content);
}

TEST(ProjectFileRepeatedTyping, FamilialProfileAndDatabaseElementKeepTheLaterTyping) {
    Content c;
    c.mode = kModeFamilial;
    c.databases = {TwoSystems()};
    c.familial_database.Add(TwiceTyped("Sample 1", 1));
    Person plain;
    plain.name = "Sample 2";
    plain.dna = {Typing(1, 2, 2), Typing(2, 2, 2)};
    c.familial_database.Add(plain);
    c.familial_profiles = {TwiceTyped("Profile", 0)};
    const std::string text = RenderProjectFile(c);
    const Read read = ParseTold(text);
    ASSERT_EQ(read.result.code, 1) << read.result.message;
    ASSERT_EQ(read.content.familial_database.size(), 2u);
    ExpectLaterKept(read.content.familial_database.PersonAt(0));
    // The next profile's typings are untouched by the packing of the first.
    const Person second = read.content.familial_database.PersonAt(1);
    ASSERT_EQ(second.dna.size(), 2u);
    EXPECT_EQ(second.dna[0].allele1, 2);
    EXPECT_EQ(second.dna[1].system, 2);
    ASSERT_EQ(read.content.familial_profiles.size(), 1u);
    ExpectLaterKept(read.content.familial_profiles[0]);
    const int profile = LineOf(text, "SystemName=", 3, LineOf(text, "[[Profiles]]", 1));
    ASSERT_EQ(read.told.size(), 1u);
    EXPECT_NE(read.told[0].find("\"Sample 1\", allele system \"D3S1358\""), std::string::npos) << read.told[0];
    EXPECT_NE(read.told[0].find("\"Profile\", allele system \"D3S1358\"" + Place(profile)), std::string::npos)
        << read.told[0];
}

}  // namespace
}  // namespace project_file
