#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/app_test_support.h"
#include "app/tool_page.h"
#include "core/project/project_data.h"
#include "resources/command_ids.h"

namespace {

// What the scripted pages did, in order: one letter per page run.
struct PageLog {
  std::string runs;
  std::map<ToolPageKind, std::deque<int>> results;  // each page's answers in turn; 0 when none left
  std::map<ToolPageKind, std::function<void(ToolPageContext&)>> effects;
  ItemList<PersonRecord>* last_data_set = nullptr;
};

class ScriptedPage : public ToolPage {
 public:
  ScriptedPage(ToolPageKind kind, char letter, PageLog& log) : kind_(kind), letter_(letter), log_(log) {}
  void RunPage(ToolPageContext& context) override {
    log_.runs += letter_;
    log_.last_data_set = context.data_set;
    if (auto e = log_.effects.find(kind_); e != log_.effects.end()) e->second(context);
    std::deque<int>& answers = log_.results[kind_];
    result_ = answers.empty() ? 0 : answers.front();
    if (!answers.empty()) answers.pop_front();
  }
  int WizardResult() const override { return result_; }

 private:
  ToolPageKind kind_;
  char letter_;
  PageLog& log_;
  int result_ = 0;
};

class WizardTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app.SetPageFactory([this](ToolPageKind kind) {
      static const std::map<ToolPageKind, char> letters{
          {ToolPageKind::DviUnidentified, 'U'}, {ToolPageKind::DviFamilies, 'F'},
          {ToolPageKind::DviResults, 'R'},      {ToolPageKind::OldDviReferences, '1'},
          {ToolPageKind::OldDviUnidentified, '2'}, {ToolPageKind::OldDviPedigrees, '3'},
          {ToolPageKind::OldDviResults, '4'},   {ToolPageKind::FamilialDatabase, 'D'},
          {ToolPageKind::FamilialProfiles, 'P'}, {ToolPageKind::FamilialSearch, 'S'},
          {ToolPageKind::BlindSearchResults, 'B'}};
      return std::make_unique<ScriptedPage>(kind, letters.at(kind), log);
    });
  }
  void Answers(ToolPageKind kind, std::deque<int> results) { log.results[kind] = std::move(results); }

  PageLog log;
};

using K = ToolPageKind;

TEST_F(WizardTest, PagesEnableTheirCommands) {
  for (int id : {res::ID_DVI_UNIDENTIFIED, res::ID_DVI_FAMILIES, res::ID_DVI_SEARCH, res::ID_FAMILIAL_SEARCH,
                 res::ID_BLIND_SEARCH, res::ID_OLD_DVI_REFERENCES, res::ID_OLD_DVI_UNIDENTIFIED,
                 res::ID_OLD_DVI_PEDIGREES, res::ID_OLD_DVI_RESULTS})
    EXPECT_TRUE(app.MainFrame()->IsCommandEnabled(id)) << id;
  host.Finish();
}

// Each row: the command, every page's answers, the pages run (one letter each).
struct LoopCase {
  const char* name;
  int command;
  std::vector<std::pair<ToolPageKind, std::deque<int>>> answers;
  const char* runs;
};

TEST_F(WizardTest, NextBackAndStopChooseThePages) {
  const LoopCase cases[] = {
      {"DVI: Next, Next, then close", res::ID_DVI_UNIDENTIFIED,
       {{K::DviUnidentified, {1}}, {K::DviFamilies, {1}}, {K::DviResults, {0}}}, "UFR"},
      {"DVI: Back from results, Back from families, Next twice", res::ID_DVI_UNIDENTIFIED,
       {{K::DviUnidentified, {1, 1}}, {K::DviFamilies, {1, -1, 1}}, {K::DviResults, {-1, 5}}}, "UFRFUFR"},
      {"DVI families page closed", res::ID_DVI_FAMILIES, {{K::DviFamilies, {0}}}, "F"},
      {"DVI search directly, Back into families", res::ID_DVI_SEARCH,
       {{K::DviResults, {-1}}, {K::DviFamilies, {0}}}, "RF"},
      {"DVI unidentified stopped", res::ID_DVI_UNIDENTIFIED, {{K::DviUnidentified, {-1}}}, "U"},
      {"older DVI through all four pages and back", res::ID_OLD_DVI_REFERENCES,
       {{K::OldDviReferences, {1, 0}},
        {K::OldDviUnidentified, {1, -1}},
        {K::OldDviPedigrees, {1, -1}},
        {K::OldDviResults, {-1}}},
       "1234321"},
      {"older DVI from the pedigrees page", res::ID_OLD_DVI_PEDIGREES,
       {{K::OldDviPedigrees, {1}}, {K::OldDviResults, {2}}}, "34"},
      {"older DVI results Back", res::ID_OLD_DVI_RESULTS,
       {{K::OldDviResults, {-1}}, {K::OldDviPedigrees, {0}}}, "43"},
      {"familial searching forward and back", res::ID_FAMILIAL_SEARCH,
       {{K::FamilialDatabase, {1, 1}}, {K::FamilialProfiles, {1, -1, 1}}, {K::FamilialSearch, {-1, 0}}},
       "DPSPDPS"},
      {"familial searching stopped at once", res::ID_FAMILIAL_SEARCH, {{K::FamilialDatabase, {3}}}, "D"},
      {"blind search runs once", res::ID_BLIND_SEARCH, {{K::BlindSearchResults, {1}}}, "B"},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    log.runs.clear();
    log.results.clear();
    for (const auto& [kind, results] : c.answers) Answers(kind, results);
    EXPECT_TRUE(Run(c.command));
    EXPECT_EQ(log.runs, c.runs);
  }
  host.Finish();
}

