#include "ui/wx/wx_control_peer.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "ui/dialog.h"
#include "ui/wx/wx_util.h"

namespace ui::wx {
namespace {

int ListFormat(Align a) {
  switch (a) {
    case Align::Center: return wxLIST_FORMAT_CENTRE;
    case Align::Right: return wxLIST_FORMAT_RIGHT;
    default: return wxLIST_FORMAT_LEFT;
  }
}

// A guard that marks widget changes as ours.
struct Updating {
  bool& flag;
  bool saved;
  explicit Updating(bool& f) : flag(f), saved(f) { flag = true; }
  ~Updating() { flag = saved; }
};

}  // namespace

WxControlPeer::WxControlPeer(wxWindow* parent, ControlModel& model, bool first_radio_of_group)
    : model_(&model) {
  Create(parent, first_radio_of_group);
  ApplyAll();
  Bind();
  model.peer = this;
}

WxControlPeer::~WxControlPeer() {
  *alive_ = false;
  Detach();
}

void WxControlPeer::Detach() {
  if (model_ && model_->peer == this) model_->peer = nullptr;
  model_ = nullptr;
}

void WxControlPeer::Create(wxWindow* parent, bool first_radio) {
  ControlModel& m = *model_;
  wxPoint pos = parent->ConvertDialogToPixels(wxPoint(m.rect.x, m.rect.y));
  wxSize size = parent->ConvertDialogToPixels(wxSize(m.rect.w, m.rect.h));
  wxWindowID id = m.id >= 0 ? m.id : wxID_ANY;
  wxString text = FromUtf8(m.text);
  switch (m.kind) {
    case ControlKind::Static: {
      long st = wxST_NO_AUTORESIZE;
      if (m.styles & style::kCenter) st |= wxALIGN_CENTRE_HORIZONTAL;
      if (m.styles & style::kRight) st |= wxALIGN_RIGHT;
      widget_ = new wxStaticText(parent, id, text, pos, size, st);
      WrapStatic();
      break;
    }
    case ControlKind::GroupBox:
      widget_ = new wxStaticBox(parent, id, text, pos, size);
      break;
    case ControlKind::Button: {
      auto* b = new wxButton(parent, id, text, pos, size);
      if (m.styles & style::kDefault) b->SetDefault();
      widget_ = b;
      break;
    }
    case ControlKind::CheckBox:
      widget_ = new wxCheckBox(parent, id, text, pos, size);
      break;
    case ControlKind::RadioButton:
      widget_ = new wxRadioButton(parent, id, text, pos, size, first_radio ? wxRB_GROUP : 0);
      break;
    case ControlKind::Edit: {
      long st = 0;
      if (m.styles & style::kMultiLine) st |= wxTE_MULTILINE;
      if (m.styles & style::kReadOnly) st |= wxTE_READONLY;
      if (m.styles & style::kPassword) st |= wxTE_PASSWORD;
      widget_ = new wxTextCtrl(parent, id, text, pos, size, st);
      break;
    }
    case ControlKind::ComboBox: {
      // A drop-down list's template height is that of its opened list. Closed, it takes the
      // platform's own height, centred where a one-line control of the template would stand
      // (14 dialog units), so that labels beside it stay level with it.
      auto* choice = new wxChoice(parent, id, pos, wxSize(size.x, wxDefaultCoord));
      int line = std::min(size.y, parent->ConvertDialogToPixels(wxSize(0, 14)).y);
      choice->Move(pos.x, pos.y + (line - choice->GetSize().y) / 2);
      widget_ = choice;
      break;
    }
    case ControlKind::ListView: {
      long st = wxLC_REPORT;
      if (m.styles & style::kSingleSel) st |= wxLC_SINGLE_SEL;
      if (m.styles & style::kNoHeader) st |= wxLC_NO_HEADER;
      widget_ = new wxListCtrl(parent, id, pos, size, st | wxBORDER_SUNKEN);
      break;
    }
    case ControlKind::ProgressBar:
      widget_ = new wxGauge(parent, id, 100, pos, size, wxGA_HORIZONTAL | wxGA_SMOOTH);
      break;
    case ControlKind::Link:
      widget_ = new wxHyperlinkCtrl(parent, id, text, FromUtf8(m.target), pos, wxDefaultSize,
                                    wxHL_DEFAULT_STYLE);
      break;
    case ControlKind::Icon:
      widget_ = new wxStaticBitmap(parent, id, ProgramIcon(32), pos, size);
      break;
  }
}

void WxControlPeer::Bind() {
  ControlModel* m = model_;
  Dialog* d = m->owner;
  int id = m->id;
  switch (m->kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
      auto clicked = m->kind == ControlKind::Button     ? wxEVT_BUTTON
                     : m->kind == ControlKind::CheckBox ? wxEVT_CHECKBOX
                                                        : wxEVT_RADIOBUTTON;
      widget_->Bind(clicked, [this, d, id, alive = alive_](wxCommandEvent&) {
        if (!*alive) return;
        if (!updating_ && model_) d->user_click(id);
      });
      break;
    }
    case ControlKind::Edit:
      widget_->Bind(wxEVT_TEXT, [this, d, id, alive = alive_](wxCommandEvent&) {
        if (!*alive) return;
        if (updating_ || !model_) return;
        d->user_type(id, ToUtf8(static_cast<wxTextCtrl*>(widget_)->GetValue()));
      });
      // The click that gave the field the focus also puts the caret where it landed, after the
      // focus handler ran: a prompt selected on the focus is selected again once the click is over.
      widget_->Bind(wxEVT_LEFT_UP, [this, alive = alive_](wxMouseEvent& e) {
        e.Skip();
        if (!*alive || !select_after_click_) return;
        select_after_click_ = false;
        if (model_ && model_->text_selected) SelectWholeText();
      });
      break;
    case ControlKind::ComboBox:
      widget_->Bind(wxEVT_CHOICE, [this, d, id, alive = alive_](wxCommandEvent& e) {
        if (!*alive) return;
        if (!updating_ && model_) d->user_select(id, e.GetSelection());
      });
      break;
    case ControlKind::ListView: {
      auto sync = [this, alive = alive_](wxListEvent& e) {
        e.Skip();
        if (!*alive) return;
        if (!updating_ && model_) SyncListFromWidget();
      };
      widget_->Bind(wxEVT_LIST_ITEM_SELECTED, sync);
      widget_->Bind(wxEVT_LIST_ITEM_DESELECTED, sync);
      widget_->Bind(wxEVT_LIST_ITEM_FOCUSED, sync);
      widget_->Bind(wxEVT_LEFT_UP, [this, d, id, alive = alive_](wxMouseEvent& e) {
        e.Skip();
        if (!*alive) return;
        int flags = 0;
        long row = static_cast<wxListCtrl*>(widget_)->HitTest(e.GetPosition(), flags);
        widget_->CallAfter([this, d, id, row, alive] {
          if (!*alive || !model_) return;
          SyncListFromWidget();
          d->user_list_notify(id, Notify::RowClick, static_cast<int>(row));
        });
      });
      widget_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this, d, id, alive = alive_](wxListEvent& e) {
        if (!*alive) return;
        if (!model_) return;
        SyncListFromWidget();
        d->user_list_notify(id, Notify::DoubleClick, static_cast<int>(e.GetIndex()));
      });
      widget_->Bind(wxEVT_LIST_COL_CLICK, [this, d, id, alive = alive_](wxListEvent& e) {
        if (!*alive) return;
        if (model_) d->user_column_click(id, e.GetColumn());
      });
      break;
    }
    case ControlKind::Link:
      widget_->Bind(wxEVT_HYPERLINK, [this, d, id, alive = alive_](wxHyperlinkEvent&) {
        if (!*alive) return;
        if (model_) d->user_link(id);  // not skipped: the dialog decides what opens
      });
      break;
    default:
      break;
  }
  if (m->id >= 0) {
    widget_->Bind(wxEVT_SET_FOCUS, [this, d, id, alive = alive_](wxFocusEvent& e) {
      e.Skip();
      if (!*alive) return;
      if (!model_) return;
      select_after_click_ = model_->kind == ControlKind::Edit && wxGetMouseState().LeftIsDown();
      d->user_focus(id);
    });
  }
}

