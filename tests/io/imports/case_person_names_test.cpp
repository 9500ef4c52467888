// The persons a DNA import finds in the case: a sample name is a case person's by the Persons
// window's rule (blanks around it dropped, letter case ignored), on every route (DNA table,
// Genemapper, CODIS), with the append question naming the person; a sex the file gives a case
// person is asked about on every route, and No leaves the person and the pedigrees as they were.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/project/case_edits.h"
#include "io/imports/dna_import.h"
#include "io/imports/import_notes.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "project_snapshot.h"

using namespace import_test;
using V = std::vector<std::string>;

namespace {

// Mother (female, D3S1358 14/15), Child, Alleged father (male) and Dora (female, untyped); Mother is
// the child's known mother, the pedigree "Paternity" makes the alleged father the father, and
// "Unrelated" holds the known relation only.
std::unique_ptr<ProjectData> PaternityCase() {
    auto project = StandardProject();
    EXPECT_EQ(AddCasePerson(*project, "Mother", 0, -1, false), 0);
    EXPECT_EQ(AddCasePerson(*project, "Child", 1, -1, false), 0);
    EXPECT_EQ(AddCasePerson(*project, "Alleged father", 1, -1, false), 0);
    EXPECT_EQ(AddCasePerson(*project, "Dora", 0, -1, false), 0);
    EXPECT_EQ(AddKnownRelation(*project, 1, 2), 0);
    EXPECT_EQ(AddCasePedigree(*project, "Paternity", 0, 0), 0);
    EXPECT_EQ(AddPedigreeRelation(*project, 1, 2, 1, false), 0);  // engine positions: Alleged father -> Child
    EXPECT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
    EXPECT_EQ(SetCaseGenotype(*project, 1, 1, 1, 2), 0);
    project->modified = false;
    return project;
}

enum class Route { kTable, kGenemapper, kCodis };

struct Sample {
    std::string name;
    bool male = false;
    std::string vwa1, vwa2;
};

// The file of a route holding the samples (each typed at vWA, with its amelogenin), the format
// question answered, and the line at which each sample's name and amelogenin stand.
struct RouteFile {
    std::string text;
    std::vector<int> name_lines;
    std::vector<int> sex_lines;
};

RouteFile Write(Route route, const std::vector<Sample>& samples) {
    RouteFile file;
    int line = 1;
    switch (route) {
        case Route::kTable:
            file.text = "Sample id\tAMEL 1\tAMEL 2\tvWA 1\tvWA 2\t\n";
            for (const Sample& s : samples) {
                file.text += s.name + "\tX\t" + (s.male ? "Y" : "X") + "\t" + s.vwa1 + "\t" + s.vwa2 + "\t\n";
                file.name_lines.push_back(++line);
                file.sex_lines.push_back(line);
            }
            break;
        case Route::kGenemapper:
            file.text = "Sample\tMarker\tAllele 1\tAllele 2\n";
            for (const Sample& s : samples) {
                file.text += s.name + "\tvWA\t" + s.vwa1 + "\t" + s.vwa2 + "\n";
                file.name_lines.push_back(++line);
                file.text += s.name + "\tAMEL\tX\t" + (s.male ? "Y" : "X") + "\n";
                file.sex_lines.push_back(++line);
            }
            break;
        case Route::kCodis:
            file.text = "<?xml version=\"1.0\"?>\n<CODISIMPORTFILE>\n";
            line = 2;
            for (const Sample& s : samples) {
                file.text += "<SPECIMEN>\n<SPECIMENID>" + s.name + "</SPECIMENID>\n";
                line += 2;
                file.name_lines.push_back(line);
                file.text += "<LOCUS>\n<LOCUSNAME>vWA</LOCUSNAME>\n<ALLELEVALUE>" + s.vwa1 + "</ALLELEVALUE>\n" +
                             "<ALLELEVALUE>" + s.vwa2 + "</ALLELEVALUE>\n</LOCUS>\n";
                file.text += "<LOCUS>\n<LOCUSNAME>AMEL</LOCUSNAME>\n<ALLELEVALUE>X</ALLELEVALUE>\n<ALLELEVALUE>" +
                             std::string(s.male ? "Y" : "X") + "</ALLELEVALUE>\n</LOCUS>\n</SPECIMEN>\n";
                line += 9;  // the second amelogenin value
                file.sex_lines.push_back(line);
                line += 2;  // the closing lines of the locus and the specimen
            }
            file.text += "</CODISIMPORTFILE>\n";
            break;
    }
    return file;
}

const char* RouteName(Route route) {
    return route == Route::kTable ? "DNA table" : route == Route::kGenemapper ? "Genemapper" : "CODIS";
}

// The format question of the route, and the pick of every sample for Genemapper.
void AnswerFormat(Route route, ScriptedQuestions& q, std::size_t samples) {
    if (route == Route::kCodis) q.Answer("Is the file in CODIS xml format?", true);
    if (route == Route::kGenemapper) {
        std::vector<int> all;
        for (std::size_t i = 1; i <= samples; ++i) all.push_back(static_cast<int>(i));
        q.Answer("Is the file exported from Genemapper?", true).Pick(all);
    }
}

std::string Append(const std::string& read, int line, const std::string& held) {
    return "Person already exists, append new data?\nThe sample \"" + read + "\" (file run.txt, line " +
           std::to_string(line) + ") is " + held + ".";
}

const Route kRoutes[] = {Route::kTable, Route::kGenemapper, Route::kCodis};

}  // namespace

