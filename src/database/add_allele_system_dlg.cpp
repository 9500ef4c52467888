#include "database/add_allele_system_dlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/allele_insertion.h"
#include "core/project/allele_name.h"
#include "core/project/decimal_text.h"
#include "core/project/message_name.h"
#include "core/project/mutation_model.h"
#include "core/project/project_data.h"
#include "core/project/system_registration.h"
#include "core/project/text_compare.h"
#include "core/project/typing_walk.h"
#include "core/project/written_number.h"
#include "database/edit_mutation_model_dlg.h"
#include "database/user_matrix_file.h"
#include "case/window_messages.h"
#include "resources/database_templates.h"
#include "ui/services.h"
#include "ui/typed_number.h"

namespace {

constexpr const char* kRestAllele = "Rest allele";
constexpr const char* kSilentRow = "Silent Allele";
constexpr double kSumTolerance = 1e-8;

std::string FormatG(double value, int digits) {
    if (digits < 1) digits = 1;
    if (digits > 17) digits = 17;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

CAddAlleleSystemDlg::CAddAlleleSystemDlg(ui::Window* parent) : ui::Dialog(res::AlleleSystemTemplate(), parent) {}

CAddAlleleSystemDlg::~CAddAlleleSystemDlg() = default;

int CAddAlleleSystemDlg::RunForSystem(kinship_engine*, int n, const DefaultMutationSettings& defaults,
                                      ProjectData* project, ItemList<AlleleSystem>* systems, kinship_engine*,
                                      CAddAlleleSystemDlg* dialog) {
    // The engines are always the project's own: Save rebuilds both from the stored database.
    if (dialog == nullptr || systems == nullptr) return kClosed;
    CAddAlleleSystemDlg& d = *dialog;
    d.project_ = project;
    d.systems_ = systems;
    d.defaults_ = defaults;
    d.edited_allele_ = -1;
    d.modified_ = false;
    const AlleleSystem* stored = n >= 1 ? systems->GetAt(n) : nullptr;
    if (n >= 1 && stored == nullptr) return kClosed;
    d.position_ = stored ? n : 0;
    if (stored) {
        d.working_ = std::make_unique<AlleleSystem>(stored->name);
        int k = 0;
        for (const AlleleRecord& a : stored->alleles) {
            auto copy = std::make_unique<AlleleRecord>(a.name, a.frequency);
            copy->work_number = k++;
            d.working_->alleles.Append(std::move(copy));
        }
        d.stored_allele_count_ = k;
        d.options_ = {stored->database_size, stored->silent_frequency, stored->dropout_probability,
                      stored->minor_allele_frequency};
        d.male_ = {stored->male_model, stored->male_rate, stored->male_range, stored->male_second_rate,
                   NamedAllelePart(stored->male_matrix, k)};
        d.female_ = {stored->female_model, stored->female_rate, stored->female_range, stored->female_second_rate,
                     NamedAllelePart(stored->female_matrix, k)};
        d.name_text_ = stored->name;
    } else {
        d.working_ = std::make_unique<AlleleSystem>("");
        d.stored_allele_count_ = 0;
        d.options_ = AlleleSystemOptions{};
        d.male_ = {defaults.male_model, defaults.male_rate, defaults.range, defaults.male_second_rate, nullptr};
        d.female_ = {defaults.female_model, defaults.female_rate, defaults.range, defaults.female_second_rate, nullptr};
        d.name_text_.clear();
    }
    d.had_silent_ = d.options_.silent_frequency > 0.0;
    return d.DoModal();
}

bool CAddAlleleSystemDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText(position_ > 0 || CreateMode() ? "Edit Marker" : "New Marker");
    ui::ListView list = GetListView(res::IDC_SYS_ALLELES);
    list.SetExtendedStyle(true, true);
    list.InsertColumn(0, "Name", ui::Align::Left, 119);
    list.InsertColumn(1, "Frequency", ui::Align::Left, 108);
    SetDlgItemText(res::IDC_SYS_NAME, name_text_);
    RefillAlleleList();
    return true;
}

const ui::MessageMap& CAddAlleleSystemDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_SYS_ADD, ui::Notify::Click, &CAddAlleleSystemDlg::OnAdd},
        {res::IDC_SYS_EDIT, ui::Notify::Click, &CAddAlleleSystemDlg::OnEdit},
        {res::IDC_SYS_ALLELES, ui::Notify::DoubleClick, &CAddAlleleSystemDlg::OnEdit},
        {res::IDC_SYS_REMOVE, ui::Notify::Click, &CAddAlleleSystemDlg::OnRemove},
        {res::IDC_SYS_OPTIONS, ui::Notify::Click, &CAddAlleleSystemDlg::OnOptions},
        {res::IDC_SYS_MUTATIONS, ui::Notify::Click, &CAddAlleleSystemDlg::OnMutationModels},
        {res::IDC_SYS_SAVE, ui::Notify::Click, &CAddAlleleSystemDlg::OnSave},
        {res::IDC_SYS_CLOSE, ui::Notify::Click, &CAddAlleleSystemDlg::OnCloseButton},
    };
    return map;
}