void WxControlPeer::SelectWholeText() {
  // After the event being handled: the toolkit places the caret on focus and would undo a
  // selection made inside the focus handler.
  widget_->CallAfter([this, alive = alive_] {
    if (!*alive || !model_ || !model_->text_selected) return;
    static_cast<wxTextCtrl*>(widget_)->SelectAll();
  });
}

void WxControlPeer::WrapStatic() {
  // A static with room for several lines breaks its text at words, as the template means it;
  // one of a single line shows what fits.
  const wxSize room = widget_->GetSize();
  if (room.y >= 2 * widget_->GetCharHeight()) static_cast<wxStaticText*>(widget_)->Wrap(room.x);
}

void WxControlPeer::SyncListFromWidget() {
  auto* list = static_cast<wxListCtrl*>(widget_);
  std::vector<int> selected;
  for (long i = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
       i = list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
    selected.push_back(static_cast<int>(i));
  }
  long focused = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
  model_->owner->sync_list_selection(model_->id, selected, static_cast<int>(focused));
}

void WxControlPeer::ApplyAll() {
  Updating guard(updating_);
  ControlModel& m = *model_;
  widget_->Enable(m.enabled);
  widget_->Show(m.visible);
  switch (m.kind) {
    case ControlKind::CheckBox:
      static_cast<wxCheckBox*>(widget_)->SetValue(m.check != 0);
      break;
    case ControlKind::RadioButton:
      static_cast<wxRadioButton*>(widget_)->SetValue(m.check != 0);
      break;
    case ControlKind::ComboBox:
      Changed(Aspect::Items, -1);
      break;
    case ControlKind::ListView:
      FillList();
      break;
    case ControlKind::ProgressBar:
      ApplyProgress();
      break;
    case ControlKind::Link:
      if (!m.tooltip.empty()) widget_->SetToolTip(FromUtf8(m.tooltip));
      break;
    default:
      break;
  }
}

