// Names a project file gives in another form than the project holds them in: each is told with file and
// line, and what opens saves and opens again as it is, without a word. Two names that one lookup could
// not tell apart (letter case) never both stand where a name is looked up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../fuzz/project_file_facts.h"
#include "../../project_round_trip.h"
#include "../../project_snapshot.h"
#include "core/project/family_edit.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_bridge.h"
#include "io/project_file/project_file_parser.h"

namespace {

using V = std::vector<std::string>;

// The case part of a DVI file whose one system "S" holds these alleles (frequency 1 each); no person.
std::string DviFileWithAlleles(const V& names) {
    std::string t =
        "\"Output from Genarium, version 3.1.9.2\"\n\"DO NOT EDIT!\"\n3.1.9.2 (DVI)\n\"\"\n0\n\"Known relations\"\n0\n0\n"
        "0\n0\n#FALSE# (#Databases: 1 ;Theta/Kinship/Fst: 0 )\n1\n#TRUE#\n\"db\"\n\"S\"\n0\n0\n0\n0\n" +
        std::to_string(names.size()) + "\n0.1\n0.1\n0.0\n0.0\n#FALSE#\n0\n" + std::to_string(names.size()) +
        "\t(DatabaseSize = 2500 , Dropout probability = 0 , Minor allele frequency = 0 )\n";
    for (const std::string& n : names) t += "\"" + n + "\"\n1\n";
    return t;  // the first allele name is on line 28, the next on 30
}

struct Member {
    std::string name;
    std::string allele1, allele2;  // at S; none when empty
};

// The DVI section after DviFileWithAlleles: one family "F" with these members and one reference pedigree
// holding the relations (parent name, child name), then the prior.
std::string DviSection(const std::vector<Member>& members, const std::vector<std::pair<std::string, std::string>>& relations) {
    std::string t = "\n[DVI]\n[[Unidentified persons]]\nnPersons= 0\n[[Reference Families]]\nnFamilies= 1\n"
                    "[[[Family 1 ]]]\nName= F\n[[[[Persons]]]]\nnPersons= " + std::to_string(members.size()) + "\n";
    int j = 0;
    for (const Member& m : members) {
        t += "[[[[[Person " + std::to_string(++j) + "]]]]]\nName= " + m.name + "\nGender= Female\n[[[[[[DNA data]]]]]]\n";
        if (m.allele1.empty()) {
            t += "nSystems= 0\n";
        } else {
            t += "nSystems= 1\nSystemName= S\nAllele1= " + m.allele1 + "\nAllele2= " + m.allele2 + "\n";
        }
    }
    t += "[[[[Pedigrees]]]]\nnPedigrees= 1\n[[[[[Pedigree 1]]]]]\nName= Reference pedigree\nnRelations= " +
         std::to_string(relations.size()) + "\n";
    for (const auto& [parent, child] : relations) t += "Parent= " + parent + "\nChild= " + child + "\n";
    return t + "[Prior]\nUseList= No\nSize= 100\n";
}

// The line number of the first line of `text` that is exactly `line`, searched from `after` (1-based).
int LineOf(const std::string& text, const std::string& line, int after = 0) {
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        ++number;
        if (number > after && text.compare(start, end - start, line) == 0) return number;
        start = end + 1;
    }
    return 0;
}

// Reads the text as File > Open does into a fresh project; `told` gets what the user was told.
int Open(const std::string& text, ProjectData& project, V& told) {
    project_file::ReaderDialogs dialogs;
    dialogs.file_name = "p.gnr";
    dialogs.ask_yes_no = [&told](const std::string& m) { return told.push_back(m), true; };
    dialogs.tell = [&told](const std::string& m) { told.push_back(m); };
    project_file::Content content;
    const project_file::ParseResult parsed = project_file::ParseProjectFile(text, dialogs, content);
    if (parsed.code != 1) {
        told.push_back(parsed.message);
        return parsed.code;
    }
    return project_file::ApplyContent(content, project, true).code;
}