TEST_F(WizardTest, DviPagesSetTheDviModeWhenTheirListsHoldSomeone) {
  app.Project().SetMode(1);
  Answers(K::DviUnidentified, {1});
  Answers(K::DviFamilies, {0});
  Run(res::ID_DVI_UNIDENTIFIED);
  EXPECT_EQ(app.Project().GetMode(), 1);  // both lists empty

  log.effects[K::DviFamilies] = [](ToolPageContext& c) {
    c.project.reference_families.Append(std::make_unique<ReferenceFamily>("Family 1"));
  };
  Answers(K::DviUnidentified, {1});
  Answers(K::DviFamilies, {0});
  Run(res::ID_DVI_UNIDENTIFIED);
  EXPECT_EQ(app.Project().GetMode(), 2);
  host.Finish();
}

TEST_F(WizardTest, FamilialSearchingSetsItsModeAndTheDviResultsSetTheTitle) {
  log.effects[K::FamilialDatabase] = [](ToolPageContext& c) {
    c.project.fs_database.Append(std::make_unique<PersonRecord>("profile 1"));
  };
  Answers(K::FamilialDatabase, {0});
  Run(res::ID_FAMILIAL_SEARCH);
  EXPECT_EQ(app.Project().GetMode(), 3);

  app.Project().SetName("Flood 2026");
  Answers(K::DviResults, {0});
  Run(res::ID_DVI_SEARCH);
  EXPECT_EQ(Title(), "Genarium - Flood 2026");
  host.Finish();
}

TEST_F(WizardTest, OlderDviReferencePersonsSetTheModeAfterTheWizard) {
  log.effects[K::OldDviReferences] = [](ToolPageContext& c) {
    c.project.dvi_reference_persons.Append(std::make_unique<PersonRecord>("reference"));
  };
  Answers(K::OldDviReferences, {0});
  Run(res::ID_OLD_DVI_REFERENCES);
  EXPECT_EQ(app.Project().GetMode(), 2);
  host.Finish();
}

TEST_F(WizardTest, BlindSearchScansTheCaseOrTheUnidentifiedPersonsByMode) {
  struct ModeCase { int mode; bool unidentified; };
  for (ModeCase c : {ModeCase{0, false}, ModeCase{1, false}, ModeCase{2, true}, ModeCase{3, true}}) {
    SCOPED_TRACE(c.mode);
    app.Project().SetMode(c.mode);
    Run(res::ID_BLIND_SEARCH);
    EXPECT_EQ(log.last_data_set,
              c.unidentified ? &app.Project().unidentified_persons : &app.Project().persons);
  }
  host.Finish();
}

TEST_F(WizardTest, NewProjectMakesNewPagesOverTheNewProject) {
  ToolPage* before = app.Page(K::DviResults);
  ProjectData* seen = nullptr;
  log.effects[K::DviResults] = [&seen](ToolPageContext& c) { seen = &c.project; };
  Run(res::ID_NEW_PROJECT);
  EXPECT_NE(app.Page(K::DviResults), before);
  Run(res::ID_DVI_SEARCH);
  EXPECT_EQ(seen, &app.Project());
  host.Finish();
}

}  // namespace