void CAddAlleleSystemDlg::RefillAlleleList() {
    ui::ListView list = GetListView(res::IDC_SYS_ALLELES);
    list.DeleteAllItems();
    int row = 0;
    if (options_.silent_frequency > 0.0) {
        list.InsertItem(row, kSilentRow);
        list.SetItemText(row, 1, FormatG(options_.silent_frequency, 10));
        ++row;
    }
    const int digits = project_ ? project_->decimals : 10;
    const std::vector<std::string> names = ShownNames(working_->alleles);
    std::size_t k = 0;
    for (const AlleleRecord& a : working_->alleles) {
        list.InsertItem(row, names[k++]);
        list.SetItemText(row, 1, FormatG(a.frequency, digits));
        ++row;
    }
}

int CAddAlleleSystemDlg::AlleleAtRow(int row) const {
    if (row < 0) return -1;
    const int first = options_.silent_frequency > 0.0 ? 1 : 0;
    return row - first;  // -1 for the silent row
}

void CAddAlleleSystemDlg::OnAdd() {
    if (CreateMode()) {
        ui::MessageBox("Cannot add alleles while creating database, only edit mutation models");
        return;
    }
    const std::string typed = GetDlgItemText(res::IDC_SYS_ALLELE);
    // The name the project holds: "16.0" is the allele 16, "9,3" the allele 9.3.
    const std::string name = HeldAlleleName(typed);
    const std::string frequency_text = GetDlgItemText(res::IDC_SYS_FREQUENCY);
    if (name.empty()) {
        ui::MessageBox("Please specify a name for the allele", "Error");
        return;
    }
    if (frequency_text.empty()) {
        ui::MessageBox("Please specify a frequency for the allele", "Error");
        return;
    }
    const std::optional<double> read = ui::ReadTypedNumber(frequency_text);
    if (!read) {
        ui::MessageBox(ui::NotANumberMessage("Frequency", frequency_text), "Error");
        return;
    }
    const double frequency = *read;
    if (frequency == 0.0) {
        ui::MessageBox("Incorrect frequency", "Error");
        return;
    }
    if (frequency < 0.0) {
        ui::MessageBox("Cannot have negative frequency", "Error");
        return;
    }
    if (frequency > 1.0) {
        ui::MessageBox("Cannot have a frequency above 1.0", "Error");
        return;
    }
    if (frequency < options_.minimum_frequency &&
        ui::MessageBox("Frequency is below minimum allele frequency, add anyway?", "Notification", ui::MB_YESNO) !=
            ui::IDYES)
        return;
    ItemList<AlleleRecord>& alleles = working_->alleles;
    int k = 0;
    for (const AlleleRecord& a : alleles) {
        // Project files find alleles ignoring letter case: "x" beside "X" would be one allele there.
        if (k++ != edited_allele_ && EqualIgnoringCase(a.name, name)) {
            ui::MessageBox("Allele name already exists", "Error");
            return;
        }
    }
    if (name != typed) {
        const auto [typed_shown, held_shown] = MessageNames(typed, name);
        ui::MessageBox("The allele " + typed_shown + " is held as " + held_shown, "Notification");
    }
    AlleleRecord* edited = edited_allele_ >= 0 ? alleles.GetAt(edited_allele_ + 1) : nullptr;
    if (edited != nullptr && edited->name == name) {
        edited->frequency = frequency;
    } else {
        // A renamed allele keeps its stored position, so that the typings that carry it follow it.
        int stored_position = -1;
        if (edited != nullptr) {
            stored_position = edited->work_number;
            alleles.RemoveAt(edited_allele_ + 1);
        }
        auto record = std::make_unique<AlleleRecord>(name, frequency);
        record->work_number = stored_position;
        const int place = SortedAllelePlace(alleles, name);
        alleles.InsertAt(place, std::move(record));
        // A user matrix's rows and columns follow a renamed allele to its new place.
        if (edited != nullptr)
            for (MutationSide* side : {&male_, &female_})
                side->matrix = MoveAlleleInMatrix(side->matrix, edited_allele_, place - 1);
        modified_ = true;
    }
    RefillAlleleList();
    edited_allele_ = -1;
    SetDlgItemText(res::IDC_SYS_ADD, "Add");
    SetDlgItemText(res::IDC_SYS_ALLELE, "");
    SetDlgItemText(res::IDC_SYS_FREQUENCY, "");
}

