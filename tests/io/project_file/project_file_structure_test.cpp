// The structure of a project file against what its counts, marks and sections say. A count that
// disagrees with the lines after it, a section the file's kind does not hold, an index or a value
// the project cannot hold: each is refused with the file and the line, and the open project stays
// exactly as it was. A file read whole saves and opens again to the same project, telling nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../../../fuzz/project_file_facts.h"
#include "../../project_round_trip.h"
#include "../../project_snapshot.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_parser.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_source.h"
#include "ui/headless/headless_host.h"

namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(GENARIUM_FIXTURES) + "/project_files/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The 1-based line on which the `occurrence`-th `needle` of the text starts.
int LineOf(const std::string& text, const std::string& needle, int occurrence = 1) {
    std::size_t at = std::string::npos;
    for (int i = 0; i < occurrence; ++i) {
        at = text.find(needle, at == std::string::npos ? 0 : at + 1);
        if (at == std::string::npos) return -1;
    }
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// What reading a text into a project gave: its result and every message shown.
struct Reading {
    int result = 0;
    std::vector<std::string> shown;
};

Reading Read(const std::string& text, ProjectData& project) {
    ui::headless::HeadlessHost host;
    host.message_pilot = [](const std::string&, unsigned) { return ui::IDOK; };
    std::istringstream in(text);
    bool is_dvi = false;
    Reading reading;
    reading.result = ReadProjectFile(in, is_dvi, project, "x.gnr");
    reading.shown = host.transcript().Texts("message");
    return reading;
}

// A project that is open when the file is read: a case of its own and no database of the file's.
std::unique_ptr<ProjectData> OpenProject() {
    auto project = std::make_unique<ProjectData>();
    project->persons.Append(new PersonRecord("Already here", 1, false, 1, -1, 1950));
    project->notes = "kept";
    return project;
}

struct Refusal {
    const char* what;
    std::string text;
    int line;  // the line the message must name
};

void ExpectRefused(const Refusal& c) {
    SCOPED_TRACE(c.what);
    auto project = OpenProject();
    const std::string before = WholeProjectSnapshot(*project);
    const Reading reading = Read(c.text, *project);
    EXPECT_LT(reading.result, 0);
    ASSERT_EQ(reading.shown.size(), 1u);
    // "x.gnr, line 12: ..." or "... (x.gnr, line 12): ..."
    const std::string place = "x.gnr, line " + std::to_string(c.line);
    const std::size_t at = reading.shown[0].find(place);
    EXPECT_TRUE(at != std::string::npos && reading.shown[0].find_first_of(":)", at) == at + place.size())
        << reading.shown[0];
    EXPECT_EQ(WholeProjectSnapshot(*project), before);
}

TEST(ProjectFileStructure, CountsThatDisagreeWithTheLinesAfterThemAreRefused) {
    const std::string dvi = Fixture("dvi.gnr");
    const std::string familial = Fixture("familial.gnr");
    const std::string cases = Fixture("case.gnr");
    std::vector<Refusal> refusals = {
        {"no family of two", Replaced(dvi, "nFamilies= 2", "nFamilies= 0"), LineOf(dvi, "[[[Family 1 ]]]")},
        {"one family of two", Replaced(dvi, "nFamilies= 2", "nFamilies= 1"), LineOf(dvi, "[[[Family 2 ]]]")},
        {"a count in hexadecimal", Replaced(dvi, "nFamilies= 2", "nFamilies= 0x1"), LineOf(dvi, "nFamilies=")},
        {"a count with more after it", Replaced(dvi, "nFamilies= 2", "nFamilies= 2 3"), LineOf(dvi, "nFamilies=")},
        {"two members of three", Replaced(dvi, "nPersons= 3", "nPersons= 2"), LineOf(dvi, "[[[[[Person 3]]]]]")},
        {"one relation of two", Replaced(dvi, "nRelations= 2", "nRelations= 1"), LineOf(dvi, "Parent= Mother Smith")},
        {"no profile of two", Replaced(familial, "NumberOfProfiles= 2", "NumberOfProfiles= 0"),
         LineOf(familial, "[[[Person 1 ]]]", 2)},
        {"one element of two", Replaced(familial, "NumberOfElements= 2", "NumberOfElements= 1"),
         LineOf(familial, "[[[Person 2 ]]]")},
        {"one typing of two", Replaced(familial, "]]]]\nnSystems= 2", "]]]]\nnSystems= 1"), LineOf(familial, "SystemName= FGA")},
        {"one matrix of two", Replaced(dvi, "nMatrices= 2", "nMatrices= 1"), LineOf(dvi, "Matrix= 2 1")},
        {"one allele of two", Replaced(cases, "nAlleles= 2", "nAlleles= 1"), LineOf(cases, "16\t0.4")},
        {"two persons of three", Replaced(cases, "\n3\n\"Mother\"", "\n2\n\"Mother\""),
         LineOf(cases, "\"Alleged father\"")},
        {"three databases where the section holds two", Replaced(cases, "nDatabases= 2", "nDatabases= 3"),
         LineOf(cases, "nDatabases=")},
        {"a database count above any number",
         Replaced(cases, "#Databases: 2 ", "#Databases: 99999999999999999999 "), LineOf(cases, "#FALSE# (#Databases")},
        {"a number of persons that goes on", Replaced(cases, "\n3\n\"Mother\"", "\n3x\n\"Mother\""),
         LineOf(cases, "\"Case 17") + 1},
    };
    for (const Refusal& c : refusals) ExpectRefused(c);
}

TEST(ProjectFileStructure, SectionsTheFileDoesNotReadAreRefused) {
    const std::string dvi = Fixture("dvi.gnr");
    const std::string familial = Fixture("familial.gnr");
    const std::string cases = Fixture("case.gnr");
    const std::string prior = "[Prior]\nUseList= No\nSize= 120\n";
    const std::string prior_first = Replaced(Replaced(dvi, prior, ""), "[DVI]\n", "[DVI]\n" + prior);
    const std::string familial_section = familial.substr(familial.find("[Familial searching]"),
                                                         familial.find("\n[User mutation") -
                                                             familial.find("[Familial searching]"));
    const std::string case_with_familial = cases + familial_section;
    const std::string dvi_section = dvi.substr(dvi.find("[DVI]"), dvi.find("\n[User mutation") - dvi.find("[DVI]"));
    const std::string familial_with_dvi = Replaced(familial, "\n[User mutation", "\n" + dvi_section + "\n[User mutation");
    std::vector<Refusal> refusals = {
        {"the prior before the families", prior_first, LineOf(prior_first, "[Prior]")},
        {"a familial section in a case file", case_with_familial, LineOf(case_with_familial, "[Familial searching]")},
        {"a DVI section in a familial file", familial_with_dvi, LineOf(familial_with_dvi, "[DVI]")},
        {"a case file's version line marked in lower case", Replaced(dvi, "3.1.9.2 (DVI)", "3.1.9.2 (dvi)"),
         LineOf(dvi, "[DVI]")},
        {"lines after the matrices", dvi + "Matrix= 1 1 Male 3\n", LineOf(dvi + "Matrix= 1 1 Male 3\n", "Matrix= 1 1")},
        {"an unquoted last allele", Replaced(cases, "\"a\"\n3\n", "a\n3\n"), LineOf(cases, "\"a\"\n3\n")},
        {"an unquoted allele of three characters", Replaced(cases, "\"10\"\n0.3", "123\n0.3"), LineOf(cases, "\"10\"")},
        {"an unquoted person name", Replaced(cases, "\"Mother\"", "Mother"), LineOf(cases, "\"Mother\"")},
        {"an unidentified person's section holding more", Replaced(dvi, "[[[Person 2 ]]]", "[Prior]\n[[[Person 2 ]]]"),
         LineOf(dvi, "[[[Person 2 ]]]")},
        {"an unidentified person counted twice", Replaced(dvi, "nPersons= 2", "nPersons= 3"), LineOf(dvi, "nPersons= 2")},
        {"a gender neither male nor female", Replaced(dvi, "Gender= Female", "Gender= Mle"),
         LineOf(dvi, "Gender= Female")},
    };
    for (const Refusal& c : refusals) ExpectRefused(c);
}

TEST(ProjectFileStructure, ValuesTheProjectCannotHoldAreRefusedWhereTheyStand) {
    const std::string cases = Fixture("case.gnr");
    const std::string cut = cases.substr(0, cases.size() - 4) + "1.6e-";
    std::vector<Refusal> refusals = {
        {"a last line cut inside its number", cut, LineOf(cases, "16\t0.4")},
        {"a number cut inside its exponent", Replaced(cases, "\"B\"\n1\n", "\"B\"\n1e-\n"), LineOf(cases, "\"B\"") + 1},
        {"a negative allele index", Replaced(cases, "1 300\n1 300\n1\n", "1 300\n-3 300\n1\n"),
         LineOf(cases, "1 300") + 1},
        {"an allele index beyond the system", Replaced(cases, "1 300\n1 300\n1\n", "1 300\n7 300\n1\n"),
         LineOf(cases, "1 300") + 1},
        {"a system index beyond the database", Replaced(cases, "1 300\n1 300\n1\n", "1 300\n1 300\n5\n"),
         LineOf(cases, "1 300") + 2},
        {"a negative system index", Replaced(cases, "1 300\n1 300\n1\n", "1 300\n1 300\n-1\n"),
         LineOf(cases, "1 300") + 2},
        {"a negative frequency", Replaced(cases, "\"9\"\n0.25", "\"9\"\n-0.25"), LineOf(cases, "\"9\"\n") + 1},
        {"a negative mutation rate", Replaced(cases, "\"D3S1358\"\n0.002", "\"D3S1358\"\n-0.002"),
         LineOf(cases, "\"D3S1358\"") + 1},
        {"a mutation rate of one", Replaced(cases, "\"D3S1358\"\n0.002\n0.003", "\"D3S1358\"\n0.002\n1"),
         LineOf(cases, "\"D3S1358\"") + 2},
        {"a negative model number", Replaced(cases, "0.003\n2\n4\n", "0.003\n-3\n4\n"), LineOf(cases, "\"D3S1358\"") + 3},
        {"a model number above the models", Replaced(cases, "0.003\n2\n4\n", "0.003\n2\n9\n"),
         LineOf(cases, "\"D3S1358\"") + 4},
        {"a range of zero where it is used", Replaced(cases, "0.1\n0.5\n0.0\n1e-06", "0.1\n0\n0.0\n1e-06"),
         LineOf(cases, "\"D3S1358\"") + 7},
        {"a negative frequency of another database", Replaced(cases, "17\t0.6", "17\t-0.6"), LineOf(cases, "17\t0.6")},
        {"a negative rate of another database", Replaced(cases, "FemaleRate= 0.001", "FemaleRate= -0.001"),
         LineOf(cases, "FemaleRate=")},
        {"a negative model of another database", Replaced(cases, "MaleModel= 4", "MaleModel= -2"),
         LineOf(cases, "MaleModel=")},
        {"an allele a family member's typing names and the database lacks",
         Replaced(Fixture("dvi.gnr"), "Allele1= 15\nAllele2= 16", "Allele1= 15\nAllele2= 99"),
         LineOf(Fixture("dvi.gnr"), "Allele1= 15\nAllele2= 16") + 1},
        {"a zero frequency the engines refuse", Replaced(cases, "\"9\"\n0.25", "\"9\"\n0"), LineOf(cases, "\"D3S1358\"")},
        // "Father is a brother" with the alleged father as the father of his own father.
        {"a relation cycle", Replaced(cases, "0\t(Direct)\n2\n", "2\n3\n"), LineOf(cases, "0\t(Direct)")},
        // The child given a second father beside the extra man.
        {"two fathers", Replaced(cases, "\n4\n3\n1\n", "\n5\n3\n1\n2\n1\n"), LineOf(cases, "\n4\n3\n1\n") + 4},
    };
    for (const Refusal& c : refusals) ExpectRefused(c);
}

// The reader reads from a file that may change after File > Open checked it: what it then says is why
// the file could not be read, not what the parser makes of the text it was left with.
TEST(ProjectFileStructure, AFileThatChangedAfterItsCheckIsRefusedForThatReason) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("genarium-changed-" + std::to_string(::getpid()) + ".gnr")).string();
    const std::string checked = Fixture("case.gnr");
    std::string text = checked;
    text.replace(text.find("\"Known relations\""), 1, std::string(1, '\0'));
    std::ofstream(path, std::ios::binary) << text;
    const std::string table = path + ".txt";  // a project file checked, a table read
    std::ofstream(table, std::ios::binary) << "D3S1358\n14\t0.5\n15\t0.5\n";
    struct Case {
        const char* what;
        std::string path;
        std::size_t checked_size;
        std::string shown;  // part of the message
    };
    const Case cases[] = {
        {"gone", path + ".gone", checked.size(), "could not be read"},
        {"holding a NUL byte since", path, checked.size(), "line " + std::to_string(LineOf(text, "Known relations"))},
        {"no longer a project file", table, checked.size(), "changed after it was checked"},
        {"grown by a line", path + ".grown", checked.size(), "changed after it was checked"},
    };
    std::ofstream(path + ".grown", std::ios::binary) << checked << "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::headless::HeadlessHost host;
        host.message_pilot = [](const std::string&, unsigned) { return ui::IDOK; };
        auto project = OpenProject();
        const std::string before = WholeProjectSnapshot(*project);
        ProjectTextBuffer buffer(c.path, kProjectTextPiece, c.checked_size);
        std::istream in(&buffer);
        bool is_dvi = false;
        EXPECT_EQ(ReadProjectFile(in, is_dvi, *project, "x.gnr"), -1);
        const std::vector<std::string> shown = host.transcript().Texts("message");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].find("Missing information"), std::string::npos) << shown[0];
        EXPECT_EQ(shown[0].find("expected"), std::string::npos) << shown[0];
        EXPECT_NE(shown[0].find(c.shown), std::string::npos) << shown[0];
        EXPECT_EQ(WholeProjectSnapshot(*project), before);
    }
    for (const std::string& made : {path, table, path + ".grown"}) std::filesystem::remove(made);
}

