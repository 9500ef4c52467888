#include "search/familial_subset_dlg.h"

#include <optional>

#include <string>
#include <vector>

#include "case/progress_dlg.h"
#include "core/project/decimal_text.h"
#include "core/project/project_data.h"
#include "resources/familial_search_templates.h"
#include "resources/shell_ids.h"
#include "search/familial_subset.h"
#include "ui/ids.h"
#include "ui/typed_number.h"

namespace {

struct MethodText {
    const char* name;
    const char* label;
    const char* information;
};

// The profile-centred text says what alpha does: the threshold is the value below which a share
// alpha of simulated true relatives fall, so alpha is the share of true relatives removed.
constexpr MethodText kMethods[] = {
    {"Select method...", "Parameter", "Select method to display information"},
    {"LR threshold", "Threshold (LR)", "The method will select all matches above a certain\nLR threshold"},
    {"Top-k", "k", "The method will select the top-k matches"},
    {"Profile-centered", "alpha",
     "The method will select the matches where the LR is above a certain threshold. The threshold is found "
     "through conditional simulation that may be computer intense. The threshold is exceeded by a share "
     "1 - alpha of simulated true relatives: alpha is the share of true relatives that the selection removes "
     "(the true positive rate is 1 - alpha)"},
};

}  // namespace

CSelectSubsetDlg::CSelectSubsetDlg(ProjectData* project, FamilialMatchList* matches,
                                   const ItemList<PersonRecord>* database, const ItemList<PersonRecord>* profiles,
                                   ui::Window* parent)
    : ui::Dialog(res::FamilialSubsetTemplate(), parent), project_(project), matches_(matches), database_(database),
      profiles_(profiles) {}

bool CSelectSubsetDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Database subset");
    ui::ComboBox methods = GetComboBox(res::IDC_SUBSET_METHOD);
    methods.ResetContent();
    for (const MethodText& m : kMethods) methods.AddString(m.name);
    methods.SetCurSel(kSelect);
    OnMethodChange();
    return true;
}

const ui::MessageMap& CSelectSubsetDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_SUBSET_METHOD, ui::Notify::SelChange, &CSelectSubsetDlg::OnMethodChange},
        {res::IDC_SUBSET_APPLY, ui::Notify::Click, &CSelectSubsetDlg::OnApply},
        {res::IDC_SUBSET_CANCEL, ui::Notify::Click, &CSelectSubsetDlg::OnCancelButton},
    };
    return map;
}

void CSelectSubsetDlg::OnMethodChange() {
    int method = GetComboBox(res::IDC_SUBSET_METHOD).GetCurSel();
    if (method < kSelect || method > kProfileCentred) method = kSelect;
    EnableDlgItem(res::IDC_SUBSET_PARAMETER, method != kSelect);
    SetDlgItemText(res::IDC_SUBSET_PARAMETER_LABEL, kMethods[method].label);
    SetDlgItemText(res::IDC_SUBSET_INFO, kMethods[method].information);
}

void CSelectSubsetDlg::OnApply() {
    const int method = GetComboBox(res::IDC_SUBSET_METHOD).GetCurSel();
    if (method <= kSelect || method > kProfileCentred) {
        MessageBox("Select subset method", "Notification");
        return;
    }
    // A parameter that is not a number is refused, never read as 0 (which would keep everything).
    const std::optional<double> read = ui::ReadTypedNumber(GetDlgItemText(res::IDC_SUBSET_PARAMETER));
    const double v = read ? *read : 0.0;
    if (!read) {
        MessageBox("Parameter must be a number");
        return;
    }
    if (v < 0) {
        MessageBox("Parameter must be zero or positive value");
        return;
    }
    if (matches_ == nullptr) return;
    switch (method) {
        case kThreshold:
            SelectByThreshold(matches_->Matches(), v);
            break;
        case kTopK:
            if (v < 1) {
                MessageBox("k must be at least 1");
                return;
            }
            SelectTopK(matches_->Matches(), v);
            break;
        case kProfileCentred:
            if (!ApplyProfileCentred(v)) return;
            break;
    }
    EndDialog(kClosed);
}

bool CSelectSubsetDlg::ApplyProfileCentred(double alpha) {
    if (MessageBox("The profile-centered method currently only works with parent-child and (half/full) sibling "
                   "relations.\nOther matches will be removed, continue?",
                   "Notification", ui::MB_YESNO) != ui::IDYES)
        return false;
    if (alpha > 1) {
        MessageBox("Parameter must be a value between 0 and 1 (inclusive)");
        return false;
    }
    if (matches_->GetCount() > kProfileCentredMaxMatches)
        MessageBox("The profile-centered method will only be applied to the top 1000 matches,\ndue to computational "
                   "limits",
                   "Notification");
    if (project_ == nullptr || database_ == nullptr || profiles_ == nullptr) return false;
    const int count = std::min(matches_->GetCount(), kProfileCentredMaxMatches);
    CProgressDlg progress("Selection progress", 1, std::max(1, count), this, true);
    progress.Open();
    progress.SetStatusText("Simulating relatives of the candidates");
    const bool done = SelectProfileCentred(*project_, *matches_, *database_, *profiles_, alpha,
                                           static_cast<std::uint32_t>(project_->simulation_seed), [&](int) {
                                               progress.StepIt();
                                               return !progress.CancelRequested();
                                           });
    progress.DestroyWindow();
    return done;  // cancelled: nothing changed, the dialog stays open
}

void CSelectSubsetDlg::OnCancelButton() { EndDialog(kClosed); }