void CAddAlleleSystemDlg::OnEdit() {
    if (CreateMode()) {
        ui::MessageBox("Cannot edit alleles while creating database, only edit mutation models");
        return;
    }
    ui::ListView list = GetListView(res::IDC_SYS_ALLELES);
    const int row = list.GetSelectionMark();
    if (row < 0) {
        ui::MessageBox("No allele to edit", "Error");
        return;
    }
    const int k = AlleleAtRow(row);
    if (k < 0) {
        ui::MessageBox("Edit Silent Allele in Options", "Error");
        return;
    }
    const AlleleRecord* allele = working_->alleles.GetAt(k + 1);
    if (allele == nullptr) return;
    SetDlgItemText(res::IDC_SYS_ADD, "Edit");
    modified_ = true;
    SetDlgItemText(res::IDC_SYS_ALLELE, allele->name);
    SetDlgItemText(res::IDC_SYS_FREQUENCY, FormatG(allele->frequency, 10));
    edited_allele_ = k;
}

void CAddAlleleSystemDlg::OnRemove() {
    if (CreateMode()) {
        ui::MessageBox("Cannot remove alleles while creating database, only edit mutation models");
        return;
    }
    ui::ListView list = GetListView(res::IDC_SYS_ALLELES);
    const int row = list.GetSelectionMark();
    if (row < 0) {
        ui::MessageBox("No alleles to remove", "Error");
        return;
    }
    const int k = AlleleAtRow(row);
    if (k < 0) {
        options_.silent_frequency = 0.0;
        RefillAlleleList();
    } else {
        list.DeleteItem(row);
        working_->alleles.RemoveAt(k + 1);
    }
    // An allele edit in progress would otherwise name another allele now.
    if (edited_allele_ >= 0) {
        edited_allele_ = -1;
        SetDlgItemText(res::IDC_SYS_ADD, "Add");
    }
    modified_ = true;
}

void CAddAlleleSystemDlg::OnOptions() {
    if (CreateMode()) {
        ui::MessageBox("Cannot change options of allele systems when creating databases");
        return;
    }
    CAlleleOptionDlg options(this);
    options.DoModal();
    modified_ = true;
    RefillAlleleList();
}

