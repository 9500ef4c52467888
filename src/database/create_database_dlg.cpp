#include "database/create_database_dlg.h"

#include <algorithm>
#include <filesystem>

#include "case/dialog_import_questions.h"
#include "case/dna_data_dlg.h"
#include "core/engine/engine.h"
#include "core/files/file_writer.h"
#include "core/project/blind_match_list.h"
#include "core/project/frequency_database.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "database/add_allele_system_dlg.h"
#include "database/import_progress_dlg.h"
#include "database/marker_statistics.h"
#include "database/typed_sample_counts.h"
#include "io/imports/dna_import_questions.h"
#include "io/text/file_names.h"
#include "io/project_file/project_file_scope.h"
#include "io/project_file/project_file_writer.h"
#include "io/imports/typed_sample_import.h"
#include "resources/create_database_templates.h"
#include "ui/services.h"

namespace {

// The names, each as the list of `all` shows it.
std::string JoinNames(const std::vector<std::string>& names, const ListedMessageNames& all) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + all.Shown(name);
    return text;
}

// The list's selected rows, last first (removals go from the last row to the first).
std::vector<int> SelectedRowsLastFirst(ui::ListView list) {
    std::vector<int> rows = list.GetSelectedRows();
    std::sort(rows.rbegin(), rows.rend());
    return rows;
}

}  // namespace

CCreateDatabaseDlg::CCreateDatabaseDlg(ProjectData* project, const DefaultMutationSettings& defaults,
                                       std::function<bool()> ask_save_project, DataCheckRunner check_data,
                                       ui::Window* parent)
    : ui::Dialog(res::CreateDatabaseTemplate(), parent),
      project_(project),
      defaults_(defaults),
      ask_save_project_(std::move(ask_save_project)),
      check_data_(std::move(check_data)) {}

CCreateDatabaseDlg::~CCreateDatabaseDlg() = default;

bool CCreateDatabaseDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Create database");
    ui::ListView samples = GetListView(res::IDC_CDB_SAMPLES);
    samples.SetExtendedStyle(true, true);
    samples.InsertColumn(0, "Sample id", ui::Align::Left, 140);
    ui::ListView markers = GetListView(res::IDC_CDB_MARKERS);
    markers.SetExtendedStyle(true, true);
    markers.InsertColumn(0, "Marker", ui::Align::Left, 75);
    markers.InsertColumn(1, "Alleles", ui::Align::Left, 73);
    markers.InsertColumn(2, "Observations", ui::Align::Left, 80);
    EnableDlgItem(res::IDC_CDB_CHECK, static_cast<bool>(check_data_));
    RefillLists();
    return true;
}

const ui::MessageMap& CCreateDatabaseDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_CDB_IMPORT, ui::Notify::Click, &CCreateDatabaseDlg::OnImport},
        {res::IDC_CDB_EDIT_SAMPLE, ui::Notify::Click, &CCreateDatabaseDlg::OnEditSample},
        {res::IDC_CDB_REMOVE_SAMPLE, ui::Notify::Click, &CCreateDatabaseDlg::OnRemoveSamples},
        {res::IDC_CDB_REMOVE_ALL, ui::Notify::Click, &CCreateDatabaseDlg::OnRemoveAll},
        {res::IDC_CDB_EDIT_MARKER, ui::Notify::Click, &CCreateDatabaseDlg::OnEditMarker},
        {res::IDC_CDB_MARKERS, ui::Notify::DoubleClick, &CCreateDatabaseDlg::OnEditMarker},
        {res::IDC_CDB_REMOVE_MARKER, ui::Notify::Click, &CCreateDatabaseDlg::OnRemoveMarkers},
        {res::IDC_CDB_CREATE, ui::Notify::Click, &CCreateDatabaseDlg::OnCreate},
        {res::IDC_CDB_CHECK, ui::Notify::Click, &CCreateDatabaseDlg::OnCheckData},
        {res::IDC_CDB_STATISTICS, ui::Notify::Click, &CCreateDatabaseDlg::OnStatistics},
        {ui::IDCANCEL, ui::Notify::Click, &CCreateDatabaseDlg::OnCloseButton},
    };
    return map;
}