// " mother " and "DORA" are the case's Mother and Dora on every route: the user is asked before new
// data are appended, the question naming the person; the typings go to them, no person is added,
// and the pedigrees keep their relations. Cancel leaves a sample out and lists it after the import.
TEST(CasePersonNames, BlanksAndLetterCaseNameTheHeldPersonOnEveryRoute) {
    for (const Route route : kRoutes) {
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(std::string(RouteName(route)) + (ok ? " OK" : " Cancel"));
            auto project = PaternityCase();
            const std::string before = WholeProjectSnapshot(*project);
            const std::string relations = RelationsByName(*project);
            const RouteFile file = Write(route, {{" mother ", false, "17", "18"}, {"DORA", false, "16", "16"}});
            TempFile temp(file.text, "run.txt");
            ScriptedQuestions q;
            AnswerFormat(route, q, 2);
            q.Answer(Append(" mother ", file.name_lines[0], "Mother"), ok);
            q.Answer(Append("DORA", file.name_lines[1], "Dora"), ok);
            ImportDnaFile(temp.path(), q, 1, *project);
            q.ExpectDone();
            EXPECT_EQ(RelationsByName(*project), relations);
            if (!ok) {
                EXPECT_EQ(WholeProjectSnapshot(*project), before);
                EXPECT_EQ(q.told, V{std::string(kImportNotesLead) +
                                    "\n\" mother \" was not imported: no new data were appended to Mother (file run.txt, "
                                    "line " + std::to_string(file.name_lines[0]) + ")" +
                                    "\n\"DORA\" was not imported: no new data were appended to Dora (file run.txt, line " +
                                    std::to_string(file.name_lines[1]) + ")"});
                continue;
            }
            EXPECT_TRUE(q.told.empty()) << q.told.front();
            EXPECT_EQ(DescribeList(*project, project->persons),
                      (V{"Mother F: D3S1358 14/15, vWA 17/18", "Child M:", "Alleged father M:", "Dora F: vWA 16/16"}));
        }
    }
}

// A name new to the case enters without the blanks around it, and two spellings of one new name in
// one file are one person.
TEST(CasePersonNames, ANewNameLosesItsBlanksAndItsSpellingsAreOnePerson) {
    for (const Route route : kRoutes) {
        SCOPED_TRACE(RouteName(route));
        auto project = PaternityCase();
        const RouteFile file = Write(route, {{" Newbie  ", true, "17", "18"}, {"NEWBIE", true, "17", "18"}});
        TempFile temp(file.text, "run.txt");
        ScriptedQuestions q;
        AnswerFormat(route, q, 2);
        ImportDnaFile(temp.path(), q, 1, *project);
        q.ExpectDone();
        ASSERT_EQ(project->persons.GetCount(), 5);
        EXPECT_EQ(Describe(*project, *project->persons.GetAt(5)), "Newbie M: vWA 17/18");
    }
}

// AMEL X/Y for Mother and X/X for the alleged father: on every route the user is asked, the question
// naming the pedigree or relation the change would remove; No leaves the sex, the typings and the pedigrees as
// they were, and what was not imported is listed after the import.
TEST(CasePersonNames, ASexTheFileGivesACasePersonIsAskedForAndNoChangesNothing) {
    // A male mother beside the alleged father gives the child two fathers: the engine drops the
    // pedigree; a female alleged father loses his link to the child.
    const std::string lead = "The change makes these relations inconsistent; they will be removed:\n";
    const std::string ask = "\n\nDo you want to make the change?";
    for (const Route route : kRoutes) {
        SCOPED_TRACE(RouteName(route));
        auto project = PaternityCase();
        const std::string before = WholeProjectSnapshot(*project);
        const RouteFile file = Write(route, {{"Mother", true, "17", "18"}, {"Alleged father", false, "16", "17"}});
        TempFile temp(file.text, "run.txt");
        const std::string at_mother = " (file run.txt, line " + std::to_string(file.sex_lines[0]) + ")";
        const std::string at_father = " (file run.txt, line " + std::to_string(file.sex_lines[1]) + ")";
        ScriptedQuestions q;
        AnswerFormat(route, q, 2);
        q.Answer(Append("Mother", file.name_lines[0], "Mother"), true)
            .Answer("The file gives Mother the sex male" + at_mother + "; the project holds Mother as female.\n" + lead +
                        "Pedigree Paternity (deleted)" + ask,
                    false);
        q.Answer(Append("Alleged father", file.name_lines[1], "Alleged father"), true)
            .Answer("The file gives Alleged father the sex female" + at_father +
                        "; the project holds Alleged father as male.\n" + lead +
                        "Pedigree Paternity: Alleged father -> Child" + ask,
                    false);
        ImportDnaFile(temp.path(), q, 1, *project);
        q.ExpectDone();
        EXPECT_TRUE(q.asked_alleles.empty());
        EXPECT_EQ(WholeProjectSnapshot(*project), before);
        EXPECT_EQ(q.told, V{std::string(kImportNotesLead) +
                            "\n\"Mother\" was not imported: the file gives the sex male, and Mother stays female" +
                            at_mother +
                            "\n\"Alleged father\" was not imported: the file gives the sex female, and Alleged father "
                            "stays male" +
                            at_father});
    }
}

