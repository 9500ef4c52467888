#include "io/imports/import_sex_change.h"

#include <gtest/gtest.h>

#include "core/project/case_edits.h"
#include "io/imports/dna_import.h"
#include "io/imports/import_notes.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "project_snapshot.h"

using namespace import_test;

namespace {

// Mother (female, D8S1179 12/13), Child and Man; Mother is the child's known mother, and the
// pedigree Paternity makes Man the father.
std::unique_ptr<ProjectData> PaternityCase() {
    auto project = StandardProject();
    EXPECT_EQ(AddCasePerson(*project, "Mother", 0, -1, false), 0);
    EXPECT_EQ(AddCasePerson(*project, "Child", 1, -1, false), 0);
    EXPECT_EQ(AddCasePerson(*project, "Man", 1, -1, false), 0);
    EXPECT_EQ(AddKnownRelation(*project, 1, 2), 0);
    EXPECT_EQ(AddCasePedigree(*project, "Paternity", 0, 0), 0);
    EXPECT_EQ(AddPedigreeRelation(*project, 1, 2, 1, false), 0);
    EXPECT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
    EXPECT_EQ(SetCaseGenotype(*project, 1, 3, 1, 2), 0);
    return project;
}

// A sample named like a case person whose amelogenin line gives the other sex: the user is asked,
// told what the new sex would remove, and No leaves the person (typings too) as she was.
}  // namespace

TEST(ImportSexChange, GenemapperAsksAndNoLeavesThePersonAsSheWas) {
    auto project = PaternityCase();
    ASSERT_EQ(project->pedigrees.GetCount(), 2);
    const std::string before = WholeProjectSnapshot(*project);
    TempFile file("Sample\tMarker\tAllele 1\tAllele 2\nMother\tvWA\t17\t18\nMother\tAMEL\tX\tY\n"
                  "Mother\tD8S1179\t14\t99\n",
                  "run.txt");
    ScriptedQuestions q;
    q.Answer("Is the file exported from Genemapper?", true).Pick({1});
    q.Answer("Person already exists, append new data?\nThe sample \"Mother\" (file run.txt, line 2) is Mother.", true);
    q.Answer("The file gives Mother the sex male (file run.txt, line 3); the project holds Mother as female.\n"
             "The change makes these relations inconsistent; they will be removed:\n"
             "Pedigree Paternity (deleted)\n\n"
             "Do you want to make the change?",
             false);
    EXPECT_EQ(ImportDnaFile(file.path(), q, 1, *project), 1);
    q.ExpectDone();
    EXPECT_TRUE(q.asked_alleles.empty());  // nothing of hers was read: no new-allele question for 99
    EXPECT_EQ(WholeProjectSnapshot(*project), before);
    EXPECT_EQ(q.told, std::vector<std::string>{std::string(kImportNotesLead) +
                                               "\n\"Mother\" was not imported: the file gives the sex male, and Mother "
                                               "stays female (file run.txt, line 3)"});
}