// Read whole: a version line with blanks after its mark, and the fixtures themselves. Each saves and
// opens again as it was, without a message.
TEST(ProjectFileStructure, FilesReadWholeSaveAndOpenAgainAsTheyWere) {
    const std::string dvi = Fixture("dvi.gnr");
    struct Case {
        const char* what;
        std::string text;
        int mode;
        int families;
    };
    const Case cases[] = {
        {"a DVI file", dvi, 2, 2},
        {"a DVI mark with a blank after it", Replaced(dvi, "3.1.9.2 (DVI)\n", "3.1.9.2 (DVI) \n"), 2, 2},
        {"a DVI mark with a TAB and a CR after it", Replaced(dvi, "3.1.9.2 (DVI)\n", "3.1.9.2 (DVI)\t\r\n"), 2, 2},
        {"blank lines before the prior and at the end", Replaced(dvi, "[Prior]", "\n \n[Prior]") + "\n\n", 2, 2},
        {"a familial file", Fixture("familial.gnr"), 3, 0},
        {"a case file", Fixture("case.gnr"), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectData project;
        const Reading reading = Read(c.text, project);
        ASSERT_EQ(reading.result, 1) << (reading.shown.empty() ? "" : reading.shown[0]);
        EXPECT_TRUE(reading.shown.empty()) << reading.shown[0];
        EXPECT_EQ(project.GetMode(), c.mode);
        EXPECT_EQ(project.reference_families.GetCount(), c.families);
        EXPECT_EQ(RoundTripDifference(project), "");
    }
}

}  // namespace

