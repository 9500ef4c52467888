#include "ui/dialog.h"

#include <string>

#include "ui/host.h"
#include "ui/services.h"

namespace ui {
namespace {

// Hands an exchange the dialog's controls and message box.
class DialogExchangeControls final : public ExchangeControls {
 public:
  explicit DialogExchangeControls(Dialog& dialog) : dialog_(dialog) {}
  Control GetControl(int id) override { return dialog_.GetControl(id); }
  CheckBox GetCheckBox(int id) override { return dialog_.GetCheckBox(id); }
  ComboBox GetComboBox(int id) override { return dialog_.GetComboBox(id); }
  std::vector<ControlModel*> RadioGroupOf(int first_id) override { return dialog_.RadioGroupOf(first_id); }
  void ShowMessage(const std::string& text) override { dialog_.MessageBox(text, {}, MB_OK); }

 private:
  Dialog& dialog_;
};

}  // namespace

// The two control operations that tell the owning dialog (an edit's Change, the focus) live
// with the dialog, so that controls need nothing of it but its name.
void Control::SetWindowText(const std::string& text) {
  if (m_->kind == ControlKind::ComboBox) {  // a drop-down list shows its selection only
    for (size_t i = 0; i < m_->items.size(); ++i) {
      if (m_->items[i] == text) {
        m_->selection = static_cast<int>(i);
        m_->Touch(Aspect::Selection);
        return;
      }
    }
    return;
  }
  m_->text = text;
  m_->text_selected = false;
  m_->Touch(Aspect::Text);
  if (m_->kind == ControlKind::Edit && m_->owner) m_->owner->Route(m_->id, Notify::Change);
}

void Control::SetFocus() {
  if (m_->owner) m_->owner->set_focus_id(m_->id);
  m_->Touch(Aspect::Focus);
}

Dialog::Dialog(const DialogTemplate& tmpl, Window* parent) : Window(parent), template_(&tmpl) {
  title_ = tmpl.title;
}

Dialog::~Dialog() {
  // A modeless window still open goes with its object.
  if (open_ && !modal_) {
    if (Host* host = CurrentHostOrNull()) host->DestroyModeless(*this);
    open_ = false;
  }
}

int Dialog::DoModal() {
  return CurrentHost().RunModal(*this);
}

bool Dialog::Create(Window* owner) {
  if (open_) return true;
  if (owner) parent_ = owner;
  return CurrentHost().CreateModeless(*this, parent_);
}

void Dialog::DestroyWindow() {
  if (!open_) return;
  if (modal_) {  // a modal dialog destroys itself by ending its run
    EndDialog(IDCANCEL);
    return;
  }
  CurrentHost().DestroyModeless(*this);
}

void Dialog::ShowWindow(bool show) {
  visible_ = show;
  if (peer_) peer_->ShowChanged();
}

void Dialog::MoveWindow(int x, int y) {
  x_ = x;
  y_ = y;
  if (peer_) peer_->Moved();
}

void Dialog::UpdateWindow() {
  if (peer_) peer_->Repaint();
}

void Dialog::PumpInput() {
  if (peer_) peer_->TakeInput();
}

void Dialog::EndDialog(int code) {
  end_marked_ = true;
  end_code_ = code;
  if (depth_ == 0 && peer_) peer_->EndMarked();
}

bool Dialog::UpdateData(bool save_and_validate) {
  if (!open_) return false;
  DialogExchangeControls controls(*this);
  DataExchange dx(controls, save_and_validate);
  DoDataExchange(dx);
  return !dx.failed();
}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::DoDataExchange(DataExchange&) {}

void Dialog::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void Dialog::OnCancel() {
  EndDialog(IDCANCEL);
}

void Dialog::OnClose() {
  Command(IDCANCEL);
}

// ---- controls

ControlModel* Dialog::FindControl(int id) {
  for (auto& c : controls_) {
    if (c->id == id) return c.get();
  }
  return nullptr;
}

ControlModel& Dialog::Need(int id, ControlKind kind, bool any_kind) {
  ControlModel* c = FindControl(id);
  bool kind_ok = c && (any_kind || c->kind == kind ||
                       (kind == ControlKind::CheckBox && c->kind == ControlKind::RadioButton));
  if (kind_ok) return *c;
  std::string what = "dialog \"" + title_ + "\" (template " + std::to_string(template_->id) + ")";
  if (!open_) {
    what += " is not open; control " + std::to_string(id) + " was addressed";
  } else if (!c) {
    what += " has no control " + std::to_string(id);
  } else {
    what += ": control " + std::to_string(id) + " is a " + KindName(c->kind) + ", not a " +
            KindName(kind);
  }
  CurrentHost().Fault(what);
  scratch_ = ControlModel{};
  scratch_.kind = kind;
  scratch_.id = id;
  return scratch_;
}

Control Dialog::GetControl(int id) { return Control(&Need(id, ControlKind::Static, true)); }
Static Dialog::GetStatic(int id) { return Static(&Need(id, ControlKind::Static, true)); }
GroupBox Dialog::GetGroupBox(int id) { return GroupBox(&Need(id, ControlKind::GroupBox)); }
Button Dialog::GetButton(int id) { return Button(&Need(id, ControlKind::Button, true)); }
Edit Dialog::GetEdit(int id) { return Edit(&Need(id, ControlKind::Edit)); }
CheckBox Dialog::GetCheckBox(int id) { return CheckBox(&Need(id, ControlKind::CheckBox)); }
RadioButton Dialog::GetRadioButton(int id) {
  return RadioButton(&Need(id, ControlKind::RadioButton));
}
ComboBox Dialog::GetComboBox(int id) { return ComboBox(&Need(id, ControlKind::ComboBox)); }
ListView Dialog::GetListView(int id) { return ListView(&Need(id, ControlKind::ListView)); }
ProgressBar Dialog::GetProgressBar(int id) {
  return ProgressBar(&Need(id, ControlKind::ProgressBar));
}
Link Dialog::GetLink(int id) { return Link(&Need(id, ControlKind::Link)); }

void Dialog::SetDlgItemText(int id, const std::string& text) { GetControl(id).SetWindowText(text); }
std::string Dialog::GetDlgItemText(int id) { return GetControl(id).GetWindowText(); }
void Dialog::CheckDlgButton(int id, int state) { GetCheckBox(id).SetCheck(state); }
int Dialog::IsDlgButtonChecked(int id) { return GetCheckBox(id).GetCheck(); }
void Dialog::EnableDlgItem(int id, bool enable) { GetControl(id).EnableWindow(enable); }

void Dialog::CheckRadioButton(int first_id, int last_id, int checked_id) {
  for (auto& c : controls_) {
    if (c->id >= first_id && c->id <= last_id &&
        (c->kind == ControlKind::RadioButton || c->kind == ControlKind::CheckBox)) {
      CheckBox(c.get()).SetCheck(c->id == checked_id);
    }
  }
}

int Dialog::GetDefID() const {
  if (def_id_ != 0) return def_id_;
  for (const ControlTemplate& t : template_->controls) {
    if (t.kind == ControlKind::Button && (t.styles & style::kDefault)) return t.id;
  }
  return IDOK;
}

void Dialog::SetDefID(int id) { def_id_ = id; }

std::vector<ControlModel*> Dialog::RadioGroupOf(int id) {
  // A group runs from a radio button with the group style (or the first of a run) through
  // the following radio buttons up to the next group start or non-radio control.
  std::vector<ControlModel*> group;
  bool found = false;
  for (auto& c : controls_) {
    bool radio = c->kind == ControlKind::RadioButton;
    bool starts = !radio || (c->styles & style::kGroup);
    if (starts) {
      if (found) break;
      group.clear();
    }
    if (!radio) continue;
    group.push_back(c.get());
    if (c->id == id) found = true;
  }
  if (!found) {
    Need(id, ControlKind::RadioButton);  // reports the fault
    return {};
  }
  return group;
}

// ---- runs

bool Dialog::BeginRun(bool modal) {
  controls_.clear();
  for (const ControlTemplate& t : template_->controls) {
    auto m = std::make_unique<ControlModel>();
    m->kind = t.kind;
    m->id = t.id;
    m->styles = t.styles;
    m->rect = t.rect;
    m->owner = this;
    m->enabled = !(t.styles & style::kDisabled);
    m->visible = !(t.styles & style::kHidden);
    if (t.kind == ControlKind::Link) {
      m->text = t.text;
      m->target = t.text;
    } else if (t.kind != ControlKind::ComboBox && t.kind != ControlKind::ListView) {
      m->text = t.text;
    }
    controls_.push_back(std::move(m));
  }
  title_ = template_->title;
  open_ = true;
  modal_ = modal;
  end_marked_ = false;
  end_code_ = IDCANCEL;
  def_id_ = 0;
  focus_id_ = 0;
  depth_ = 1;  // OnInitDialog is handled like input: an EndDialog in it takes effect after it
  OnInitDialog();
  depth_ = 0;
  return !end_marked_;
}

int Dialog::FinishRun() {
  for (auto& c : controls_) c->peer = nullptr;
  controls_.clear();
  open_ = false;
  visible_ = false;
  peer_ = nullptr;
  return end_code_;
}

// ---- user input

void Dialog::Route(int id, Notify code, int row, int column) {
  NotifyInfo saved = notify_;
  notify_ = NotifyInfo{id, code, row, column};
  Dispatch(id, code);
  notify_ = saved;
}

void Dialog::Command(int id) {
  NotifyInfo saved = notify_;
  notify_ = NotifyInfo{id, Notify::Click, -1, -1};
  if (!Dispatch(id, Notify::Click)) {
    if (id == IDOK) OnOK();
    else if (id == IDCANCEL) OnCancel();
  }
  notify_ = saved;
}

void Dialog::AfterInput() {
  if (--depth_ == 0 && end_marked_ && peer_) peer_->EndMarked();
}

void Dialog::user_click(int id) {
  ControlModel* c = FindControl(id);
  if (!c || !c->enabled) return;
  ++depth_;
  if (c->kind == ControlKind::CheckBox) {
    c->check = c->check ? 0 : 1;  // toggled before the handler sees the click
    c->Touch(Aspect::Check);
  } else if (c->kind == ControlKind::RadioButton) {
    for (ControlModel* r : RadioGroupOf(id)) {
      int want = r == c ? 1 : 0;
      if (r->check != want) {
        r->check = want;
        r->Touch(Aspect::Check);
      }
    }
  }
  focus_id_ = id;
  Command(id);
  AfterInput();
}

void Dialog::user_focus(int id) {
  ControlModel* c = FindControl(id);
  if (!c) return;
  focus_id_ = id;
  if (c->kind != ControlKind::Edit) return;
  // A field still showing its prompt offers it whole, so that what the user types replaces it.
  c->text_selected = !c->prompt.empty() && c->text == c->prompt;
  if (c->text_selected) c->Touch(Aspect::Selection);
}

void Dialog::user_type(int id, const std::string& text) {
  ControlModel* c = FindControl(id);
  if (!c || !c->enabled || c->kind != ControlKind::Edit) return;
  ++depth_;
  focus_id_ = id;
  c->text = text;
  c->text_selected = false;
  c->Touch(Aspect::Text);
  Route(id, Notify::Change);
  AfterInput();
}

void Dialog::user_select(int id, int index) {
  ControlModel* c = FindControl(id);
  if (!c || !c->enabled || c->kind != ControlKind::ComboBox) return;
  if (index < -1 || index >= static_cast<int>(c->items.size())) return;
  ++depth_;
  focus_id_ = id;
  c->selection = index;
  c->Touch(Aspect::Selection);
  Route(id, Notify::SelChange);
  AfterInput();
}

void Dialog::user_row_click(int id, int row, bool double_click, bool extend) {
  ControlModel* c = FindControl(id);
  if (!c || !c->enabled || c->kind != ControlKind::ListView) return;
  if (row >= static_cast<int>(c->rows.size())) row = -1;
  ++depth_;
  focus_id_ = id;
  bool single = (c->styles & style::kSingleSel) != 0;
  if (row < 0) {
    // A click on the empty area below the rows clears the selection; the focused row keeps
    // its outline but is no longer selected, so the mark leaves it.
    for (ListRow& r : c->rows) r.selected = false;
  } else {
    if (extend && !single) {
      c->rows[row].selected = !c->rows[row].selected;  // a Ctrl+click may deselect the row
    } else {
      for (ListRow& r : c->rows) r.selected = false;
      c->rows[row].selected = true;
    }
    for (ListRow& r : c->rows) r.focused = false;
    c->rows[row].focused = true;
  }
  SettleSelectionMark(*c);
  c->Touch(Aspect::RowState, -1);
  Route(id, Notify::RowClick, row, -1);
  if (double_click) Route(id, Notify::DoubleClick, row, -1);
  AfterInput();
}

void Dialog::user_column_click(int id, int column) {
  ControlModel* c = FindControl(id);
  if (!c || !c->enabled || c->kind != ControlKind::ListView) return;
  ++depth_;
  Route(id, Notify::ColumnClick, -1, column);
  AfterInput();
}

void Dialog::user_link(int id) {
  ControlModel* c = FindControl(id);
  if (!c || !c->enabled || c->kind != ControlKind::Link) return;
  ++depth_;
  if (!Dispatch(id, Notify::LinkClick) && !c->target.empty()) ShellOpen(c->target);
  AfterInput();
}

void Dialog::user_list_notify(int id, Notify code, int row, int column) {
  ControlModel* c = FindControl(id);
  if (!c || !c->enabled || c->kind != ControlKind::ListView) return;
  ++depth_;
  focus_id_ = id;
  Route(id, code, row, column);
  AfterInput();
}

void Dialog::user_enter() {
  int id = GetDefID();
  ControlModel* c = FindControl(id);
  if (c && !c->enabled) return;  // a disabled default button does nothing
  ++depth_;
  Command(id);
  AfterInput();
}

void Dialog::user_escape() {
  ControlModel* c = FindControl(IDCANCEL);
  if (c && !c->enabled) return;
  ++depth_;
  Command(IDCANCEL);
  AfterInput();
}

void Dialog::user_close() {
  ++depth_;
  OnClose();
  AfterInput();
}

void Dialog::sync_list_selection(int id, const std::vector<int>& selected, int focused) {
  ControlModel* c = FindControl(id);
  if (!c || c->kind != ControlKind::ListView) return;
  for (ListRow& r : c->rows) r.selected = r.focused = false;
  for (int i : selected) {
    if (i >= 0 && i < static_cast<int>(c->rows.size())) c->rows[i].selected = true;
  }
  if (focused >= 0 && focused < static_cast<int>(c->rows.size())) c->rows[focused].focused = true;
  SettleSelectionMark(*c);
}

void Dialog::sync_text(int id, const std::string& text) {
  if (ControlModel* c = FindControl(id)) c->text = text;
}

}  // namespace ui
