#include "ui/wx/wx_layout_check.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/tokenzr.h>

#include "ui/wx/wx_util.h"

namespace ui::wx {
namespace {

std::string Name(const ControlModel& m) {
  std::string name = "control " + std::to_string(m.id);
  if (!m.text.empty()) name += " \"" + m.text + "\"";
  return name;
}

// The widest line of the control's label as it draws it (mnemonic marks take no room).
int LabelWidth(wxWindow& widget) {
  int widest = 0;
  wxStringTokenizer lines(wxControl::RemoveMnemonics(widget.GetLabel()), "\n",
                          wxTOKEN_RET_EMPTY_ALL);
  while (lines.HasMoreTokens()) widest = std::max(widest, widget.GetTextExtent(lines.GetNextToken()).x);
  return widest;
}

// Whether the control's text fits the room its template gives it.
bool TextFits(const ControlModel& m, wxWindow& widget) {
  const wxSize have = widget.GetSize();
  switch (m.kind) {
    case ControlKind::Static:
      // A static of several lines wraps its words; then its lines must fit the height too.
      return widget.GetBestSize().x <= have.x + 1 && widget.GetBestSize().y <= have.y + 1;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
      return widget.GetBestSize().x <= have.x + 1;  // with the box or circle before the text
    case ControlKind::Button:
      return LabelWidth(widget) + 8 <= have.x;  // a little room for the button's frame
    default:
      return true;
  }
}

}  // namespace

std::vector<std::string> LayoutProblems(wxWindow& window,
                                        const std::vector<std::unique_ptr<WxControlPeer>>& controls) {
  std::vector<std::string> problems;
  const wxRect client(wxPoint(0, 0), window.GetClientSize());
  std::vector<std::pair<const ControlModel*, wxWindow*>> shown;
  for (const auto& peer : controls) {
    const ControlModel* m = peer->model();
    wxWindow* widget = peer->widget();
    if (!m || !widget || !widget->IsShown()) continue;
    if (!client.Contains(widget->GetRect())) problems.push_back(Name(*m) + " lies outside the window");
    if (!TextFits(*m, *widget)) problems.push_back("the text of " + Name(*m) + " does not fit");
    // A group box frames others by design.
    if (m->kind != ControlKind::GroupBox) shown.emplace_back(m, widget);
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    for (size_t j = i + 1; j < shown.size(); ++j) {
      if (shown[i].second->GetRect().Intersects(shown[j].second->GetRect())) {
        problems.push_back(Name(*shown[i].first) + " and " + Name(*shown[j].first) + " overlap");
      }
    }
  }
  return problems;
}

}  // namespace ui::wx
