#pragma once
// The widget of one control: created from its model (after OnInitDialog has filled it), kept
// in line with every later change of the model, and turning the user's input into the
// dialog's user_* calls.

#include <memory>

#include <wx/window.h>

#include "ui/controls.h"

namespace ui::wx {

class WxControlPeer : public ControlPeer {
 public:
  // Creates the widget inside `parent` at the model's geometry (dialog units).
  WxControlPeer(wxWindow* parent, ControlModel& model, bool first_radio_of_group);
  ~WxControlPeer() override;
  void Changed(Aspect what, int index) override;
  wxWindow* widget() const { return widget_; }
  const ControlModel* model() const { return model_; }
  void Detach();  // the model is going away; the widget stays until its window goes

 private:
  void Create(wxWindow* parent, bool first_radio);
  void Bind();
  void ApplyAll();
  void FillList();
  void FillRow(int row);
  void WidenToFit(int column, const wxString& text);
  void ApplyRowStates();
  void ApplyRowState(int row);
  void ApplyProgress();
  void SyncListFromWidget();
  void WrapStatic();
  // Edit: selects the whole text once the current event is handled.
  void SelectWholeText();

  ControlModel* model_;
  wxWindow* widget_ = nullptr;
  bool updating_ = false;  // events caused by our own updates are not user input
  bool select_after_click_ = false;  // Edit: focused by a mouse click not yet released
  // The widget outlives this peer (windows are deleted later, when idle): its handlers check
  // this flag before they touch the peer.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ui::wx
