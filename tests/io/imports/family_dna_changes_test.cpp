// A DNA table into a reference family changes the family in one edit after its rows: the sexes the
// file gives its members and the new members. An edit the family cannot take as a whole is made
// change by change, so that only the change it refuses is left out and told.

#include <gtest/gtest.h>

#include "core/project/family_edit.h"
#include "io/imports/dna_import.h"
#include "import_temp_file.h"
#include "import_test_support.h"

using namespace import_test;
using V = std::vector<std::string>;

namespace {

// The family "Fam": Dad (male), Mum and Aunt (female); its template "Parents" makes Dad and Mum the
// missing person's parents, so Dad cannot become female (two mothers); Aunt stands in no relation.
std::unique_ptr<ProjectData> FamilyWithAFather() {
    auto project = StandardProject();
    project->reference_families.Append(std::make_unique<ReferenceFamily>("Fam"));
    FamilyEdit edit(*project->reference_families.GetAt(1));
    edit.AddMember(std::make_unique<PersonRecord>("Dad", 1, false, 1, 0, -1));
    edit.AddMember(std::make_unique<PersonRecord>("Mum", 0, false, 1, 0, -1));
    edit.AddMember(std::make_unique<PersonRecord>("Aunt", 0, false, 1, 0, -1));
    const int parents = edit.AddPedigree("Parents");
    edit.AddRelation(parents, 1, kFamilyMissingPerson, false);
    edit.AddRelation(parents, 2, kFamilyMissingPerson, false);
    EXPECT_EQ(edit.Apply(), "");
    return project;
}

// Yes to every question (append the data of a sample named like a member, take the file's sex); what
// is told is kept.
class YesQuestions : public PermissiveQuestions {
public:
    bool AskYesNo(const std::string&) override { return true; }
    void Tell(const std::string& text) override { told.push_back(text); }
    V told;
};

V Members(const ProjectData& project) { return DescribeList(project, project.reference_families.GetAt(1)->persons); }

}  // namespace

TEST(FamilyDnaChanges, ASexTheFamilyCannotTakeIsToldAndTheOtherChangesAreMade) {
    auto project = FamilyWithAFather();
    TempFile file("Sample\tMarker\tAllele 1\tAllele 2\n"
                  "Dad\tAMEL\tX\tX\n"       // the father made female: refused
                  "Dad\tvWA\t17\t18\n"
                  "Aunt\tAMEL\tX\tY\n"      // a sex no template minds
                  "Cousin\tAMEL\tX\tY\n"    // a new member
                  "Cousin\tvWA\t15\t17\n",
                  "run.txt");
    YesQuestions q;
    ImportDnaFile(file.path(), q, 8, *project);
    EXPECT_EQ(Members(*project), (V{"Dad M: vWA 17/18", "Mum F:", "Aunt M:", "Cousin M: vWA 15/17"}));
    ASSERT_FALSE(q.told.empty());
    EXPECT_NE(q.told.front().find("The gender of \"Dad\" is kept: "), std::string::npos) << q.told.front();
}

TEST(FamilyDnaChanges, ManyNewMembersAndSexesAreMadeInOneEdit) {
    auto project = FamilyWithAFather();
    std::string table = "Sample id\tAMEL 1\tAMEL 2\tvWA 1\tvWA 2\t\n";
    V expected{"Dad M:", "Mum F:", "Aunt F:"};
    for (int k = 1; k <= 300; ++k) {
        table += "Sib " + std::to_string(k) + (k % 2 ? "\tX\tY" : "\tX\tX") + "\t15\t17\t\n";
        expected.push_back("Sib " + std::to_string(k) + (k % 2 ? " M:" : " F:") + " vWA 15/17");
    }
    // A sample written like a member in another letter case is a new member, given a free name.
    table += "DAD\tX\tY\t14\t14\t\n";
    expected.push_back("DAD 2 M: vWA 14/14");
    TempFile file(table, "run.txt");
    YesQuestions q;
    ImportDnaFile(file.path(), q, 8, *project);
    EXPECT_EQ(Members(*project), expected);
    // The template still makes Dad and Mum the parents, after the members the edit appended.
    const PedigreeRecord& parents = *project->reference_families.GetAt(1)->pedigrees.GetAt(2);
    ASSERT_EQ(parents.relations.GetCount(), 2);
    EXPECT_EQ(parents.relations.GetAt(1)->parent, 1);
    EXPECT_EQ(parents.relations.GetAt(2)->parent, 2);
    EXPECT_EQ(parents.relations.GetAt(2)->child, kFamilyMissingPerson);
}