void CAddAlleleSystemDlg::OnMutationModels() {
    const DefaultMutationSettings defaults = CreateMode() ? DefaultMutationSettings{} : defaults_;
    CEditMutationModelDlg editor(male_.model, female_.model, male_.rate, female_.rate, male_.range, female_.range,
                                 male_.second_rate, female_.second_rate, defaults, working_->AlleleCount(), this);
    editor.SetUserMatrices(male_.matrix, female_.matrix);
    editor.DoModal();
    if (!editor.IsSaved()) return;
    male_ = editor.Male();
    female_ = editor.Female();
    modified_ = true;
}

void CAddAlleleSystemDlg::OnCloseButton() {
    if (ui::MessageBox("Close without saving?", "Save allele system", ui::MB_OKCANCEL) != ui::IDOK) return;
    EndDialog(kClosed);
}

void CAddAlleleSystemDlg::OnCancel() { OnCloseButton(); }

void CAddAlleleSystemDlg::OnClose() { OnCloseButton(); }

void CAddAlleleSystemDlg::SaveCreateMode() {
    AlleleSystem* stored = systems_->GetAt(position_);
    if (stored != nullptr) {
        stored->name = GetDlgItemText(res::IDC_SYS_NAME);
        stored->male_model = male_.model;
        stored->female_model = female_.model;
        stored->male_rate = male_.rate;
        stored->female_rate = female_.rate;
        stored->male_range = male_.range;
        stored->female_range = female_.range;
        stored->male_second_rate = male_.second_rate;
        stored->female_second_rate = female_.second_rate;
        const bool silent = stored->HasSilentAllele();
        stored->male_matrix = male_.model == kMutationUserMatrix ? WithSilentAllele(male_.matrix, silent) : nullptr;
        stored->female_matrix =
            female_.model == kMutationUserMatrix ? WithSilentAllele(female_.matrix, silent) : nullptr;
    }
    EndDialog(kClosed);
}

CAddAlleleSystemDlg::EditorState CAddAlleleSystemDlg::CaptureState() const {
    EditorState state;
    for (const AlleleRecord& a : working_->alleles) state.alleles.push_back({a.name, a.frequency, a.work_number});
    state.silent_frequency = options_.silent_frequency;
    state.male_range = male_.range;
    state.female_range = female_.range;
    state.modified = modified_;
    return state;
}

void CAddAlleleSystemDlg::RestoreState(const EditorState& state) {
    working_->alleles.RemoveAll();
    for (const EditorState::Allele& a : state.alleles) {
        auto record = std::make_unique<AlleleRecord>(a.name, a.frequency);
        record->work_number = a.work_number;
        working_->alleles.Append(std::move(record));
    }
    options_.silent_frequency = state.silent_frequency;
    male_.range = state.male_range;
    female_.range = state.female_range;
    modified_ = state.modified;
    RefillAlleleList();
}

bool CAddAlleleSystemDlg::AskScaling(double& divisor) {
    double sum = options_.silent_frequency;
    for (const AlleleRecord& a : working_->alleles) sum += a.frequency;
    const double d = 1.0 - sum;
    divisor = sum;
    if (d >= kSumTolerance) {
        AlleleRecord* last = working_->alleles.GetAt(working_->AlleleCount());
        const bool rest_last = last != nullptr && last->name == kRestAllele;
        const std::string text =
            rest_last ? "Allele frequencies do not sum up to 1.0! Do you want to scale?\n(If No, the rest allele "
                        "frequency will be changed to " + FormatG(last->frequency + d, 10) + ")"
                      : "Allele frequencies do not sum up to 1.0! Do you want to scale?\n(If No, a rest allele with "
                        "frequency " + FormatG(d, 10) + " will be added)";
        const int answer = ui::MessageBox(text, "Notification", ui::MB_YESNOCANCEL);
        if (answer == ui::IDCANCEL) return false;
        if (answer == ui::IDNO) {
            if (rest_last) {
                last->frequency += d;
            } else {
                working_->alleles.Append(std::make_unique<AlleleRecord>(kRestAllele, d));
                modified_ = true;
            }
            divisor = 1.0;
        }
    } else if (sum - 1.0 >= kSumTolerance) {
        if (ui::MessageBox("Allele frequencies sum to " + FormatG(sum, 10) + "! Do you want to scale?",
                           "Notification", ui::MB_YESNO) != ui::IDYES)
            return false;
    }
    return true;
}