namespace {

// The fuzz target's own check, that what was read is what the file says of itself, finds a reading
// that lost a family, a member, a profile or a relation, or took a name from the wrong line.
TEST(ProjectFileStructure, TheFuzzTargetTellsAReadingThatDisagreesWithTheFile) {
    project_file::ReaderDialogs quiet;
    quiet.ask_yes_no = [](const std::string&) { return true; };
    quiet.tell = [](const std::string&) {};
    for (const char* name : {"dvi.gnr", "familial.gnr", "case.gnr"}) {
        SCOPED_TRACE(name);
        const std::string text = Fixture(name);
        project_file::Content content;
        ASSERT_EQ(project_file::ParseProjectFile(text, quiet, content).code, 1);
        EXPECT_EQ(project_file_facts::Disagreement(text, content), "");
        std::vector<project_file::Content> misread(5);
        for (project_file::Content& c : misread) ASSERT_EQ(project_file::ParseProjectFile(text, quiet, c).code, 1);
        if (!content.families.empty()) {
            misread[0].families.pop_back();
            misread[1].families[0].persons[1].name = "Another";
            misread[2].families[0].pedigrees[0].relations.pop_back();
        }
        if (!content.familial_profiles.empty()) {
            misread[0].familial_profiles.pop_back();
            misread[1].familial_database.clear();
            misread[2].familial_profiles[0].mixture = false;
        }
        misread[3].persons.pop_back();
        misread[4].databases.back().systems.back().alleles.pop_back();
        for (std::size_t i = 0; i < misread.size(); ++i) {
            if (content.families.empty() && content.familial_profiles.empty() && i < 3) continue;
            EXPECT_NE(project_file_facts::Disagreement(text, misread[i]), "") << i;
        }
    }
}

}  // namespace