void CCreateDatabaseDlg::OnCloseButton() { EndDialog(kClosed); }

void CCreateDatabaseDlg::RefillLists() {
    ui::ListView samples = GetListView(res::IDC_CDB_SAMPLES);
    samples.DeleteAllItems();
    int row = 0;
    for (const std::string& name : ShownNames(samples_)) samples.InsertItem(row++, name);
    ui::ListView markers = GetListView(res::IDC_CDB_MARKERS);
    markers.DeleteAllItems();
    row = 0;
    const std::vector<std::string> marker_names = ShownNames(markers_);
    for (const AlleleSystem& marker : markers_) {
        markers.InsertItem(row, marker_names[static_cast<std::size_t>(row)]);
        markers.SetItemText(row, 1, std::to_string(marker.AlleleCount()));
        markers.SetItemText(row, 2, std::to_string(marker.database_size));
        ++row;
    }
}

void CCreateDatabaseDlg::OnImport() {
    ui::FileDialog dialog(true, {}, {}, ui::file_flags::kAllowMultiSelect,
                          "Txt Files (*.txt)|*.txt|All Files (*.*)|*.*||", this);
    if (dialog.DoModal() != ui::IDOK) return;
    const std::vector<std::string> paths = dialog.GetPathNames();
    DialogImportQuestions program_questions(nullptr);
    ImportQuestions& questions = questions_ != nullptr ? *questions_ : program_questions;
    CImportProgressDlg progress(static_cast<int>(paths.size()), this);
    progress.Open();
    int k = 0;
    for (const std::string& path : paths) {
        progress.StartFile(++k, std::filesystem::path(path).filename().string());
        ImportDatabaseSamples(*project_, path, samples_, markers_, questions, &ledger_, &progress);
        if (progress.Cancelled()) break;  // the cancelled file changed nothing; later files are not read
    }
    progress.DestroyWindow();
    RefillLists();
}

int CCreateDatabaseDlg::ImportFile(const std::string& path, ImportQuestions& questions, TypedImportProgress* progress) {
    const int result = ImportDatabaseSamples(*project_, path, samples_, markers_, questions, &ledger_, progress);
    RefillLists();
    return result;
}

void CCreateDatabaseDlg::OnEditSample() {
    const int row = GetListView(res::IDC_CDB_SAMPLES).GetSelectionMark();
    PersonRecord* sample = row >= 0 ? samples_.GetAt(row + 1) : nullptr;
    if (sample == nullptr) {
        ui::MessageBox("Import/Select sample first", "Error");
        return;
    }
    const SampleEditSnapshot before = UnpackForEdit(*sample, ledger_);
    {
        CDNADataDlg entry(this);
        CDNADataDlg::RunForPerson(0, &samples_, &entry, row + 1, nullptr, nullptr, &markers_);
    }
    RepackAfterEdit(*sample, before, markers_, ledger_);
    RefillLists();
}

void CCreateDatabaseDlg::OnRemoveSamples() {
    const std::vector<int> rows = SelectedRowsLastFirst(GetListView(res::IDC_CDB_SAMPLES));
    if (rows.empty()) {
        ui::MessageBox("No samples to remove", "Error");
        return;
    }
    for (int row : rows) RemoveTypedSample(samples_, markers_, ledger_, row + 1);
    RefillLists();
}

void CCreateDatabaseDlg::OnRemoveAll() {
    if (ui::MessageBox("Are you sure you wish to remove all samples? (Markers will also be remove)", "Notification",
                       ui::MB_YESNO) != ui::IDYES)
        return;
    samples_.RemoveAll();
    markers_.RemoveAll();
    ledger_.Clear();
    edited_.clear();
    RefillLists();
}