V AlleleNames(const ProjectData& project) {
    V names;
    for (const AlleleRecord& a : project.GetActiveSystems()->GetAt(1)->alleles) names.push_back(a.name);
    return names;
}

// A family member as "name: a1/a2" (allele names at S).
std::string MemberText(const ProjectData& project, const PersonRecord& p) {
    std::string text = p.name + ":";
    const AlleleSystem& s = *project.GetActiveSystems()->GetAt(1);
    for (const DnaObservation& o : p.dna)
        text += " " + s.alleles.GetAt(o.allele1)->name + "/" + s.alleles.GetAt(o.allele2)->name;
    return text;
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(ProjectFileNames, DviMembersTypedInAnotherSpellingAreToldWithTheirLines) {
    const std::string text = DviFileWithAlleles({"16", "17", "OL"}) +
                             DviSection({{"Anna", "16.0", "ol"}, {"Bert", "1.6e1", "17"}}, {});
    ProjectData project;
    V told;
    ASSERT_EQ(Open(text, project, told), 1);
    const ReferenceFamily& family = *project.reference_families.GetAt(1);
    EXPECT_EQ(MemberText(project, *family.persons.GetAt(1)), "Anna: 16/OL");
    EXPECT_EQ(MemberText(project, *family.persons.GetAt(2)), "Bert: 16/17");
    ASSERT_EQ(told.size(), 1u);
    const int anna = LineOf(text, "Allele1= 16.0");
    EXPECT_TRUE(Holds(told[0], "p.gnr, line " + std::to_string(anna) + ": allele \"16.0\" of \"S\" is held as \"16\""))
        << told[0];
    EXPECT_TRUE(Holds(told[0], "p.gnr, line " + std::to_string(anna + 1) + ": allele \"ol\" of \"S\" is held as \"OL\""));
    EXPECT_TRUE(Holds(told[0], "p.gnr, line " + std::to_string(LineOf(text, "Allele1= 1.6e1")) +
                                   ": allele \"1.6e1\" of \"S\" is held as \"16\""));
    EXPECT_EQ(RoundTripDifference(project), "");
}

TEST(ProjectFileNames, FamilialProfilesTypedInAnotherSpellingAreTold) {
    std::string text = DviFileWithAlleles({"16", "OL"});
    text.replace(text.find("3.1.9.2 (DVI)"), 13, "3.1.9.2 (FS)");
    text += "[Familial searching]\n[[Database]]\nNumberOfElements= 1\n[[[Person 1 ]]]\nName= P1\nGender= Male\n"
            "[[[[DNA data]]]]\nnSystems= 1\nSystemName= s\nNumOfAlleles= 2\nAllele1= 16,0\nAllele2= ol\n"
            "[[Profiles]]\nNumberOfProfiles= 0\n";
    ProjectData project;
    V told;
    ASSERT_EQ(Open(text, project, told), 1);
    ASSERT_EQ(told.size(), 1u);
    const int line = LineOf(text, "Allele1= 16,0");
    EXPECT_TRUE(Holds(told[0], "p.gnr, line " + std::to_string(line) + ": allele \"16,0\" of \"S\" is held as \"16\""))
        << told[0];
    EXPECT_TRUE(Holds(told[0], "p.gnr, line " + std::to_string(line + 1) + ": allele \"ol\" of \"S\" is held as \"OL\""));
    EXPECT_EQ(RoundTripDifference(project), "");
}

TEST(ProjectFileNames, AnOlderSystemHoldingOneAlleleInTwoLetterCasesIsToldAndEachIsFoundAsWritten) {
    // "X" and "x" stand side by side, as an older program let them: the file opens with both, the user is
    // told, and a member typed "x" keeps "x" rather than the first of the two a case-blind lookup finds.
    const std::string text = DviFileWithAlleles({"X", "x", "Y"}) + DviSection({{"Anna", "x", "Y"}, {"Bert", "X", "x"}}, {});
    ProjectData project;
    V told;
    ASSERT_EQ(Open(text, project, told), 1);
    EXPECT_EQ(AlleleNames(project), (V{"X", "Y", "x"}));
    const ReferenceFamily& family = *project.reference_families.GetAt(1);
    EXPECT_EQ(MemberText(project, *family.persons.GetAt(1)), "Anna: x/Y");
    EXPECT_EQ(MemberText(project, *family.persons.GetAt(2)), "Bert: X/x");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(Holds(told[0], "p.gnr, line 30: allele \"x\" of \"S\" is kept as written: \"X\" is another allele"))
        << told[0];
    EXPECT_EQ(RoundTripDifference(project), "");
}

TEST(ProjectFileNames, LookAlikeNamesInAnOlderSystemAreToldAndKept) {
    // "-1.0" is the allele -1, and "OL " with its blank is OL: beside the other spelling both are kept.
    const std::string text = DviFileWithAlleles({"-1", "-1.0", "OL ", "OL", "9 "}) + DviSection({{"Anna", "OL ", "9"}}, {});
    ProjectData project;
    V told;
    ASSERT_EQ(Open(text, project, told), 1);
    EXPECT_EQ(AlleleNames(project), (V{"-1", "-1.0", "9", "OL", "OL "}));
    EXPECT_EQ(MemberText(project, *project.reference_families.GetAt(1)->persons.GetAt(1)), "Anna: OL /9");
    ASSERT_EQ(told.size(), 1u);
    for (const char* change : {"line 30: allele \"-1.0\" of \"S\" is kept as written: \"-1\"",
                               "line 34: allele \"OL\" of \"S\" is kept as written: \"OL \"",
                               "line 36: allele \"9 \" of \"S\" is held as \"9\""})
        EXPECT_TRUE(Holds(told[0], change)) << change << "\n" << told[0];
    EXPECT_EQ(RoundTripDifference(project), "");
}

TEST(ProjectFileNames, FamilyMembersNamedAlikeAreHeldApartAndTheirRelationsKept) {
    // "ANNA" would be "Anna" to every lookup that ignores letter case: it is renamed, and the relation
    // that names it exactly still reaches it.
    const std::string text =
        DviFileWithAlleles({"16"}) +
        DviSection({{"Anna", "", ""}, {"ANNA", "", ""}, {"Bert", "", ""}, {"ANNA 2", "", ""}, {"Bert ", "", ""}},
                   {{"ANNA", "Bert"}, {"anna 2", "Anna"}, {"Bert ", "Anna"}});
    ProjectData project;
    V told;
    ASSERT_EQ(Open(text, project, told), 1);
    const ReferenceFamily& family = *project.reference_families.GetAt(1);
    V names;
    for (const PersonRecord& p : family.persons) names.push_back(p.name);
    // Blanks around a name are no part of it either, as where names are typed.
    EXPECT_EQ(names, (V{"Anna", "ANNA 3", "Bert", "ANNA 2", "Bert 2"}));
    const PedigreeRecord& reference = *family.pedigrees.GetAt(1);
    ASSERT_EQ(reference.relations.GetCount(), 3);
    EXPECT_EQ(reference.relations.GetAt(3)->parent, 5);
    EXPECT_EQ(reference.relations.GetAt(1)->parent, 2);
    EXPECT_EQ(reference.relations.GetAt(1)->child, 3);
    EXPECT_EQ(reference.relations.GetAt(2)->parent, 4);
    EXPECT_EQ(reference.relations.GetAt(2)->child, 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(Holds(told[0], "p.gnr, line " + std::to_string(LineOf(text, "Name= ANNA")) +
                                   ": member \"ANNA\" of family \"F\" is held as \"ANNA 3\""))
        << told[0];
    EXPECT_EQ(RoundTripDifference(project), "");
}

TEST(ProjectFileNames, ARelationNamingTwoMembersIsRefusedAtItsLine) {
    // An older file holding "Father" twice (in any letter case): which of them a relation means cannot be
    // read, so the file is refused where the name stands rather than one of them being taken silently.
    // A name only one member bears exactly is read, whatever the others are called.
    struct Case {
        std::vector<std::string> parent_names;  // as the file spells the two fathers
        std::string relation_parent;
        bool refused;
    };
    for (const Case& c : {Case{{"Father", "Father"}, "Father", true}, Case{{"Father", "FATHER"}, "father", true},
                          Case{{"Father", "FATHER"}, "FATHER", false}}) {
        const std::string text =
            DviFileWithAlleles({"16"}) +
            DviSection({{c.parent_names[0], "", ""}, {"Child", "", ""}, {c.parent_names[1], "", ""}},
                       {{c.relation_parent, "Child"}});
        ProjectData project;
        V told;
        const int code = Open(text, project, told);
        if (!c.refused) {
            ASSERT_EQ(code, 1) << c.relation_parent;
            const ReferenceFamily& family = *project.reference_families.GetAt(1);
            EXPECT_EQ(family.persons.GetAt(3)->name, "FATHER 2");
            EXPECT_EQ(family.pedigrees.GetAt(1)->relations.GetAt(1)->parent, 3);
            EXPECT_EQ(RoundTripDifference(project), "");
            continue;
        }
        EXPECT_NE(code, 1) << c.relation_parent;
        EXPECT_EQ(project.reference_families.GetCount(), 0);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(Holds(told[0], "Malformed project file p.gnr, line " +
                                       std::to_string(LineOf(text, "Parent= " + c.relation_parent)) + ": \"" +
                                       c.relation_parent + "\" names 2 members of family \"F\""))
            << told[0];
    }
}

TEST(ProjectFileNames, AVeryLongNameIsQuotedShort) {
    const std::string long_name = "16" + std::string(200000, 'a');
    ProjectData project;
    V told;
    ASSERT_EQ(Open(DviFileWithAlleles({long_name}) + DviSection({}, {}), project, told), 1);
    EXPECT_EQ(AlleleNames(project), V{"16"});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_LT(told[0].size(), 500u);
    EXPECT_TRUE(Holds(told[0], "p.gnr, line 28: allele \"16" + std::string(38, 'a') + "...\" of \"S\" is held as \"16\""))
        << told[0].substr(0, 300);
}

TEST(ProjectFileNames, ADuplicateInAnotherDatabaseIsRenamedAndToldWithItsLine) {
    project_file::Content content;
    project_file::Database db;
    db.name = "db";
    project_file::System s;
    s.name = "S";
    s.alleles = {{"16", 0.5}, {"17", 0.5}};
    db.systems.push_back(s);
    content.databases = {db, db};
    content.databases[1].name = "other";
    content.databases[1].systems[0].alleles[1].name = "16";  // written twice, as no project holds it
    const std::string text = project_file::RenderProjectFile(content);
    ProjectData project;
    V told;
    ASSERT_EQ(Open(text, project, told), 1);
    V names;
    for (const AlleleRecord& a : project.databases.GetAt(2)->systems.GetAt(1)->alleles) names.push_back(a.name);
    EXPECT_EQ(names, (V{"16", "16 x"}));
    // Both are written marked as kept: the reader takes each as written.
    const int line = LineOf(text, "\x1b" "e16\t0.5", LineOf(text, "[Databases]")) + 1;
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "Duplicate allele names detected (p.gnr, line " + std::to_string(line) + ")");
    EXPECT_TRUE(Holds(told[1], "p.gnr, line " + std::to_string(line) + ": allele \"16\" of \"S\" is held as \"16 x\""))
        << told[1];
    EXPECT_EQ(RoundTripDifference(project), "");
}

TEST(ProjectFileNames, ASystemWithoutAllelesMissesNoUserMatrix) {
    // Another database's system with a user matrix model and no allele: no matrix is missing, so nothing
    // is told, and its saved file tells nothing either (a matrix of no rows is not written).
    project_file::Content content;
    project_file::Database db;
    db.name = "db";
    project_file::System s;
    s.name = "S";
    s.alleles = {{"16", 1.0}};
    db.systems.push_back(s);
    content.databases = {db, db};
    content.databases[1].name = "other";
    content.databases[1].systems[0].alleles.clear();
    content.databases[1].systems[0].male_model = 6;
    ProjectData project;
    V told;
    ASSERT_EQ(Open(project_file::RenderProjectFile(content), project, told), 1);
    EXPECT_EQ(told, V{});
    EXPECT_EQ(RoundTripDifference(project), "");
}

TEST(ProjectFileNames, SystemsNamedAlikeAreHeldApartAndTheirTypingsKept) {
    // An older database holding "vWA" and "VWA": a member typed at "VWA" went to vWA, the first a lookup
    // ignoring letter case finds. The second system is renamed, and the typing still reaches it.
    std::string text = DviFileWithAlleles({"16", "17"});
    text.replace(text.find("#TRUE#\n\"db\"\n") - 2, 1, "2");  // two systems
    text += "\"VWA\"\n0\n0\n0\n0\n2\n0.1\n0.1\n0.0\n0.0\n#FALSE#\n0\n"
            "2\t(DatabaseSize = 2500 , Dropout probability = 0 , Minor allele frequency = 0 )\n\"16\"\n1\n\"18\"\n1\n";
    text.replace(text.find("\"S\""), 3, "\"vWA\"");
    text += DviSection({{"Anna", "", ""}}, {});
    text.replace(text.find("nSystems= 0"), 11, "nSystems= 2\nSystemName= vWA\nAllele1= 16\nAllele2= 17\n"
                                               "SystemName= VWA\nAllele1= 18\nAllele2= 16");
    ProjectData project;
    V told;
    ASSERT_EQ(Open(text, project, told), 1) << (told.empty() ? "" : told.back());
    const ItemList<AlleleSystem>& systems = *project.GetActiveSystems();
    ASSERT_EQ(systems.GetCount(), 2);
    EXPECT_EQ(systems.GetAt(2)->name, "VWA 2");
    const PersonRecord& anna = *project.reference_families.GetAt(1)->persons.GetAt(1);
    ASSERT_EQ(anna.dna.GetCount(), 2);
    EXPECT_EQ(anna.dna.GetAt(2)->system, 2);
    EXPECT_EQ(systems.GetAt(2)->alleles.GetAt(anna.dna.GetAt(2)->allele1)->name, "18");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(Holds(told[0], "p.gnr, line " + std::to_string(LineOf(text, "\"VWA\"")) +
                                   ": allele system \"VWA\" of database \"db\" is held as \"VWA 2\""))
        << told[0];
    EXPECT_EQ(RoundTripDifference(project), "");
}

TEST(ProjectFileNames, ARelationNamingNoMemberIsRefusedAtItsLine) {
    // The name was read with its line, so the refusal named the line after it.
    for (const bool child : {false, true}) {
        const std::string text = DviFileWithAlleles({"16"}) +
                                 DviSection({{"Anna", "", ""}, {"Bert", "", ""}},
                                            {child ? std::pair<std::string, std::string>{"Anna", "Carl"}
                                                   : std::pair<std::string, std::string>{"Carl", "Bert"}});
        ProjectData project;
        V told;
        EXPECT_NE(Open(text, project, told), 1);
        ASSERT_EQ(told.size(), 1u);
        const int line = LineOf(text, child ? "Child= Carl" : "Parent= Carl");
        EXPECT_TRUE(Holds(told[0], "p.gnr, line " + std::to_string(line) + ":")) << told[0];
        EXPECT_TRUE(Holds(told[0], "a person of family \"F\" or Missing person, found \"Carl\"")) << told[0];
    }
}

TEST(ProjectFileNames, TheFuzzTargetsFactsTakeAMemberHeldApartAsNamedByTheFile) {
    // The facts the fuzz target checks a reading against: "ANNA" read as "ANNA 3" is that name held
    // apart, not a misreading; any other name is.
    const std::string text = DviFileWithAlleles({"16"}) +
                             DviSection({{"Anna", "", ""}, {"ANNA", "", ""}, {"ANNA 2", "", ""}, {"Bert", "", ""},
                                         {"bert ", "", ""}},
                                        {});
    project_file::ReaderDialogs quiet;
    quiet.tell = [](const std::string&) {};
    project_file::Content content;
    ASSERT_EQ(project_file::ParseProjectFile(text, quiet, content).code, 1);
    V names;
    for (const project_file::Person& p : content.families[0].persons) names.push_back(p.name);
    ASSERT_EQ(names, (V{"Anna", "ANNA 3", "ANNA 2", "Bert", "bert 2"}));
    EXPECT_EQ(project_file_facts::Disagreement(text, content), "");
    for (const char* misread : {"ANNA 03", "ANNA x", "bert 2 "}) {
        project_file::Content wrong = content;
        wrong.families[0].persons[misread[0] == 'b' ? 4 : 1].name = misread;
        EXPECT_NE(project_file_facts::Disagreement(text, wrong), "") << misread;
    }
}

// A family saved with "Renée" written both ways (é, and e with U+0301): one name to the program, but
// the file opens as it is, without a word, each member keeping its bytes and its relations; the
// family's list shows the two apart, and saving writes each name as the file had it.
TEST(ProjectFileNames, MembersWrittenInTwoNormalFormsOpenAsTheyAreAndShowApart) {
    const std::string composed = "Ren\xC3\xA9" "e";
    const std::string decomposed = "Rene\xCC\x81" "e";
    const std::string text = DviFileWithAlleles({"16"}) +
                             DviSection({{composed, "", ""}, {decomposed, "", ""}, {"Bert", "", ""}, {"Carl", "", ""}},
                                        {{composed, "Bert"}, {decomposed, "Carl"}});
    ProjectData project;
    V told;
    ASSERT_EQ(Open(text, project, told), 1);
    EXPECT_TRUE(told.empty()) << told.front();
    ReferenceFamily& family = *project.reference_families.GetAt(1);
    EXPECT_EQ(NamesOf(family.persons), (V{composed, decomposed, "Bert", "Carl"}));
    EXPECT_EQ(ShownNames(family.persons), (V{composed, "Rene\\u0301e", "Bert", "Carl"}));
    const PedigreeRecord& reference = *family.pedigrees.GetAt(1);
    ASSERT_EQ(reference.relations.GetCount(), 2);
    EXPECT_EQ(reference.relations.GetAt(1)->parent, 1);
    EXPECT_EQ(reference.relations.GetAt(2)->parent, 2);

    const std::string saved = project_file::RenderProjectFile(project_file::ContentFromProject(project));
    for (const std::string& line : {"Name= " + composed, "Name= " + decomposed, "Parent= " + composed,
                                    "Parent= " + decomposed})
        EXPECT_NE(LineOf(saved, line), 0) << line;
    EXPECT_EQ(RoundTripDifference(project), "");

    // The edits hold the two as they are; a third spelling of the name is refused as an equal one.
    FamilyEdit edit(family);
    edit.RenameMember(3, "Bertil");
    EXPECT_EQ(edit.Apply(), "");
    FamilyEdit another(family);
    another.RenameMember(4, "REN\xC3\x89" "E");
    EXPECT_EQ(another.Apply(), "Members of a reference family must differ in more than letter case: \"REN\xC3\x89" "E\" and \"" +
                                   composed + "\" in family \"F\"");
    EXPECT_EQ(NamesOf(family.persons), (V{composed, decomposed, "Bertil", "Carl"}));
}
