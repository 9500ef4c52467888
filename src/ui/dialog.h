#pragma once
// The base of every dialog. A dialog is written once against this class and runs on either
// backend:
//   - its template (controls with ids and kinds) is given to the constructor;
//   - DoDataExchange binds members to controls, UpdateData(bool) moves them;
//   - Messages() binds control notifications to handlers;
//   - OnInitDialog sets the title and fills lists (call the base first: it loads the data).
// DoModal() returns the end code given to EndDialog. EndDialog only marks the end: the handler
// that called it runs to its end first. Enter presses the default button (else OK), Escape
// sends Cancel, the close box calls OnClose (by default the same as Cancel); a dialog may give
// the three different meanings by overriding them or mapping IDOK / IDCANCEL.
// Controls exist while the window does (during DoModal, or between Create and DestroyWindow).

#include <memory>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/data_exchange.h"
#include "ui/message_map.h"
#include "ui/templates.h"
#include "ui/window.h"

namespace ui {

// Details of the notification being handled (a list view's row and column).
struct NotifyInfo {
  int id = 0;
  Notify code = Notify::Click;
  int row = -1;
  int column = -1;
};

class Dialog : public Window {
 public:
  explicit Dialog(const DialogTemplate& tmpl, Window* parent = nullptr);
  ~Dialog() override;

  // Modal run; the end code (IDCANCEL when the host could not show it).
  int DoModal();
  // Modeless window owned by `owner`: created hidden; ShowWindow shows it.
  bool Create(Window* owner = nullptr);
  void DestroyWindow();
  void ShowWindow(bool show);
  void MoveWindow(int x, int y);   // screen position; the size stays
  void UpdateWindow();             // repaint now (between steps of a long loop)
  // Lets a long loop's modeless window handle the clicks waiting for it (its Cancel button);
  // the loop then reads what the handler recorded.
  void PumpInput();

  void EndDialog(int code);
  // true: controls to members (validating); false: members to controls.
  bool UpdateData(bool save_and_validate = true);

  virtual bool OnInitDialog();   // loads the data into the controls
  virtual void DoDataExchange(DataExchange& dx);
  virtual void OnOK();           // UpdateData(true), then EndDialog(IDOK)
  virtual void OnCancel();       // EndDialog(IDCANCEL)
  virtual void OnClose();        // the close box: as Escape unless overridden

  // Typed handles (a missing id or a wrong kind is a program fault reported to the host).
  Control GetControl(int id);
  Static GetStatic(int id);
  GroupBox GetGroupBox(int id);
  Button GetButton(int id);
  Edit GetEdit(int id);
  CheckBox GetCheckBox(int id);
  RadioButton GetRadioButton(int id);
  ComboBox GetComboBox(int id);
  ListView GetListView(int id);
  ProgressBar GetProgressBar(int id);
  Link GetLink(int id);

  // Shorthands on controls by id.
  void SetDlgItemText(int id, const std::string& text);
  std::string GetDlgItemText(int id);
  void CheckDlgButton(int id, int state);
  int IsDlgButtonChecked(int id);
  void CheckRadioButton(int first_id, int last_id, int checked_id);
  void EnableDlgItem(int id, bool enable);
  int GetDefID() const;
  void SetDefID(int id);
  int GetFocusId() const { return focus_id_; }
  const NotifyInfo& GetNotifyInfo() const { return notify_; }

  // User input: the one path both backends and the test driver use.
  void user_click(int id);
  // The control got the keyboard focus (a click into it, Tab): no notification; an edit holding
  // its prompt selects its whole text.
  void user_focus(int id);
  void user_type(int id, const std::string& text);
  void user_select(int id, int index);
  void user_row_click(int id, int row, bool double_click = false, bool extend = false);
  void user_column_click(int id, int column);
  void user_link(int id);
  // A list view's click or double click whose selection the widget has already made.
  void user_list_notify(int id, Notify code, int row, int column = -1);
  void user_enter();
  void user_escape();
  void user_close();

  // For hosts.
  const DialogTemplate& Template() const { return *template_; }
  bool IsOpen() const { return open_; }
  bool IsModal() const { return modal_; }
  bool EndMarked() const { return end_marked_; }
  int EndCode() const { return end_code_; }
  ControlModel* FindControl(int id);
  const std::vector<std::unique_ptr<ControlModel>>& Controls() const { return controls_; }
  // Creates the control models and runs OnInitDialog; false when OnInitDialog ended the run.
  bool BeginRun(bool modal);
  // Destroys the control models; the end code.
  int FinishRun();
  // Mirrors a list view's selection that the widget changed itself (no notification) and
  // settles its selection mark.
  void sync_list_selection(int id, const std::vector<int>& selected, int focused);
  void sync_text(int id, const std::string& text);  // widget text without notification
  void set_focus_id(int id) { focus_id_ = id; }
  // The radio buttons of the group that starts at (or holds) `id`, in template order.
  std::vector<ControlModel*> RadioGroupOf(int id);

 private:
  friend class Control;
  void Route(int id, Notify code, int row = -1, int column = -1);
  void Command(int id);   // a button or key command: the map, else OnOK / OnCancel
  void AfterInput();
  ControlModel& Need(int id, ControlKind kind, bool any_kind = false);

  const DialogTemplate* template_;
  std::vector<std::unique_ptr<ControlModel>> controls_;
  ControlModel scratch_;  // stands in for a missing control after a reported fault
  NotifyInfo notify_;
  bool open_ = false;
  bool modal_ = false;
  bool end_marked_ = false;
  int end_code_ = IDCANCEL;
  int depth_ = 0;       // nesting of user input being handled
  int def_id_ = 0;      // 0: from the template
  int focus_id_ = 0;
};

}  // namespace ui