void WxControlPeer::FillList() {
  auto* list = static_cast<wxListCtrl*>(widget_);
  list->ClearAll();
  const ControlModel& m = *model_;
  for (size_t c = 0; c < m.columns.size(); ++c) {
    list->InsertColumn(static_cast<long>(c), FromUtf8(m.columns[c].title),
                       ListFormat(m.columns[c].align), m.columns[c].width);
    WidenToFit(static_cast<int>(c), FromUtf8(m.columns[c].title));
  }
  for (size_t r = 0; r < m.rows.size(); ++r) {
    list->InsertItem(static_cast<long>(r), wxString());
    FillRow(static_cast<int>(r));
  }
  ApplyRowStates();
}

void WxControlPeer::FillRow(int row) {
  auto* list = static_cast<wxListCtrl*>(widget_);
  const ControlModel& m = *model_;
  if (row < 0 || row >= static_cast<int>(m.rows.size()) || row >= list->GetItemCount()) return;
  const std::vector<std::string>& cells = m.rows[row].cells;
  for (int c = 0; c < static_cast<int>(m.columns.size()); ++c) {
    const wxString text = c < static_cast<int>(cells.size()) ? FromUtf8(cells[c]) : wxString();
    list->SetItem(row, c, text);
    WidenToFit(c, text);
  }
}

void WxControlPeer::WidenToFit(int column, const wxString& text) {
  // The widths of the templates were chosen for a smaller system font: a column that a text
  // or title does not fit grows until it does (it never shrinks, and a hidden column stays so).
  auto* list = static_cast<wxListCtrl*>(widget_);
  if (text.empty() || model_->columns[column].width <= 0) return;
  constexpr int kCellMargin = 16;  // the toolkit's padding left and right of a cell's text
  const int needed = list->GetTextExtent(text).x + kCellMargin;
  if (needed > list->GetColumnWidth(column)) list->SetColumnWidth(column, needed);
}

void WxControlPeer::ApplyRowStates() {
  for (int r = 0; r < static_cast<int>(model_->rows.size()); ++r) ApplyRowState(r);
}