std::vector<int> CAddAlleleSystemDlg::AlleleMap() const {
    std::vector<int> map(stored_allele_count_, -1);
    int position = 0;
    for (const AlleleRecord& a : working_->alleles) {
        if (a.work_number >= 0 && a.work_number < stored_allele_count_) map[a.work_number] = position;
        ++position;
    }
    if (had_silent_) map.push_back(options_.silent_frequency > 0.0 ? working_->AlleleCount() : -1);
    return map;
}

bool CAddAlleleSystemDlg::ConfirmDroppedTypings(const std::vector<int>& map) {
    // typings carrying each removed allele (0-based old position)
    std::map<int, int> carried;
    const int size = static_cast<int>(map.size());
    WalkTypings(*project_, nullptr, [&](TypingRef& t) {
        if (*t.system != position_) return true;
        for (std::size_t i = 0; i < t.alleles.size(); ++i) {
            const int a = *t.alleles[i];
            if (a < 1 || a > size || map[a - 1] >= 0) continue;
            bool counted = false;  // a homozygous typing counts once
            for (std::size_t j = 0; j < i; ++j) counted = counted || *t.alleles[j] == a;
            if (!counted) ++carried[a - 1];
        }
        return true;
    });
    if (carried.empty()) return true;
    const AlleleSystem* stored = systems_->GetAt(position_);
    std::string text;
    for (const auto& [k, count] : carried) {
        const AlleleRecord* allele = stored ? stored->alleles.GetAt(k + 1) : nullptr;
        const std::string name = allele ? allele->name : std::string(kSilentRow);
        text += "Allele " + MessageName(name) + " is removed, and " + std::to_string(count) +
                (count == 1 ? " stored typing carries it.\n" : " stored typings carry it.\n");
    }
    text += "Those typings will be deleted. Save anyway?";
    return ui::MessageBox(text, "Confirm", ui::MB_YESNO) == ui::IDYES;
}

std::unique_ptr<AlleleSystem> CAddAlleleSystemDlg::MakeStoredSystem(std::string& problem) const {
    auto system = std::make_unique<AlleleSystem>(name_text_);
    int k = 0;
    for (const AlleleRecord& a : working_->alleles) {
        auto copy = std::make_unique<AlleleRecord>(a.name, a.frequency);
        copy->work_number = k++;
        system->alleles.Append(std::move(copy));
    }
    system->database_size = options_.database_size;
    system->silent_frequency = options_.silent_frequency;
    system->dropout_probability = options_.dropout_probability;
    system->minor_allele_frequency = options_.minimum_frequency;
    system->male_model = male_.model;
    system->female_model = female_.model;
    system->male_rate = male_.rate;
    system->female_rate = female_.rate;
    system->male_range = male_.range;
    system->female_range = female_.range;
    system->male_second_rate = male_.second_rate;
    system->female_second_rate = female_.second_rate;
    const AlleleSystem* stored = position_ > 0 ? systems_->GetAt(position_) : nullptr;
    if (stored != nullptr) {
        system->included = stored->included;
        system->engine_index = stored->engine_index;
    }
    const bool silent = system->HasSilentAllele();
    for (const auto& [side, target, label] : {std::tuple{&male_, &system->male_matrix, "male"},
                                              std::tuple{&female_, &system->female_matrix, "female"}}) {
        if (side->model != kMutationUserMatrix) continue;
        if (!side->matrix || side->matrix->Size() != k) {
            problem = "The " + std::string(label) + " mutation matrix read from a file has " +
                      std::to_string(side->matrix ? side->matrix->Size() : 0) + " rows, but the system has " +
                      std::to_string(k) + " alleles: read the matrix again for the alleles as they are now";
            return nullptr;
        }
        *target = WithSilentAllele(side->matrix, silent);
    }
    system->RebuildFrequencyVector();
    return system;
}

