// A family edited in the wizard's editors comes back from its project file with every member,
// template and link where it was: the file names members by name (found ignoring letter case), so
// the names the editors give must stay unique ignoring case.

#include <gtest/gtest.h>

#include <sstream>

#include "dvi/template_edits.h"
#include "io/project_file/project_file_parser.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer.h"
#include "ui/headless/headless_host.h"
#include "wizard_test_support.h"

namespace {

using wizard_test::Relations;

TEST(FamilyRoundTrip, PresetMembersWithFreeNamesKeepTheirLinksThroughSaveAndLoad) {
  ui::headless::HeadlessHost host;
  auto project = wizard_test::TenAlleleProject();
  ReferenceFamily& family = wizard_test::AddFamily(*project, "F1", {"father", "Sister"});
  family.persons.GetAt(1)->sex = 1;
  family.persons.GetAt(2)->dna.Append(std::make_unique<DnaObservation>(1, 1, 2));
  family.pedigrees.Append(std::make_unique<PedigreeRecord>("T1"));
  family.pedigrees.Append(std::make_unique<PedigreeRecord>("T2"));
  ASSERT_EQ(ApplyRelationshipPreset(family.persons, family.pedigrees, 2, 3), "Full siblings");
  // The sister a child of the missing person: a link the reference pedigree, which gathers T1's
  // parents of the missing person too, can take.
  ASSERT_EQ(AddTemplateRelation(family.persons, family.pedigrees, 3, kMissingPerson, 2, false),
            TemplateAddResult::kAdded);
  ASSERT_EQ(family.persons.GetAt(3)->name, "Father 2");  // "father" is taken, ignoring case
  project->unidentified_persons.Append(wizard_test::Typed("V1", 0, 1, 1));
  project->SetMode(2);

  std::istringstream in(ProjectFileText(*project));
  ProjectData loaded;
  bool dvi = false;
  ASSERT_EQ(ReadProjectFile(in, dvi, loaded), 1);
  ASSERT_EQ(loaded.reference_families.GetCount(), 1);
  const ReferenceFamily& back = *loaded.reference_families.GetAt(1);
  ASSERT_EQ(back.persons.GetCount(), family.persons.GetCount());
  for (int p = 1; p <= family.persons.GetCount(); ++p) EXPECT_EQ(back.persons.GetAt(p)->name, family.persons.GetAt(p)->name);
  ASSERT_EQ(back.pedigrees.GetCount(), 3);
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(Relations(*back.pedigrees.GetAt(p)), Relations(*family.pedigrees.GetAt(p)));
  }
  EXPECT_EQ(Relations(*back.pedigrees.GetAt(3)), (std::vector<std::vector<int>>{{-1, 2, 0}}));
}

}  // namespace

namespace {

// A DVI project file whose family has one relation line replaced by `parent` / `key` / `child`.
std::string FileWithRelation(const std::string& parent, const std::string& key, const std::string& child) {
  auto project = wizard_test::TenAlleleProject();
  ReferenceFamily& family = wizard_test::AddFamily(*project, "F1", {"Father", "Brother"});
  family.persons.GetAt(1)->sex = 1;
  auto tested = std::make_unique<PedigreeRecord>("T1");
  tested->relations.Append(std::make_unique<RelationRecord>(RelationRecord{1, -1, 0}));
  family.pedigrees.Append(std::move(tested));
  project->SetMode(2);
  std::string text = ProjectFileText(*project);
  const std::string line = "Parent= Father\nChild= Missing person\n";
  const auto last = text.rfind(line);
  EXPECT_NE(last, std::string::npos);
  if (last != std::string::npos) text.replace(last, line.size(), "Parent= " + parent + "\n" + key + " " + child + "\n");
  return text;
}

}  // namespace

TEST(FamilyRoundTrip, ARelationOfAPersonToItselfIsRefusedWithItsLine) {
  struct Case {
    const char* what;
    std::string parent, key, child;
  };
  const Case cases[] = {
      {"direct reference of itself", "Brother", "DirectRef=", "Brother"},
      {"own parent", "Father", "Child=", "Father"},
      {"missing person's own parent", "Missing person", "Child=", "Missing person"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = FileWithRelation(c.parent, c.key, c.child);
    project_file::ReaderDialogs dialogs;
    project_file::Content content;
    const std::string told = project_file::ParseProjectFile(text, dialogs, content).message;
    ui::headless::HeadlessHost host;
    host.script().message(told);
    std::istringstream in(text);
    ProjectData loaded;
    bool dvi = false;
    EXPECT_EQ(ReadProjectFile(in, dvi, loaded), -1);
    EXPECT_EQ(loaded.reference_families.GetCount(), 0);
    EXPECT_NE(told.find("Malformed project file, line "), std::string::npos) << told;
    EXPECT_NE(told.find("two different persons"), std::string::npos) << told;
    host.Finish();
  }
  // The unedited file reads.
  std::istringstream in(FileWithRelation("Father", "Child=", "Missing person"));
  ProjectData loaded;
  bool dvi = false;
  EXPECT_EQ(ReadProjectFile(in, dvi, loaded), 1);
}
