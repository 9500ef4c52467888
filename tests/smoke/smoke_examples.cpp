#include "smoke/smoke_examples.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "app/genarium_app.h"
#include "smoke/smoke_scratch.h"
#include "core/project/project_data.h"
#include "resources/case_templates.h"
#include "resources/command_ids.h"
#include "resources/create_database_templates.h"
#include "resources/dvi_results_templates.h"
#include "resources/dvi_wizard_templates.h"
#include "resources/familial_search_templates.h"
#include "resources/familial_templates.h"
#include "resources/pedigree_templates.h"
#include "resources/report_templates.h"
#include "resources/search_templates.h"
#include "resources/simulation_templates.h"
#include "ui/app.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/host.h"

namespace {

// The questions the examples' roads ask, and the answers a user following the guide gives.
struct ScriptedAnswer {
  const char* text;
  int answer;
};
constexpr ScriptedAnswer kAnswers[] = {
    {"Do you want to save current project?", ui::IDNO},
    {"Save project before search?", ui::IDNO},
    {"This will replace the open project by a new project holding only the new database, continue?", ui::IDYES},
    {"Do you want to save the new database?", ui::IDNO},
    {"Save project before calculations?", ui::IDNO},
};

std::string Row(ui::ListView& list, int row, std::initializer_list<int> columns) {
  std::string text;
  for (int c : columns) text += (text.empty() ? "" : " / ") + list.GetItemText(row, c);
  return text;
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int ExamplesSmoke::Answer(const std::string& text) {
  for (const ScriptedAnswer& a : kAnswers)
    if (text == a.text) return a.answer;
  expect_(false, step_ + ": unexpected message \"" + text + "\"");
  return ui::IDOK;
}

bool ExamplesSmoke::OpenExample(ui::App& app, const std::string& name) {
  auto* genarium = dynamic_cast<CGenariumApp*>(&app);
  open_path_ = (examples_ / name).string();
  app.GetMainWnd()->OnCommand(res::ID_FILE_OPEN);
  open_path_.clear();
  const std::string title = std::filesystem::path(name).stem().string();
  const bool opened = genarium->CurrentPath() == (examples_ / name).string() &&
                      app.GetMainWnd()->GetWindowText() == "Genarium - " + title;
  expect_(opened, "the example " + name + " did not open (title \"" + app.GetMainWnd()->GetWindowText() + "\")");
  return opened;
}

void ExamplesSmoke::Command(ui::Frame& frame, int id, const std::string& what) {
  expect_(frame.IsCommandEnabled(id), step_ + ": " + what + " is greyed");
  frame.OnCommand(id);
}

// ---- The paternity case: Calculate, then theta 0.01 and Calculate again ----

void ExamplesSmoke::DrivePaternity(ui::Dialog& d) {
  ui::ListView list = d.GetListView(res::IDC_PEDS_LIST);
  d.user_click(res::IDC_PEDS_CALCULATE);
  expect_(list.GetItemCount() == 2 && Row(list, 0, {0, 3}) == "Paternity / 31.25",
          "paternity example: Calculate does not give the paternity index 31.25");
  ui::CurrentHost().Picture(d, "Example paternity calculated");
  d.user_click(res::IDC_PEDS_PARAMETERS);
  d.user_click(res::IDC_PEDS_CALCULATE);
  // Each marker's index becomes (1 + 3 theta) / (2 (theta + (1 - theta) p)), vWA's with 2 theta.
  expect_(list.GetItemCount() == 2 && Row(list, 0, {0, 3}) == "Paternity / 28.96466562",
          "paternity example: theta 0.01 does not give 28.96466562 (" + Row(list, 0, {0, 3}) + ")");
  ui::CurrentHost().Picture(d, "Example paternity calculated with theta");
  d.user_click(ui::IDCANCEL);
}

// ---- Blind search: Parent-Child and Direct-match against unrelated, threshold 1 ----

void ExamplesSmoke::DriveBlindSearch(ui::Dialog& d) {
  d.user_click(res::IDC_SCAN_NEW_SEARCH);
  ui::ListView list = d.GetListView(res::IDC_SCAN_MATCHES);
  // Sorted by LR: the one person typed twice, the same pair as parent and child, the father and son.
  const bool listed = list.GetItemCount() == 3 &&
                      Row(list, 0, {0, 1, 2}) == "Sample 07 / Sample 23 / Direct-match" &&
                      Row(list, 1, {0, 1, 2}) == "Sample 07 / Sample 23 / Parent-Child" &&
                      Row(list, 2, {0, 1, 2}) == "Sample 12 / Sample 28 / Parent-Child";
  expect_(listed, "blind search example: the matches are not the identical and the parent-child pair (" +
                      std::to_string(list.GetItemCount()) + " rows)");
  ui::CurrentHost().Picture(d, "Example blind search matches");
  d.user_row_click(res::IDC_SCAN_MATCHES, 2);
  d.user_click(res::IDC_SCAN_VIEW);
  d.user_click(res::IDC_SCAN_CLOSE);
}

// ---- Familial searching: parent-child, siblings, half-siblings; sorted; top 5 ----

void ExamplesSmoke::DriveFamilialSearch(ui::Dialog& d) {
  d.user_click(res::IDC_FS_SEARCH);
  d.user_click(res::IDC_FS_SORT);
  ui::ListView list = d.GetListView(res::IDC_FS_MATCHES);
  const bool ranked = list.GetItemCount() >= 2 &&
                      Row(list, 0, {0, 1, 4}) == "Crime stain 117 / DB-0089 / Siblings" &&
                      Row(list, 1, {0, 1, 4}) == "Crime stain 117 / DB-0213 / Parent-child";
  expect_(ranked, "familial searching example: the brother and the father do not head the list (" +
                      (list.GetItemCount() > 0 ? Row(list, 0, {1, 4}) : std::string("empty")) + ")");
  ui::CurrentHost().Picture(d, "Example familial search ranked list");
  d.user_row_click(res::IDC_FS_MATCHES, 0);
  d.user_click(res::IDC_FS_VIEW);
  d.user_click(res::IDC_FS_SUBSET);
  expect_(list.GetItemText(0, 1) == "DB-0089", "familial searching example: the subset lost the brother");
  ui::CurrentHost().Picture(d, "Example familial search top 5");
  d.user_click(res::IDC_FS_CLOSE);
}

// ---- DVI: search with limit 1, sort by LR, compare, confirm (cancelled), complete report ----

void ExamplesSmoke::DriveDviResults(ui::Dialog& d) {
  ui::ListView list = d.GetListView(res::IDC_DVI_MATCHES);
  d.user_click(res::IDC_DVI_SEARCH);
  d.user_click(res::IDC_DVI_SORT);
  // Sorted by LR; the family that typed only a half-brother lists its own victim and a stranger.
  const char* const expected[] = {"Family Berg / PM-04", "Family Andersen / PM-02", "Family Costa / PM-05",
                                  "Family Dahl / PM-06", "Family Dahl / PM-03"};
  bool listed = list.GetItemCount() == 5;
  for (int r = 0; listed && r < 5; ++r) listed = Row(list, r, {0, 1}) == expected[r];
  expect_(listed, "DVI example: the search did not list the four victims of the families and one stranger (" +
                      std::to_string(list.GetItemCount()) + " rows)");
  ui::CurrentHost().Picture(d, "Example DVI results sorted by LR");
  if (!listed) {
    d.user_click(res::IDC_DVI_CLOSE);
    return;
  }
  d.user_row_click(res::IDC_DVI_MATCHES, 3);  // Dahl / PM-06
  d.user_click(res::IDC_DVI_VIEW);
  d.user_row_click(res::IDC_DVI_MATCHES, 1);  // Andersen / PM-02
  d.user_click(res::IDC_DVI_CONFIRM);
  d.user_click(res::IDC_DVI_REPORT);
  d.user_click(res::IDC_DVI_CLOSE);
}

// ---- Simulation: log10 LRs, and the limits at LR 100 ----

void ExamplesSmoke::DriveSimulationResults(ui::Dialog& d) {
  d.user_click(res::IDC_SIMRES_LOG10);
  ui::ListView list = d.GetListView(res::IDC_SIMRES_LIST);
  expect_(list.GetItemCount() == 2 && list.GetItemText(0, 0).rfind("Missing person is a son", 0) == 0,
          "simulation example: the results do not list the son's pedigree against the unrelated one");
  d.user_select(res::IDC_SIMRES_NUMERATOR, 0);
  ui::CurrentHost().Picture(d, "Example simulation results log10");
  d.user_click(res::IDC_SIMRES_LIMIT);
  d.user_click(res::IDC_SIMRES_CLOSE);
}

// ---- Database creation: import, data check, statistics, Create ----

void ExamplesSmoke::DriveCreateDatabase(ui::Dialog& d) {
  open_path_ = (examples_ / "database_samples.txt").string();
  d.user_click(res::IDC_CDB_IMPORT);
  open_path_.clear();
  ui::ListView samples = d.GetListView(res::IDC_CDB_SAMPLES);
  ui::ListView markers = d.GetListView(res::IDC_CDB_MARKERS);
  expect_(samples.GetItemCount() == 200 && markers.GetItemCount() == 15,
          "database creation example: " + std::to_string(samples.GetItemCount()) + " samples and " +
              std::to_string(markers.GetItemCount()) + " markers imported");
  expect_(markers.GetItemCount() > 10 && Row(markers, 10, {0, 2}) == "TH01 / 400",
          "database creation example: TH01 does not count 400 alleles");
  ui::CurrentHost().Picture(d, "Example database creation samples");
  d.user_click(res::IDC_CDB_CHECK);
  d.user_click(res::IDC_CDB_STATISTICS);
  const std::string statistics = ReadWhole(scratch_ / "Statistics.txt");
  expect_(statistics.rfind("Alleles\tD3S1358\tvWA\t", 0) == 0 && statistics.find("\nPItypical\t") != std::string::npos,
          "database creation example: no statistics written");
  d.user_click(res::IDC_CDB_CREATE);
}

bool ExamplesSmoke::Drive(ui::Dialog& d) {
  seen_.push_back(d.GetWindowText());
  switch (d.Template().id) {
    case res::IDD_SCAN_RESULT:
      if (++scan_windows_ == 1) {
        DriveBlindSearch(d);
      } else {  // the data check of database creation: one person typed twice
        d.user_click(res::IDC_SCAN_NEW_SEARCH);
        ui::ListView list = d.GetListView(res::IDC_SCAN_MATCHES);
        expect_(list.GetItemCount() == 1 && Row(list, 0, {0, 1, 2}) == "POP-0041 / POP-0198 / Direct-match",
                "database creation example: the data check did not find the sample typed twice");
        ui::CurrentHost().Picture(d, "Example database creation data check");
        d.user_click(res::IDC_SCAN_CLOSE);
      }
      return true;
    case res::IDD_SCAN_NEW_SEARCH:
      d.user_row_click(res::IDC_NEW_SEARCH_RELATIONS, 3);  // Direct-match
      if (scan_windows_ == 1) d.user_row_click(res::IDC_NEW_SEARCH_RELATIONS, 0, false, true);  // and Parent-Child
      d.user_type(res::IDC_NEW_SEARCH_THRESHOLD, "1");
      d.user_click(res::IDC_NEW_SEARCH_SEARCH);
      return true;
    case res::IDD_COMPARE_DNA:
      d.user_close();
      return true;
    case res::IDD_FS_DATABASE:
      expect_(d.GetListView(res::IDC_FSDB_LIST).GetItemCount() == 300,
              "familial searching example: the database page does not list 300 profiles");
      d.user_click(res::IDC_FSDB_NEXT);
      return true;
    case res::IDD_FS_PROFILES:
      expect_(d.GetListView(res::IDC_FSP_LIST).GetItemCount() == 1 &&
                  d.GetListView(res::IDC_FSP_LIST).GetItemText(0, 0) == "Crime stain 117",
              "familial searching example: the reference profile is not listed");
      for (int r = 0; r < 3; ++r) d.user_row_click(res::IDC_FSP_RELATIONS, r, false, r > 0);
      d.user_type(res::IDC_FSP_THRESHOLD, "1");
      d.user_click(res::IDC_FSP_UNRELATED);
      ui::CurrentHost().Picture(d, "Example familial search options");
      d.user_click(res::IDC_FSP_NEXT);
      return true;
    case res::IDD_FAMILIAL_SEARCH: DriveFamilialSearch(d); return true;
    case res::IDD_FAMILIAL_SUBSET:
      d.user_select(res::IDC_SUBSET_METHOD, 2);  // the top k
      d.user_type(res::IDC_SUBSET_PARAMETER, "5");
      d.user_click(res::IDC_SUBSET_APPLY);
      return true;
    case res::IDD_DVI_UNIDENTIFIED:
      expect_(d.GetListView(res::IDC_UNID_PERSONS).GetItemCount() == 6,
              "DVI example: the first page does not list six unidentified persons");
      d.user_click(res::IDC_UNID_NEXT);
      return true;
    case res::IDD_DVI_FAMILIES:
      expect_(d.GetListView(res::IDC_REFS_FAMILIES).GetItemCount() == 4,
              "DVI example: the second page does not list four families");
      d.user_row_click(res::IDC_REFS_FAMILIES, 1);  // Berg, with the toothbrush
      d.user_click(res::IDC_REFS_EDIT);
      d.user_click(res::IDC_REFS_NEXT);
      return true;
    case res::IDD_DVI_FAMILY:
      d.user_row_click(res::IDC_FAMILY_PEDIGREES, 1);
      d.user_click(res::IDC_FAMILY_PED_EDIT);
      d.user_click(res::IDC_FAMILY_CLOSE);
      return true;
    case res::IDD_DVI_TEMPLATE: {
      ui::ListView relations = d.GetListView(res::IDC_TEMPLATE_RELATIONS);
      expect_(relations.GetItemCount() == 2 && Row(relations, 1, {0, 1, 2}) == "Toothbrush / Missing person / Yes",
              "DVI example: the template does not show the toothbrush as a direct match");
      d.user_click(res::IDC_TEMPLATE_CLOSE);
      return true;
    }
    case res::IDD_DVI_RESULTS: DriveDviResults(d); return true;
    case res::IDD_MATCH_LIMIT:
      d.user_type(res::IDC_MATCH_LIMIT, "1");
      d.user_click(res::IDC_MATCH_UPDATE);
      return true;
    case res::IDD_SORT_MATCHES:
      d.user_select(res::IDC_SORT_PRIMARY, 1);  // LR
      d.user_click(res::IDC_SORT_SORT);
      return true;
    case res::IDD_CONFIRM_MATCH:
      d.user_click(res::IDC_CONFIRM_CANCEL);
      return true;
    case res::IDD_DVI_REPORT:
      d.user_select(res::IDC_DVI_REPORT_SCOPE, 3);  // Complete
      d.user_click(res::IDC_DVI_REPORT_OPEN);       // untick "Open report"
      d.user_click(res::IDC_DVI_REPORT_SAVE);
      return true;
    case res::IDD_PEDIGREES:
      if (step_ == "paternity example") {
        DrivePaternity(d);
        return true;
      }
      d.user_click(res::IDC_PEDS_SIMULATE);
      d.user_escape();
      return true;
    case res::IDD_SIMULATION:
      // Not genotyped: Father, Mother, Sister, Missing person; all but the dead father are typed.
      for (int i = 0; i < 3; ++i) {
        d.user_row_click(res::IDC_SIM_NOT_GENOTYPED, 1);
        d.user_click(res::IDC_SIM_INCLUDE);
      }
      expect_(d.GetListView(res::IDC_SIM_GENOTYPED).GetItemCount() == 3 &&
                  d.GetListView(res::IDC_SIM_NOT_GENOTYPED).GetItemText(0, 0) == "Father",
              "simulation example: the mother, the sister and the missing person are not the typed ones");
      if (d.IsDlgButtonChecked(res::IDC_SIM_RANDOM_SEED) == 1) d.user_click(res::IDC_SIM_RANDOM_SEED);
      d.user_type(res::IDC_SIM_SEED, "1234");
      d.user_type(res::IDC_SIM_NUMBER, "1000");
      ui::CurrentHost().Picture(d, "Example simulation settings");
      d.user_click(res::IDC_SIM_SIMULATE);
      d.user_click(res::IDC_SIM_CLOSE);
      return true;
    case res::IDD_SIMULATION_RESULTS: DriveSimulationResults(d); return true;
    case res::IDD_SIMULATION_LIMIT:
      d.user_click(res::IDC_SIMLIM_UPDATE);
      expect_(d.GetDlgItemText(res::IDC_SIMLIM_RESULT1).find("of the 1000 simulations") != std::string::npos,
              "simulation example: the limits show no result");
      ui::CurrentHost().Picture(d, "Example simulation limits");
      d.user_click(res::IDC_SIMLIM_CLOSE);
      return true;
    case res::IDD_CREATE_DATABASE: DriveCreateDatabase(d); return true;
    case res::IDD_PARAMETERS:
      d.user_type(res::IDC_PARAM_THETA, "0.01");
      ui::CurrentHost().Picture(d, "Example paternity parameters theta");
      d.user_click(res::IDC_PARAM_SAVE);
      return true;
    default:
      expect_(false, step_ + ": unexpected window " + d.GetWindowText());
      d.user_escape();
      return true;
  }
}

void ExamplesSmoke::Run(ui::App& app) {
  auto* genarium = dynamic_cast<CGenariumApp*>(&app);
  ui::Frame* frame = app.GetMainWnd();
  if (genarium == nullptr || frame == nullptr) {
    expect_(false, "no application for the example projects");
    return;
  }
  std::error_code ec;
  scratch_ = SmokeScratchFolder() / "examples";
  std::filesystem::create_directories(scratch_, ec);

  ui::Host& host = ui::CurrentHost();
  auto autopilot = host.autopilot;
  auto message_pilot = host.message_pilot;
  auto file_pilot = host.file_pilot;
  host.autopilot = [this](ui::Dialog& d) {
    if (shown_) shown_(d);
    return Drive(d);
  };
  host.message_pilot = [this](const std::string& text, unsigned) { return Answer(text); };
  host.file_pilot = [this](const ui::FileRequest& request) {
    ui::FileAnswer answer;
    answer.ok = !request.open || !open_path_.empty();
    if (!answer.ok) {
      expect_(false, step_ + ": an unexpected open-file dialog");
      return answer;
    }
    const std::string ext = request.default_ext.empty() || request.default_ext[0] == '.'
                                ? request.default_ext
                                : "." + request.default_ext;
    answer.paths.push_back(request.open ? open_path_ : (scratch_ / (request.file_name + ext)).string());
    return answer;
  };

  step_ = "paternity example";
  if (OpenExample(app, "paternity.gnr")) Command(*frame, res::ID_PEDIGREES, "Pedigrees");
  step_ = "blind search example";
  if (OpenExample(app, "blind_search.gnr")) Command(*frame, res::ID_BLIND_SEARCH, "Blind search");
  step_ = "familial searching example";
  if (OpenExample(app, "familial_search.gnr")) Command(*frame, res::ID_FAMILIAL_SEARCH, "Familial searching");
  step_ = "DVI example";
  if (OpenExample(app, "dvi.gnr")) {
    Command(*frame, res::ID_DVI_UNIDENTIFIED, "DVI module");
    const std::string report = ReadWhole(scratch_ / "dvireport.rtf");
    expect_(report.find("PM-06") != std::string::npos, "DVI example: no report written");
  }
  step_ = "simulation example";
  if (OpenExample(app, "missing_person.gnr")) {
    Command(*frame, res::ID_PEDIGREES, "Pedigrees");
    expect_(genarium->Project().simulation_results_valid &&
                genarium->Project().pedigrees.GetAt(1)->simulation.rows == 1000,
            "simulation example: no table of 1000 simulations");
  }
  step_ = "database creation example";
  Command(*frame, res::ID_CREATE_DATABASE, "Create database");
  const ItemList<AlleleSystem>* created = genarium->Project().GetActiveSystems();
  expect_(created != nullptr && created->GetCount() == 15 && created->GetAt(11)->name == "TH01",
          "database creation example: the new database does not hold the 15 markers");

  step_ = "New Project after the examples";
  frame->OnCommand(res::ID_NEW_PROJECT);
  expect_(frame->GetWindowText() == "Genarium - Untitled" && genarium->Project().persons.IsEmpty(),
          "the examples did not end with an empty project");
  const std::string expected_windows =
      "Pedigrees;Set Parameters;"
      "Blind search;New search;Compare DNA;"
      "Familial searching - Import database;Familial searching - Options;Database search - Perform search;"
      "Compare DNA;Database subset;"
      "DVI module - Add unidentified person(s) (PM);DVI module - Add reference families (AM);"
      "DVI module - Edit reference family;Edit template pedigree;DVI module - Results;Set match limit;Sort;"
      "Compare DNA;Confirm match;Create report;"
      "Pedigrees;Simulation;Simulation results;Simulation limits;"
      "Create database;Blind search;New search;";
  std::string windows;
  for (const std::string& title : seen_) windows += title + ";";
  expect_(windows == expected_windows, "the examples opened: " + windows);

  host.autopilot = autopilot;
  host.message_pilot = message_pilot;
  host.file_pilot = file_pilot;
  std::filesystem::remove_all(scratch_, ec);
}