void WxControlPeer::ApplyRowState(int row) {
  auto* list = static_cast<wxListCtrl*>(widget_);
  const ControlModel& m = *model_;
  if (row < 0 || row >= static_cast<int>(m.rows.size()) || row >= list->GetItemCount()) return;
  long want = (m.rows[row].selected ? wxLIST_STATE_SELECTED : 0) | (m.rows[row].focused ? wxLIST_STATE_FOCUSED : 0);
  long have = list->GetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  if (want != have) list->SetItemState(row, want, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void WxControlPeer::ApplyProgress() {
  auto* gauge = static_cast<wxGauge*>(widget_);
  const ControlModel& m = *model_;
  gauge->SetRange(std::max(1, m.upper - m.lower));
  gauge->SetValue(std::clamp(m.pos - m.lower, 0, std::max(1, m.upper - m.lower)));
}

void WxControlPeer::Changed(Aspect what, int index) {
  if (!model_ || !widget_) return;
  Updating guard(updating_);
  ControlModel& m = *model_;
  switch (what) {
    case Aspect::Text:
      if (m.kind == ControlKind::Edit) {
        auto* t = static_cast<wxTextCtrl*>(widget_);
        wxString v = FromUtf8(m.text);
        if (t->GetValue() != v) t->ChangeValue(v);
      } else if (m.kind != ControlKind::ComboBox && m.kind != ControlKind::ListView &&
                 m.kind != ControlKind::ProgressBar && m.kind != ControlKind::Icon) {
        widget_->SetLabel(FromUtf8(m.text));
        if (m.kind == ControlKind::Static) WrapStatic();
      }
      break;
    case Aspect::Enabled:
      widget_->Enable(m.enabled);
      break;
    case Aspect::Visible:
      widget_->Show(m.visible);
      break;
    case Aspect::Check:
      if (m.kind == ControlKind::CheckBox) static_cast<wxCheckBox*>(widget_)->SetValue(m.check != 0);
      if (m.kind == ControlKind::RadioButton) {
        static_cast<wxRadioButton*>(widget_)->SetValue(m.check != 0);
      }
      break;
    case Aspect::Items: {
      auto* c = static_cast<wxChoice*>(widget_);
      c->Clear();
      for (const std::string& s : m.items) c->Append(FromUtf8(s));
      c->SetSelection(m.selection >= 0 ? m.selection : wxNOT_FOUND);
      break;
    }
    case Aspect::Selection:
      if (m.kind == ControlKind::ComboBox) {
        static_cast<wxChoice*>(widget_)->SetSelection(m.selection >= 0 ? m.selection : wxNOT_FOUND);
      } else if (m.kind == ControlKind::Edit && m.text_selected) {
        SelectWholeText();
      }
      break;
    case Aspect::Columns:
    case Aspect::Rows:
      if (m.kind == ControlKind::ListView) FillList();
      break;
    // The widget moves the later rows' selection and focus with them, as the model does: only the
    // row inserted needs its state, so that filling a list row by row costs no more than its rows.
    case Aspect::RowInserted: {
      auto* list = static_cast<wxListCtrl*>(widget_);
      list->InsertItem(index, wxString());
      FillRow(index);
      ApplyRowState(index);
      break;
    }
    case Aspect::RowDeleted:
      static_cast<wxListCtrl*>(widget_)->DeleteItem(index);
      break;
    case Aspect::Cell:
      FillRow(index);
      break;
    case Aspect::RowState:
      ApplyRowStates();
      break;
    case Aspect::EnsureVisible:
      static_cast<wxListCtrl*>(widget_)->EnsureVisible(index);
      break;
    case Aspect::Progress:
      ApplyProgress();
      break;
    case Aspect::Style:
      if (m.kind == ControlKind::ListView) {
        auto* list = static_cast<wxListCtrl*>(widget_);
        list->SetSingleStyle(wxLC_HRULES, m.grid_lines);
        list->SetSingleStyle(wxLC_VRULES, m.grid_lines);
        FillList();  // changing the style may rebuild the control
      } else if (m.kind == ControlKind::Edit) {
        static_cast<wxTextCtrl*>(widget_)->SetEditable(!(m.styles & style::kReadOnly));
      }
      break;
    case Aspect::Target:
      if (m.kind == ControlKind::Link) {
        auto* link = static_cast<wxHyperlinkCtrl*>(widget_);
        link->SetURL(FromUtf8(m.target));
        if (!m.tooltip.empty()) link->SetToolTip(FromUtf8(m.tooltip));
        link->SetSize(link->GetBestSize());  // sized to its text
      }
      break;
    case Aspect::Focus:
      widget_->SetFocus();
      break;
  }
}

}  // namespace ui::wx
