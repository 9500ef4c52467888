#include "smoke/smoke_create_database.h"

#include <filesystem>
#include <fstream>

#include "app/genarium_app.h"
#include "smoke/smoke_scratch.h"
#include "core/project/project_data.h"
#include "database/create_database_dlg.h"
#include "database/import_progress_dlg.h"
#include "io/imports/dna_import_questions.h"
#include "resources/case_templates.h"
#include "resources/command_ids.h"
#include "resources/create_database_templates.h"
#include "resources/database_templates.h"
#include "resources/search_templates.h"
#include "ui/dialog.h"
#include "ui/frame.h"

namespace {

// Two-column table of four samples at two markers (the last a duplicate of the first), and a
// gender column.
constexpr char kSamples[] =
    "Sample id\tAMEL 1\tAMEL 2\tD8S1179 1\tD8S1179 2\tTH01 1\tTH01 2\n"
    "S1\tX\tY\t12\t14\t6\t9.3\n"
    "S2\tX\tX\t14\t14\t7\t9.3\n"
    "S3\tX\tY\t13\t15\t6\t-\n"
    "S1 again\tX\tY\t12\t14\t6\t9.3\n";

// The table asks nothing; any question is a fault of the run.
class NoQuestions : public ImportQuestions {
 public:
  explicit NoQuestions(CreateDatabaseSmoke::Expect& expect) : expect_(expect) {}
  bool AskYesNo(const std::string& text) override { return Unexpected(text); }
  bool AskOkCancel(const std::string& text) override { return Unexpected(text); }
  void Tell(const std::string& text) override { Unexpected(text); }
  std::optional<double> NewAllele(const NewAlleleQuery& q) override {
    Unexpected(q.allele_name);
    return std::nullopt;
  }
  std::vector<int> PickSamples(const std::vector<std::string>&) override { return {}; }

 private:
  bool Unexpected(const std::string& text) {
    expect_(false, "the typed-sample import asked: " + text);
    return false;
  }
  CreateDatabaseSmoke::Expect& expect_;
};

}  // namespace

std::string CreateDatabaseSmoke::ExpectedTitles(bool check_data) {
  return std::string("Create database;Add/Edit DNA data;Edit Marker;") + (check_data ? "Blind search;New search;" : "");
}

bool CreateDatabaseSmoke::Drive(ui::Dialog& d) {
  if (!running_) return false;
  switch (d.Template().id) {
    case res::IDD_CREATE_DATABASE: {
      auto& window = dynamic_cast<CCreateDatabaseDlg&>(d);
      NoQuestions questions(expect_);
      {
        // The import's progress window (IDD_IMPORT_PROGRESS) shows while the file is read.
        CImportProgressDlg progress(1, &d);
        expect_(progress.Open() && progress.Template().id == res::IDD_IMPORT_PROGRESS, "import progress not shown");
        progress.StartFile(1, "typed samples.txt");
        expect_(window.ImportFile(samples_path_, questions, &progress) == 1, "typed samples not imported");
        expect_(!progress.Cancelled(), "the import was cancelled");
        progress.DestroyWindow();
      }
      ui::ListView samples = d.GetListView(res::IDC_CDB_SAMPLES);
      ui::ListView markers = d.GetListView(res::IDC_CDB_MARKERS);
      expect_(samples.GetItemCount() == 4 && markers.GetItemCount() == 2, "typed samples not listed");
      expect_(markers.GetItemText(0, 0) == "D8S1179" && markers.GetItemText(0, 1) == "4" &&
                  markers.GetItemText(0, 2) == "8",
              "D8S1179 not counted");
      expect_(markers.GetItemText(1, 2) == "7", "TH01 6/- not counted once");
      d.user_row_click(res::IDC_CDB_SAMPLES, 0);
      d.user_click(res::IDC_CDB_EDIT_SAMPLE);
      d.user_row_click(res::IDC_CDB_MARKERS, 1);
      d.user_click(res::IDC_CDB_EDIT_MARKER);
      expect_(markers.GetItemText(1, 2) == "7", "the marker editor changed the counts");
      expect_(d.GetControl(res::IDC_CDB_CHECK).IsWindowEnabled(), "Check data is greyed");
      d.user_click(res::IDC_CDB_CHECK);
      expect_(markers.GetItemText(1, 2) == "7" && samples.GetItemCount() == 4, "Check data changed the lists");
      d.user_close();
      return true;
    }
    case res::IDD_SCAN_RESULT:
      d.user_click(res::IDC_SCAN_NEW_SEARCH);
      expect_(d.GetListView(res::IDC_SCAN_MATCHES).GetItemCount() == 1, "the duplicate sample was not found");
      d.user_click(res::IDC_SCAN_CLOSE);
      return true;
    case res::IDD_SCAN_NEW_SEARCH:
      d.user_row_click(res::IDC_NEW_SEARCH_RELATIONS, 3);  // Direct-match
      d.user_type(res::IDC_NEW_SEARCH_THRESHOLD, "1");
      d.user_click(res::IDC_NEW_SEARCH_SEARCH);
      return true;
    case res::IDD_DNA_DATA:
      expect_(d.GetListView(res::IDC_DNA_LIST).GetItemCount() == 2, "the sample's typings not listed");
      d.user_click(res::IDC_DNA_CLOSE);
      return true;
    case res::IDD_ALLELE_SYSTEM:
      expect_(d.GetDlgItemText(res::IDC_SYS_NAME) == "TH01", "allele-system window shows another marker");
      expect_(d.GetListView(res::IDC_SYS_ALLELES).GetItemCount() == 3, "TH01's alleles not listed");
      d.user_click(res::IDC_SYS_SAVE);
      return true;
    default:
      return false;
  }
}

void CreateDatabaseSmoke::Run(ui::App& app) {
  auto* genarium = dynamic_cast<CGenariumApp*>(&app);
  ui::Frame* frame = app.GetMainWnd();
  if (genarium == nullptr || frame == nullptr) {
    expect_(false, "no application for database creation");
    return;
  }
  const std::filesystem::path folder =
      SmokeScratchFolder() / "create-database";
  std::filesystem::create_directories(folder);
  samples_path_ = (folder / "typed samples.txt").string();
  std::ofstream(samples_path_, std::ios::binary) << kSamples;

  const int databases = genarium->Project().databases.GetCount();
  running_ = true;
  expect_(frame->IsCommandEnabled(res::ID_CREATE_DATABASE), "Create database is greyed");
  frame->OnCommand(res::ID_CREATE_DATABASE);
  running_ = false;
  expect_(genarium->Project().databases.GetCount() == databases, "closing Create database changed the project");
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