void CAddAlleleSystemDlg::RenameTypingAlleles() {
    const AlleleSystem* system = systems_->GetAt(position_);
    if (system == nullptr) return;
    WalkTypings(*project_, nullptr, [&](TypingRef& t) {
        if (*t.system != position_ || t.observation == nullptr) return true;
        DnaObservation& o = *t.observation;
        auto name_of = [&](int a, const std::string& old) {
            const AlleleRecord* allele = system->alleles.GetAt(a);
            return old.empty() || allele == nullptr ? old : allele->name;
        };
        o.SetAlleleNames(name_of(o.allele1, o.allele1_name), name_of(o.allele2, o.allele2_name));
        return true;
    });
}

void CAddAlleleSystemDlg::OnSave() {
    name_text_ = GetDlgItemText(res::IDC_SYS_NAME);
    if (CreateMode()) {
        SaveCreateMode();
        return;
    }
    if (Blank(name_text_)) {
        ui::MessageBox("Specify a name", "Error");
        return;
    }
    if (working_->AlleleCount() < 2) {
        ui::MessageBox("At least two alleles needed", "Error");
        return;
    }
    // Scaling, a rest allele and the ranges are Save's own changes: a Save that stops after them
    // (a No, a Cancel, a refusal) gives the window back as it was before Save.
    const EditorState before = CaptureState();
    double divisor = 1.0;
    if (!AskScaling(divisor)) {
        RestoreState(before);
        return;
    }
    if (divisor != 1.0) {
        // Scaled as a project file will give the frequencies back, so that saving changes none.
        std::vector<double> frequencies;
        for (const AlleleRecord& a : working_->alleles) frequencies.push_back(a.frequency);
        frequencies.push_back(options_.silent_frequency > 0.0 ? options_.silent_frequency : 0.0);
        if (RescaleAsWritten(frequencies)) {
            std::size_t i = 0;
            for (AlleleRecord& a : working_->alleles) a.frequency = frequencies[i++];
            if (options_.silent_frequency > 0.0) options_.silent_frequency = frequencies.back();
        }
    }
    RefillAlleleList();
    for (MutationSide* side : {&male_, &female_})
        if (side->model == kMutationEqual || side->model == kMutationProportional) side->range = 0.1;

    std::string problem;
    std::unique_ptr<AlleleSystem> system = MakeStoredSystem(problem);
    if (!system) {
        RestoreState(before);
        ui::MessageBox(problem, "Error");
        return;
    }
    // A scratch engine refuses exactly what the project's engines would; they are rebuilt only
    // once the system is known to fit, so a refusal leaves them mirroring the stored database.
    {
        EnginePtr scratch = MakeEngine();
        const EngineSystemArguments args = MakeEngineSystemArguments(*system, false);
        int engine_position = -1;
        if (AddSystemToEngine(scratch.get(), args, &engine_position) != 0) {
            RestoreState(before);
            ui::MessageBox("Error adding/editing allele system");
            return;
        }
    }
    const bool remap = position_ > 0 && modified_;
    std::vector<int> map;
    bool renamed = false;
    if (remap) {
        map = AlleleMap();
        if (std::find(map.begin(), map.end(), -1) != map.end() && !ConfirmDroppedTypings(map)) {
            RestoreState(before);
            return;
        }
        const AlleleSystem* stored = systems_->GetAt(position_);
        for (const AlleleRecord& a : working_->alleles) {
            const AlleleRecord* old = a.work_number >= 0 ? stored->alleles.GetAt(a.work_number + 1) : nullptr;
            renamed = renamed || (old != nullptr && old->name != a.name);
        }
    }

    // Results are stale only once something is stored: a Save that stops leaves the project alone.
    project_->InvalidateResults();
    if (position_ > 0) {
        systems_->RemoveAt(position_);
        systems_->InsertAt(position_, std::move(system));
    } else {
        systems_->Append(std::move(system));
    }
    if (remap) {
        project_->RemapAlleleIndices(position_, map, WindowMessages());
        if (renamed) RenameTypingAlleles();
    } else {
        project_->ReloadSystems(WindowMessages());
    }
    project_->InvalidateResults();
    EndDialog(kClosed);
}

