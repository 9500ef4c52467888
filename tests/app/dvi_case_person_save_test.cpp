// A DVI project that gets a case person through Tools > Persons turns into a casework project
// (File > Advanced shows "2. Normal (Casework)"), whose file holds neither the unidentified persons
// nor the reference families: a later Save names both before writing, and No writes nothing.

#include <gtest/gtest.h>

#include "app/example_test_support.h"
#include "resources/case_templates.h"
#include "ui/headless/driver.h"

using namespace example_test;
using ui::headless::Driver;

namespace {

using DviProjectWithACasePerson = ExampleProjectTest;

TEST_F(DviProjectWithACasePerson, SwitchesToCaseworkAndSaveOffersToLeaveOutTheDviData) {
  ProjectData& project = Open("dvi.gnr");
  ASSERT_EQ(project.GetMode(), 2);
  const std::string before = ReadText(ExamplePath("dvi.gnr"));
  host.script().dialog("Persons", [](Driver& d) {
    d.type(res::IDC_PERSONS_NAME, "Suspect");
    d.click(res::IDC_PERSONS_MALE);
    d.click(res::IDC_PERSONS_ADD);
    d.close();
  });
  Run(res::ID_PERSONS);
  EXPECT_EQ(app.Project().GetMode(), 1);
  host.script().dialog("Advanced", [](Driver& d) {
    const int mode = d.selection(res::IDC_ADV_MODE);
    ASSERT_GE(mode, 0);
    EXPECT_EQ(d.items(res::IDC_ADV_MODE).at(static_cast<std::size_t>(mode)), "2. Normal (Casework)");
    d.escape();
  });
  host.script().message("Close without saving?").answer(ui::IDYES);
  Run(res::ID_ADVANCED);

  host.script()
      .message("The project is in casework mode; a project file saved now will not hold:\n"
               "- the 6 unidentified persons\n"
               "- the 4 reference families\n"
               "They will be missing, or given back as said, when the file is opened again. Save anyway?")
      .expect_caption("Warning")
      .answer(ui::IDNO);
  Run(res::ID_FILE_SAVE);
  EXPECT_EQ(ReadText(ExamplePath("dvi.gnr")), before);
  EXPECT_EQ(app.Project().unidentified_persons.GetCount(), 6);

  // Back to "3. DVI" in File > Advanced: the case person is the one a save leaves out.
  host.script().dialog("Advanced", [&](Driver& d) {
    d.select(res::IDC_ADV_MODE, 2);
    host.script().message("Changing the mode will also change what is saved");
    d.click(res::IDC_ADV_SAVE);
  });
  Run(res::ID_ADVANCED);
  EXPECT_EQ(app.Project().GetMode(), 2);
  host.script()
      .message("The project is in DVI mode; a project file saved now will not hold:\n"
               "- the 1 case person\n"
               "They will be missing, or given back as said, when the file is opened again. Save anyway?")
      .answer(ui::IDNO);
  Run(res::ID_FILE_SAVE);
  EXPECT_EQ(ReadText(ExamplePath("dvi.gnr")), before);
  host.Finish();
}

}  // namespace