void CCreateDatabaseDlg::OnEditMarker() {
    // The editor changes the name and the mutation values, which Create keeps.
    const int row = GetListView(res::IDC_CDB_MARKERS).GetSelectionMark();
    AlleleSystem* marker = row >= 0 ? markers_.GetAt(row + 1) : nullptr;
    if (marker == nullptr) {
        ui::MessageBox("No allele system to edit", "Error");
        return;
    }
    // The editor works on a copy holding frequencies, so the counts never pass through a division.
    ItemList<AlleleSystem> copy;
    copy.Append(std::make_unique<AlleleSystem>(*marker));
    AlleleSystem& shown = *copy.GetAt(1);
    for (AlleleRecord& allele : shown.alleles)
        allele.frequency = marker->database_size > 0 ? allele.frequency / marker->database_size : 0.0;
    {
        CAddAlleleSystemDlg editor(this);
        CAddAlleleSystemDlg::RunForSystem(nullptr, 1, defaults_, nullptr, &copy, nullptr, &editor);
    }
    const bool changed = shown.name != marker->name || shown.female_model != marker->female_model ||
                         shown.male_model != marker->male_model || shown.female_rate != marker->female_rate ||
                         shown.male_rate != marker->male_rate || shown.female_range != marker->female_range ||
                         shown.male_range != marker->male_range ||
                         shown.female_second_rate != marker->female_second_rate ||
                         shown.male_second_rate != marker->male_second_rate ||
                         shown.female_matrix != marker->female_matrix || shown.male_matrix != marker->male_matrix;
    if (changed) {
        marker->name = shown.name;
        marker->female_model = shown.female_model;
        marker->male_model = shown.male_model;
        marker->female_rate = shown.female_rate;
        marker->male_rate = shown.male_rate;
        marker->female_range = shown.female_range;
        marker->male_range = shown.male_range;
        marker->female_second_rate = shown.female_second_rate;
        marker->male_second_rate = shown.male_second_rate;
        marker->female_matrix = shown.female_matrix;
        marker->male_matrix = shown.male_matrix;
        edited_.insert(marker);
    }
    RefillLists();
}

void CCreateDatabaseDlg::OnRemoveMarkers() {
    const std::vector<int> rows = SelectedRowsLastFirst(GetListView(res::IDC_CDB_MARKERS));
    if (rows.empty()) {
        ui::MessageBox("No markers to remove", "Error");
        return;
    }
    for (int row : rows) {
        edited_.erase(markers_.GetAt(row + 1));
        RemoveTypedMarker(samples_, markers_, ledger_, row + 1);
    }
    RefillLists();
}

void CCreateDatabaseDlg::OnCreate() {
    const std::vector<std::string> empty = MarkersWithoutCounts(markers_);
    if (!empty.empty())
        ui::MessageBox("No alleles are counted for " + JoinNames(empty, ListedMessageNames(NamesOf(markers_))) +
                           "; the new database will be created without them.",
                       "Notification");
    if (ui::MessageBox("This will replace the open project by a new project holding only the new database, "
                       "continue?",
                       "Notification", ui::MB_YESNO) != ui::IDYES)
        return;
    if (ask_save_project_ && !ask_save_project_()) return;

    ItemList<AlleleSystem> systems = DatabaseFromCounts(markers_, edited_);
    samples_.RemoveAll();
    ledger_.Clear();
    edited_.clear();
    markers_.RemoveAll();
    RefillLists();

    const bool modified = project_->IsModified();
    project_->Reset();
    // A new project: its calculation parameters are those New and Open give every project, which its
    // file gives back, not the reset's own.
    if (project_->GetParameters() != nullptr) *project_->GetParameters() = project_->opening_parameters;
    if (modified) project_->SetModified();
    project_->databases.Append(std::make_unique<FrequencyDatabase>("Untitled database", std::move(systems)));
    project_->active_database = 1;
    LoadSystemsIntoEngines();
    created_ = true;

    bool saved = false;
    bool asking = ui::MessageBox("Do you want to save the new database?", {}, ui::MB_YESNO) == ui::IDYES;
    // The save names what the file would give back otherwise, as File > Save does, and No saves
    // nothing (counted frequencies are held as the file gives them back: they are never named).
    std::string changed;
    if (asking) {
        changed = SaveQuestion(*project_);
        asking = changed.empty() || ui::MessageBox(changed, "Warning", ui::MB_YESNO) == ui::IDYES;
    }
    while (asking) {
        asking = false;
        ui::FileDialog dialog(false, "gnr", "New database", ui::file_flags::kOverwritePrompt,
                              "Genarium files (*.gnr)|*.gnr|Txt files (*.txt)|*.txt|All Files (*.*)|*.*||", this);
        if (dialog.DoModal() != ui::IDOK) break;
        const std::string path = dialog.GetPathName();
        std::string reason;
        WriteFailure failure = WriteFailure::kNone;
        if (WriteProjectFile(*project_, path, &reason, &failure) == 0) {
            // Saved like any project: it takes the file and its name, and holds nothing unsaved.
            project_->saved_under_name = true;
            project_->SetFilePath(path);
            project_->SetName(ProjectNameFromPath(path));
            if (!changed.empty()) SavedAnyway(*project_);
            saved = true;
        } else if (AnotherPlaceHelps(failure)) {
            asking = ui::MessageBox("Could not save the new database to " + path + "\n" + reason +
                                        "\nSave it under another name?",
                                    "Error", ui::MB_YESNO) == ui::IDYES;
        } else {
            ui::MessageBox("Could not save the new database to " + path + "\n" + reason, "Error");
        }
    }
    if (saved) project_->modified = false;
    else project_->SetModified();
    EndDialog(kCreated);
}