// ---- CAlleleOptionDlg ----

CAlleleOptionDlg::CAlleleOptionDlg(CAddAlleleSystemDlg* system_window)
    : ui::Dialog(res::AlleleOptionsTemplate(), system_window), system_window_(system_window) {}

bool CAlleleOptionDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Options");
    const AlleleSystemOptions& o = system_window_->Options();
    SetDlgItemText(res::IDC_OPT_SIZE, std::to_string(o.database_size));
    SetDlgItemText(res::IDC_OPT_SILENT, FormatG(o.silent_frequency, 8));
    SetDlgItemText(res::IDC_OPT_DROPOUT, FormatG(o.dropout_probability, 6));
    SetDlgItemText(res::IDC_OPT_MAF, FormatG(o.minimum_frequency, 6));
    return true;
}

const ui::MessageMap& CAlleleOptionDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_OPT_SAVE, ui::Notify::Click, &CAlleleOptionDlg::OnSave},
        {res::IDC_OPT_CANCEL, ui::Notify::Click, &CAlleleOptionDlg::OnCancelButton},
    };
    return map;
}

void CAlleleOptionDlg::OnSave() {
    AlleleSystemOptions& o = system_window_->Options();
    const std::optional<long long> size_read = ui::ReadTypedWholeNumber(GetDlgItemText(res::IDC_OPT_SIZE));
    const long long size = size_read ? *size_read : 0;
    if (size == 0) {
        ui::MessageBox("Enter valid database size", "Error");
        return;
    }
    const std::optional<double> silent_read = ui::ReadTypedNumber(GetDlgItemText(res::IDC_OPT_SILENT));
    const double silent = silent_read ? *silent_read : -1.0;
    if (!(silent >= 0.0 && silent <= 1.0)) {
        ui::MessageBox("Enter valid silent allele frequency", "Error");
        return;
    }
    const std::optional<double> maf_read = ui::ReadTypedNumber(GetDlgItemText(res::IDC_OPT_MAF));
    const double maf = maf_read ? *maf_read : -1.0;
    if (!(maf >= 0.0 && maf <= 1.0)) {
        ui::MessageBox("Enter valid Minimum allele frequency", "Error");
        return;
    }
    if (maf != o.minimum_frequency) {
        bool below = false;
        for (const AlleleRecord& a : system_window_->WorkingAlleles()) below = below || a.frequency < maf;
        if (below && ui::MessageBox("Some allele frequencies are below the MAF, change the indicated frequencies?\n"
                                    "(Normalizing the database may be necessary)",
                                    "Notification", ui::MB_YESNO) == ui::IDYES) {
            for (AlleleRecord& a : system_window_->WorkingAlleles())
                if (a.frequency < maf) a.frequency = maf;
        }
    }
    if (size < 1 || size > 2147483647L) {
        ui::MessageBox("Enter valid database size", "Error");
        return;
    }
    if (silent >= 1.0) {
        ui::MessageBox("Enter valid silent allele frequency", "Error");
        return;
    }
    const std::optional<double> dropout_read = ui::ReadTypedNumber(GetDlgItemText(res::IDC_OPT_DROPOUT));
    const double dropout = dropout_read ? *dropout_read : -1.0;
    if (!(dropout >= 0.0 && dropout <= 1.0)) {
        ui::MessageBox("Enter valid dropout probability", "Error");
        return;
    }
    o.database_size = static_cast<int>(size);
    o.silent_frequency = silent;
    o.dropout_probability = dropout;
    o.minimum_frequency = maf;
    if (ProjectData* project = system_window_->Project()) project->InvalidateResults();
    EndDialog(kClosed);
}

void CAlleleOptionDlg::OnCancelButton() { EndDialog(kClosed); }

void CAlleleOptionDlg::OnCancel() { OnCancelButton(); }
