// A DVI match limit keeps every LR at or above it up to the rounding of the last bits. In the DVI
// example, a template that places the missing person under an untyped uncle and nobody else
// gives every victim an LR of exactly 1 (the uncle's alleles are drawn from the population as an
// unrelated person's are); the two pedigrees' likelihoods are computed along different paths, and
// their ratio may fall a unit in the last place under 1. A limit of 1 lists all six victims for
// that template, in the search and in Apply threshold.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/example_test_support.h"
#include "dvi/missing_results_dlg.h"
#include "resources/dvi_results_templates.h"
#include "ui/headless/driver.h"

using namespace example_test;
using ui::headless::Driver;

namespace {

void Replace(std::string& text, std::size_t from, const std::string& old, const std::string& by) {
  const std::size_t at = text.find(old, from);
  ASSERT_NE(at, std::string::npos) << old;
  text.replace(at, old.size(), by);
}

// The DVI example as the family and template windows leave it after adding to Family Dahl the
// member "Uncle" (male, untyped) and the template "Uncle is father" (Uncle -> Missing person);
// the reference pedigree gains the template's link, as the template editor adds it.
std::string ExampleWithUncleTemplate() {
  std::string text = ReadText(ExamplePath("dvi.gnr"));
  const std::size_t dahl = text.find("Name= Family Dahl");
  EXPECT_NE(dahl, std::string::npos);
  Replace(text, dahl, "nPersons= 2", "nPersons= 3");
  Replace(text, dahl, "[[[[Pedigrees]]]]\nnPedigrees= 2",
          "[[[[[Person 3]]]]]\nName= Uncle\nGender= Male\n[[[[[[DNA data]]]]]]\nnSystems= 0\n"
          "[[[[Pedigrees]]]]\nnPedigrees= 3");
  Replace(text, dahl, "Name= Reference pedigree\nnRelations= 2\n",
          "Name= Reference pedigree\nnRelations= 3\nParent= Uncle\nChild= Missing person\n");
  Replace(text, dahl, "[Prior]",
          "[[[[[Pedigree 3]]]]]\nName= Uncle is father\nnRelations= 1\nParent= Uncle\nChild= Missing person\n"
          "[Prior]");
  return text;
}

// The victims listed against "Uncle is father", and every LR shown for them.
std::set<std::string> UncleRows(Driver& d, std::set<std::string>& lrs) {
  std::set<std::string> victims;
  for (int r = 0; r < d.row_count(res::IDC_DVI_MATCHES); ++r) {
    if (d.cell(res::IDC_DVI_MATCHES, r, 6) != "Uncle is father") continue;
    EXPECT_EQ(d.cell(res::IDC_DVI_MATCHES, r, 0), "Family Dahl");
    victims.insert(d.cell(res::IDC_DVI_MATCHES, r, 1));
    lrs.insert(d.cell(res::IDC_DVI_MATCHES, r, 4));
  }
  return victims;
}

void SetLimit(ui::headless::HeadlessHost& host, const std::string& limit) {
  host.script().dialog("Set match limit", [limit](Driver& m) {
    m.type(res::IDC_MATCH_LIMIT, limit);
    m.click(res::IDC_MATCH_UPDATE);
  });
}

using ExampleDviLimit = ExampleProjectTest;

TEST_F(ExampleDviLimit, ALimitOfOneKeepsEveryLrOfOne) {
  const std::string path = folder.File("dvi uncle.gnr");
  {
    std::ofstream out(path, std::ios::binary);
    out << ExampleWithUncleTemplate();
  }
  host.script().file().choose(path);
  Run(res::ID_FILE_OPEN);
  ProjectData& project = app.Project();
  ASSERT_EQ(project.reference_families.GetCount(), 4);
  ASSERT_EQ(project.reference_families.GetAt(4)->pedigrees.GetCount(), 3);
  ASSERT_EQ(project.unidentified_persons.GetCount(), 6);

  const std::set<std::string> all{"PM-01", "PM-02", "PM-03", "PM-04", "PM-05", "PM-06"};
  CMissingResultsDlg window;
  host.script().dialog("DVI module - Results", [&](Driver& d) {
    // Search at limit 1: all six, each with LR 1.
    host.script().message("Save project before search?").answer(ui::IDNO);
    SetLimit(host, "1");
    d.click(res::IDC_DVI_SEARCH);
    std::set<std::string> lrs;
    EXPECT_EQ(UncleRows(d, lrs), all);
    EXPECT_EQ(lrs, std::set<std::string>{"1"});

    // Search at 0.5, then Apply threshold at 1: the six stay.
    host.script().message("Save project before search?").answer(ui::IDNO);
    SetLimit(host, "0.5");
    d.click(res::IDC_DVI_SEARCH);
    lrs.clear();
    EXPECT_EQ(UncleRows(d, lrs), all);
    SetLimit(host, "1");
    d.click(res::IDC_DVI_THRESHOLD);
    lrs.clear();
    EXPECT_EQ(UncleRows(d, lrs), all);
    EXPECT_EQ(lrs, std::set<std::string>{"1"});
    d.click(res::IDC_DVI_CLOSE);
  });
  window.RunForProject(&project, project.GetParametersHolder());
  EXPECT_EQ(project.dvi_match_limit, 1.0);
  host.Finish();
}

}  // namespace