bool CCreateDatabaseDlg::LoadSystemsIntoEngines() { return project_->ReloadSystems(); }

bool CCreateDatabaseDlg::AddSystemsToEngine(kinship_engine* engine, ItemList<AlleleSystem>& systems) {
    for (AlleleSystem& system : systems) {
        std::vector<double> frequencies;
        double sum = 0.0;
        for (const AlleleRecord& allele : system.alleles) sum += allele.frequency;
        for (const AlleleRecord& allele : system.alleles) frequencies.push_back(allele.frequency / sum);
        int position = -1;
        int code = 0;
        engine_add_system(engine, static_cast<int>(frequencies.size()), frequencies.data(), 0, 1, 1, 0.001, 0.001,
                          0.1, 0.1, 0.0, 0, &position, &code);
        if (code != 0) {
            // A system left out would shift every later one against the samples' positions.
            ui::MessageBox("Error when adding system " + MessageName(system.name) + "; the data are not checked.");
            return false;
        }
        system.engine_index = position;
    }
    return true;
}

void CCreateDatabaseDlg::OnCheckData() {
    if (!check_data_) return;
    CheckDataSet set = CheckDataFromCounts(markers_, samples_);
    EnginePtr engine = MakeEngine();
    ProjectData temporary;
    if (!AddSystemsToEngine(engine.get(), set.systems)) return;
    temporary.databases.Append(std::make_unique<FrequencyDatabase>("Untitled database", std::move(set.systems)));
    temporary.active_database = 1;
    BlindMatchList matches;
    DataCheckInputs inputs;
    inputs.samples = &set.samples;
    inputs.engine = engine.get();
    inputs.matches = &matches;
    inputs.databases = &temporary.databases;
    inputs.project = &temporary;
    inputs.parameters = temporary.GetParametersHolder();
    inputs.parent = this;
    check_data_(inputs);
}

void CCreateDatabaseDlg::OnStatistics() { WriteMarkerStatistics(); }

void CCreateDatabaseDlg::WriteMarkerStatistics() {
    ui::FileDialog dialog(false, "txt", "Statistics", ui::file_flags::kOverwritePrompt,
                          "Txt files (*.txt)|*.txt|All Files (*.*)|*.*||", this);
    if (dialog.DoModal() != ui::IDOK) return;
    const std::string path = dialog.GetPathName();
    FileWriter file(path);
    if (file.Open()) {
        WriteMarkerStatisticsTable(file.Stream(), markers_, samples_);
        file.Commit();
    }
    if (!file.Result().ok())
        ui::MessageBox("The statistics were not written.\n" + file.Result().reason, "Error");
}