// Yes gives the person the file's sex (the case window then removes what the new sex contradicts).
TEST(CasePersonNames, YesToTheSexQuestionGivesTheFilesSex) {
    for (const Route route : kRoutes) {
        SCOPED_TRACE(RouteName(route));
        auto project = PaternityCase();
        const RouteFile file = Write(route, {{"dora", true, "17", "18"}});
        TempFile temp(file.text, "run.txt");
        ScriptedQuestions q;
        AnswerFormat(route, q, 1);
        q.Answer(Append("dora", file.name_lines[0], "Dora"), true)
            .Answer("The file gives Dora the sex male (file run.txt, line " + std::to_string(file.sex_lines[0]) +
                        "); the project holds Dora as female. Change Dora to male?",
                    true);
        ImportDnaFile(temp.path(), q, 1, *project);
        q.ExpectDone();
        EXPECT_EQ(Describe(*project, *project->persons.GetAt(4)), "Dora M: vWA 17/18");
        EXPECT_EQ(project->persons.GetCount(), 4);
    }
}

// A sample whose name is blanks only names no one: on every route it is left out before any of its
// alleles is asked about (its vWA 21 is new to the database), listed after the import with its line,
// and the case is as the file without it leaves it.
TEST(CasePersonNames, ASampleNamedByBlanksOnlyIsListedAndLeftOut) {
    const char* notes[] = {"The row has no sample id; it was not imported",
                           "The sample has no name; none of its lines was imported",
                           "The specimen has no name; it was not imported"};
    for (const Route route : kRoutes) {
        SCOPED_TRACE(RouteName(route));
        const RouteFile file = Write(route, {{"   ", true, "17", "21"}, {"Newbie", true, "17", "18"}});
        TempFile temp(file.text, "run.txt");
        auto project = PaternityCase();
        ScriptedQuestions q;
        AnswerFormat(route, q, 2);
        ImportDnaFile(temp.path(), q, 1, *project);
        q.ExpectDone();
        EXPECT_TRUE(q.asked_alleles.empty());
        EXPECT_EQ(q.told, V{std::string(kImportNotesLead) + "\n" + notes[static_cast<int>(route)] + " (file run.txt, line " +
                            std::to_string(file.name_lines[0]) + ")"});

        const RouteFile clean = Write(route, {{"Newbie", true, "17", "18"}});
        TempFile clean_temp(clean.text, "run.txt");
        auto expected = PaternityCase();
        ScriptedQuestions clean_q;
        AnswerFormat(route, clean_q, 1);
        ImportDnaFile(clean_temp.path(), clean_q, 1, *expected);
        EXPECT_EQ(WholeProjectSnapshot(*project), WholeProjectSnapshot(*expected));
        EXPECT_EQ(Describe(*project, *project->persons.GetAt(5)), "Newbie M: vWA 17/18");
    }
}

// "Renée" with its accent written apart (e, U+0301) is the case's Renée, written with é, on every
// route: the question names both, told apart; and two such spellings of one new name are one person,
// named as the file first writes it.
TEST(CasePersonNames, AnAccentWrittenApartNamesTheHeldPersonOnEveryRoute) {
    const std::string composed = "Ren\xC3\xA9" "e";
    const std::string decomposed = "Rene\xCC\x81" "e";
    const std::string zoe_apart = "Zoe\xCC\x88", zoe = "Zo\xC3\xAB";
    for (const Route route : kRoutes) {
        SCOPED_TRACE(RouteName(route));
        auto project = PaternityCase();
        ASSERT_EQ(AddCasePerson(*project, composed, 0, -1, false), 0);
        const RouteFile file =
            Write(route, {{decomposed, false, "17", "18"}, {zoe_apart, false, "16", "17"}, {zoe, false, "16", "17"}});
        TempFile temp(file.text, "run.txt");
        ScriptedQuestions q;
        AnswerFormat(route, q, 3);
        q.Answer(Append("Rene\\u0301e", file.name_lines[0], composed), true);
        ImportDnaFile(temp.path(), q, 1, *project);
        q.ExpectDone();
        ASSERT_EQ(project->persons.GetCount(), 6);
        EXPECT_EQ(Describe(*project, *project->persons.GetAt(5)), composed + " F: vWA 17/18");
        EXPECT_EQ(Describe(*project, *project->persons.GetAt(6)), zoe_apart + " F: vWA 16/17");
    }
}
