#include "ui/dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/headless/headless_host.h"
#include "ui/services.h"

namespace {

using namespace ui;
using ui::headless::Driver;
using ui::headless::HeadlessHost;
using ui::headless::ScriptFailure;

constexpr int IDC_NAME = 1001, IDC_COUNT = 1002, IDC_FLAG = 1003, IDC_MALE = 1004,
              IDC_FEMALE = 1005, IDC_KIND = 1006, IDC_LIST = 1007, IDC_ADD = 1008,
              IDC_ASK = 1009, IDC_LABEL = 1010;

DialogTemplate MakeTemplate(bool with_default) {
  DialogTemplate t;
  t.id = 500;
  t.title = "Sample";
  t.rect = {0, 0, 200, 150};
  t.controls = {
      {ControlKind::Static, IDC_LABEL, "Name", {}, 0},
      {ControlKind::Edit, IDC_NAME, "", {}, 0},
      {ControlKind::Edit, IDC_COUNT, "", {}, 0},
      {ControlKind::CheckBox, IDC_FLAG, "Flag", {}, 0},
      {ControlKind::RadioButton, IDC_MALE, "Male", {}, style::kGroup},
      {ControlKind::RadioButton, IDC_FEMALE, "Female", {}, 0},
      {ControlKind::ComboBox, IDC_KIND, "", {}, 0},
      {ControlKind::ListView, IDC_LIST, "", {}, 0},
      {ControlKind::Button, IDC_ADD, "Add", {}, with_default ? style::kDefault : 0u},
      {ControlKind::Button, IDC_ASK, "Ask", {}, 0},
      {ControlKind::Button, IDOK, "OK", {}, 0},
      {ControlKind::Button, IDCANCEL, "Cancel", {}, 0},
  };
  return t;
}

const DialogTemplate& Plain() {
  static const DialogTemplate t = MakeTemplate(false);
  return t;
}
const DialogTemplate& WithDefault() {
  static const DialogTemplate t = MakeTemplate(true);
  return t;
}

// A dialog that records which handlers ran and what it saw in them.
class SampleDlg : public Dialog {
 public:
  explicit SampleDlg(const DialogTemplate& t = Plain()) : Dialog(t) {}
  std::string name = "start";
  int count = 3;
  int flag = 0;
  int sex = 1;
  int kind = -1;
  bool own_close = false;
  std::vector<std::string> log;
  std::vector<std::string> init_log;  // what OnInitDialog's own loading notified

  void DoDataExchange(DataExchange& dx) override {
    dx.Text(IDC_NAME, name);
    dx.Text(IDC_COUNT, count);
    dx.Check(IDC_FLAG, flag);
    dx.Radio(IDC_MALE, sex);
    dx.ComboIndex(IDC_KIND, kind);
  }
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    SetWindowText("Sample");
    ComboBox combo = GetComboBox(IDC_KIND);
    combo.AddString("one");
    combo.AddString("two");
    ListView list = GetListView(IDC_LIST);
    list.InsertColumn(0, "Name", Align::Left, 100);
    list.InsertItem(0, "a");
    list.InsertItem(1, "b");
    list.InsertItem(2, "c");
    init_log = log;
    log.clear();
    return true;
  }
  const MessageMap& Messages() const override {
    static const MessageMap map{
        {IDC_ADD, Notify::Click, &SampleDlg::OnAdd},
        {IDC_ASK, Notify::Click, &SampleDlg::OnAsk},
        {IDC_FLAG, Notify::Click, &SampleDlg::OnFlag},
        {IDC_NAME, Notify::Change, &SampleDlg::OnNameChange},
        {IDC_KIND, Notify::SelChange, &SampleDlg::OnKind},
        {IDC_LIST, Notify::RowClick, &SampleDlg::OnRow},
        {IDC_LIST, Notify::DoubleClick, &SampleDlg::OnDouble},
        {IDC_LIST, Notify::ColumnClick, &SampleDlg::OnColumn},
    };
    return map;
  }
  void OnClose() override {
    if (!own_close) return Dialog::OnClose();
    log.push_back("close");
    EndDialog(77);
  }
  void OnAdd() {
    log.push_back("add");
    EndDialog(10);
    log.push_back("after end");  // EndDialog only marks the end
  }
  void OnAsk() {
    if (MessageBox("Save first?", "Confirm", MB_YESNOCANCEL) == IDYES) {
      FileDialog fd(false, ".gnr", "case", file_flags::kOverwritePrompt, "Genarium files (*.gnr)|*.gnr||");
      if (fd.DoModal() == IDOK) log.push_back("saved " + fd.GetPathName());
      SampleDlg inner;
      log.push_back("inner " + std::to_string(inner.DoModal()));
    }
    MessageBox("Done");
  }
  void OnFlag() { log.push_back("flag " + std::to_string(GetCheckBox(IDC_FLAG).GetCheck())); }
  void OnNameChange() { log.push_back("change " + GetDlgItemText(IDC_NAME)); }
  void OnKind() { log.push_back("kind " + std::to_string(GetComboBox(IDC_KIND).GetCurSel())); }
  void OnRow() { log.push_back("row " + std::to_string(GetNotifyInfo().row)); }
  void OnDouble() { log.push_back("double " + std::to_string(GetNotifyInfo().row)); }
  void OnColumn() { log.push_back("column " + std::to_string(GetNotifyInfo().column)); }
};

TEST(DialogTest, EnterEscapeAndCloseBoxEndDifferently) {
  struct Case {
    const char* what;
    void (*act)(Driver&);
    int code;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"Enter presses the default button", [](Driver& d) { d.enter(); }, 10, {"add", "after end"}},
      {"Escape cancels", [](Driver& d) { d.escape(); }, IDCANCEL, {}},
      {"the close box calls OnClose", [](Driver& d) { d.close(); }, 77, {"close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessHost host;
    SampleDlg dlg(WithDefault());
    dlg.own_close = true;
    host.script().dialog("Sample", c.act);
    EXPECT_EQ(dlg.DoModal(), c.code);
    EXPECT_EQ(dlg.log, c.log);
    host.Finish();
  }
}

TEST(DialogTest, EnterWithoutDefaultButtonIsOkAndSavesData) {
  HeadlessHost host;
  SampleDlg dlg;
  host.script().dialog("Sample", [](Driver& d) {
    EXPECT_EQ(d.text(IDC_NAME), "start");  // loaded by OnInitDialog
    d.type(IDC_NAME, "Smith");
    d.type(IDC_COUNT, "12");
    d.click(IDC_FEMALE);
    d.select(IDC_KIND, 1);
    d.enter();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // Loading the data sets the edit's text, which notifies like any programmatic text change.
  EXPECT_EQ(dlg.init_log, std::vector<std::string>{"change start"});
  EXPECT_EQ(dlg.name, "Smith");
  EXPECT_EQ(dlg.count, 12);
  EXPECT_EQ(dlg.sex, 1);  // second button of the group
  EXPECT_EQ(dlg.kind, 1);
  host.Finish();
}

TEST(DialogTest, CloseBoxDefaultsToCancelWithoutSaving) {
  HeadlessHost host;
  SampleDlg dlg;
  host.script().dialog("Sample", [](Driver& d) {
    d.type(IDC_NAME, "changed");
    d.close();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.name, "start");
  host.Finish();
}

TEST(DialogTest, InvalidIntegerKeepsTheDialogOpen) {
  HeadlessHost host;
  SampleDlg dlg;
  host.script()
      .dialog("Sample",
              [](Driver& d) {
                d.type(IDC_COUNT, "12x");
                d.click(IDOK);
                EXPECT_FALSE(d.ended());
                d.type(IDC_COUNT, "7");
                d.click(IDOK);
              })
      .message("Enter an integer.")
      .expect_caption("Genarium");
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.count, 7);
  host.Finish();
}

TEST(DialogTest, NestedQuestionsAreAnsweredInOrder) {
  HeadlessHost host;
  SampleDlg dlg;
  host.script()
      .dialog("Sample", [](Driver& d) {
        d.click(IDC_ASK);
        d.escape();
      })
      .message("Save first?").answer(IDYES)
      .file().choose("/nonexistent-folder/case")
      .dialog("Sample", [](Driver& d) { d.close(); })
      .message("Done").answer(IDOK);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"saved /nonexistent-folder/case.gnr",
                                               "inner 2"}));
  EXPECT_EQ(host.transcript().Texts("message"),
            (std::vector<std::string>{"Save first?", "Done"}));
  EXPECT_EQ(host.transcript().Texts("dialog"), (std::vector<std::string>{"Sample", "Sample"}));
  host.Finish();
}

TEST(DialogTest, UnexpectedMessageBoxFailsNamingIt) {
  HeadlessHost host;
  SampleDlg dlg;
  host.script().dialog("Sample", [](Driver& d) { d.click(IDC_ASK); });
  try {
    dlg.DoModal();
    FAIL() << "no failure";
  } catch (const ScriptFailure& e) {
    EXPECT_NE(std::string(e.what()).find("unexpected message box \"Save first?\""),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(dlg.IsOpen());  // the run was wound up
  host.Finish();
}

TEST(DialogTest, UnexpectedDialogFailsNamingIt) {
  HeadlessHost host;
  SampleDlg dlg;
  host.script().message("Something else");
  try {
    dlg.DoModal();
    FAIL() << "no failure";
  } catch (const ScriptFailure& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("unexpected dialog \"Sample\" (template 500)"), std::string::npos) << what;
    EXPECT_NE(what.find("message box \"Something else\""), std::string::npos) << what;
  }
  host.Finish();
}

TEST(DialogTest, StepsLeftOverFailTheTest) {
  HeadlessHost host;
  host.script().message("Never asked");
  EXPECT_THROW(host.Finish(), ScriptFailure);
}

TEST(DialogTest, DialogLeftOpenByItsStepFails) {
  HeadlessHost host;
  SampleDlg dlg;
  host.script().dialog("Sample", [](Driver& d) { d.type(IDC_NAME, "x"); });
  EXPECT_THROW(dlg.DoModal(), ScriptFailure);
  host.Finish();
}

TEST(DialogTest, ProgrammaticChangesSendNoNotifications) {
  HeadlessHost host;
  SampleDlg dlg;
  host.script().dialog("Sample", [&](Driver& d) {
    dlg.log.clear();
    dlg.GetCheckBox(IDC_FLAG).SetCheck(1);
    dlg.GetComboBox(IDC_KIND).SetCurSel(1);
    dlg.CheckRadioButton(IDC_MALE, IDC_FEMALE, IDC_MALE);
    ListView list = dlg.GetListView(IDC_LIST);
    list.SetItemState(1, true, true);
    list.InsertItem(3, "d");
    list.DeleteItem(0);
    dlg.GetStatic(IDC_LABEL).SetWindowText("Other");
    EXPECT_TRUE(dlg.log.empty());
    // ... except an edit's text, which sends its change notification.
    dlg.GetEdit(IDC_NAME).SetWindowText("typed by the program");
    EXPECT_EQ(dlg.log, std::vector<std::string>{"change typed by the program"});
    d.escape();
  });
  dlg.DoModal();
  host.Finish();
}

TEST(DialogTest, CheckBoxToggleIsSeenByItsHandler) {
  HeadlessHost host;
  SampleDlg dlg;
  host.script().dialog("Sample", [](Driver& d) {
    d.click(IDC_FLAG);
    d.click(IDC_FLAG);
    d.escape();
  });
  dlg.DoModal();
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"flag 1", "flag 0"}));
  host.Finish();
}

TEST(DialogTest, UserInputNotifiesWithRowsAndColumns) {
  HeadlessHost host;
  SampleDlg dlg;
  host.script().dialog("Sample", [&](Driver& d) {
    dlg.log.clear();
    d.type(IDC_NAME, "Ann");
    d.select(IDC_KIND, 0);
    d.row_click(IDC_LIST, 2);
    d.double_click(IDC_LIST, 1);
    d.column_click(IDC_LIST, 0);
    EXPECT_EQ(d.selected_rows(IDC_LIST), std::vector<int>{1});
    d.extend_click(IDC_LIST, 2);
    EXPECT_EQ(d.selected_rows(IDC_LIST), (std::vector<int>{1, 2}));
    d.escape();
  });
  dlg.DoModal();
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"change Ann", "kind 0", "row 2", "row 1",
                                               "double 1", "column 0", "row 2"}));
  host.Finish();
}

TEST(DialogTest, DisabledControlsCannotBeUsed) {
  HeadlessHost host;
  SampleDlg dlg;
  host.script().dialog("Sample", [&](Driver& d) {
    dlg.EnableDlgItem(IDC_ADD, false);
    EXPECT_THROW(d.click(IDC_ADD), ScriptFailure);
    dlg.GetControl(IDC_ADD).ShowWindow(false);
    EXPECT_THROW(d.click(IDC_ADD), ScriptFailure);
    d.escape();
  });
  dlg.DoModal();
  host.Finish();
}

TEST(DialogTest, WrongControlIdIsAFault) {
  HeadlessHost host;
  SampleDlg dlg;
  host.script().dialog("Sample", [&](Driver& d) {
    EXPECT_THROW(dlg.GetEdit(4242), ScriptFailure);
    EXPECT_THROW(dlg.GetEdit(IDC_FLAG), ScriptFailure);  // a check box, not an edit
    d.escape();
  });
  dlg.DoModal();
  host.Finish();
}

TEST(DialogTest, ControlsExistOnlyDuringTheRun) {
  HeadlessHost host;
  SampleDlg dlg;
  EXPECT_FALSE(dlg.IsOpen());
  EXPECT_FALSE(dlg.UpdateData(true));
  host.script().dialog("Sample", [](Driver& d) { d.escape(); });
  dlg.DoModal();
  EXPECT_FALSE(dlg.IsOpen());
  EXPECT_TRUE(dlg.Controls().empty());
  host.Finish();
}

}  // namespace

namespace {

// An edit with a prompt: getting the focus selects the prompt, so that keys typed replace it; text
// the user wrote, or that the program set in place of the prompt, is not selected.
TEST(DialogTest, AFieldShowingItsPromptSelectsItOnTheFocus) {
  HeadlessHost host;
  SampleDlg dlg;
  dlg.name = "Enter name...";
  host.script().dialog("Sample", [](Driver& d) {
    Edit name = d.dialog().GetEdit(IDC_NAME);
    name.SetPrompt("Enter name...");
    d.focus(IDC_COUNT);
    EXPECT_FALSE(name.IsTextSelected());
    d.focus(IDC_NAME);
    EXPECT_TRUE(name.IsTextSelected());
    d.key_in(IDC_NAME, "M");
    EXPECT_FALSE(name.IsTextSelected());
    d.key_in(IDC_NAME, "other");
    EXPECT_EQ(d.text(IDC_NAME), "Mother");
    d.focus(IDC_COUNT);
    d.focus(IDC_NAME);
    EXPECT_FALSE(name.IsTextSelected());  // written text is not the prompt
    d.key_in(IDC_NAME, "s");
    EXPECT_EQ(d.text(IDC_NAME), "Mothers");
    // A field without a prompt takes keys after its text.
    d.key_in(IDC_COUNT, "4");
    EXPECT_EQ(d.text(IDC_COUNT), "34");
    // The program puts the prompt back: the next focus selects it again.
    d.dialog().SetDlgItemText(IDC_NAME, "Enter name...");
    d.focus(IDC_COUNT);
    d.focus(IDC_NAME);
    EXPECT_TRUE(name.IsTextSelected());
    d.escape();
  });
  dlg.DoModal();
  host.Finish();
}

// A message box closed without a button (Escape, its close box) answers its Cancel where it has one;
// a Yes/No question answers No, an OK box OK.
TEST(DialogTest, AMessageBoxEscapedAnswersItsCancel) {
  struct Case {
    unsigned type;
    int answer;
  };
  const Case cases[] = {{MB_OK, IDOK},           {MB_OKCANCEL, IDCANCEL},      {MB_YESNOCANCEL, IDCANCEL},
                        {MB_YESNO, IDNO},        {MB_RETRYCANCEL, IDCANCEL},   {MB_ABORTRETRYIGNORE, IDIGNORE}};
  HeadlessHost host;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    host.script().message("Leave?").escape();
    EXPECT_EQ(MessageBox("Leave?", "", c.type), c.answer);
    EXPECT_EQ(ClosedMessageBoxAnswer(c.type), c.answer);
  }
  host.Finish();
}

// The selection mark, which single-row commands act on, names a selected row or none: a click on
// the empty area below the rows and a Ctrl+click that deselects a row take it off that row, even
// though the row keeps the focus outline.
TEST(DialogTest, TheSelectionMarkNamesOnlyASelectedRow) {
  enum Gesture { kClick, kCtrlClick, kEmptyArea };
  struct Step {
    Gesture gesture;
    int row;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<int> selected;
    int mark;
    int focused;
  };
  const Case cases[] = {
      {"a click", {{kClick, 1}}, {1}, 1, 1},
      {"a click, then the empty area", {{kClick, 1}, {kEmptyArea, -1}}, {}, -1, 1},
      {"a click, then a Ctrl+click on the same row", {{kClick, 1}, {kCtrlClick, 1}}, {}, -1, 1},
      {"a Ctrl+click adds a row and marks it", {{kClick, 0}, {kCtrlClick, 2}}, {0, 2}, 2, 2},
      {"a Ctrl+click deselects the marked row of two", {{kClick, 0}, {kCtrlClick, 2}, {kCtrlClick, 2}}, {0}, 0, 2},
      {"a Ctrl+click deselects a row other than the mark",
       {{kClick, 0}, {kCtrlClick, 2}, {kCtrlClick, 1}, {kCtrlClick, 0}}, {1, 2}, 1, 0},
      {"the empty area, then a click", {{kClick, 1}, {kEmptyArea, -1}, {kClick, 2}}, {2}, 2, 2},
      {"several rows, then the empty area", {{kClick, 0}, {kCtrlClick, 1}, {kEmptyArea, -1}}, {}, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessHost host;
    SampleDlg dlg;
    host.script().dialog("Sample", [&](Driver& d) {
      for (const Step& step : c.steps) {
        if (step.gesture == kClick) d.row_click(IDC_LIST, step.row);
        else if (step.gesture == kCtrlClick) d.extend_click(IDC_LIST, step.row);
        else d.row_click(IDC_LIST, -1);
      }
      ListView list = d.dialog().GetListView(IDC_LIST);
      EXPECT_EQ(d.selected_rows(IDC_LIST), c.selected);
      EXPECT_EQ(list.GetSelectionMark(), c.mark);
      EXPECT_EQ(list.GetFocusedRow(), c.focused);
      d.escape();
    });
    dlg.DoModal();
    // Every click reached the list's handler, the one on the empty area as row -1.
    ASSERT_EQ(dlg.log.size(), c.steps.size());
    for (size_t k = 0; k < c.steps.size(); ++k) EXPECT_EQ(dlg.log[k], "row " + std::to_string(c.steps[k].row));
    host.Finish();
  }
}

// The wx list reports a selection it made itself (a click, a Ctrl+click, a click below the rows)
// through the same mirror: the mark follows the one rule there too.
TEST(DialogTest, AMirroredSelectionSettlesTheMarkTheSameWay) {
  HeadlessHost host;
  SampleDlg dlg;
  host.script().dialog("Sample", [&](Driver& d) {
    Dialog& w = d.dialog();
    ListView list = w.GetListView(IDC_LIST);
    w.sync_list_selection(IDC_LIST, {1}, 1);
    EXPECT_EQ(list.GetSelectionMark(), 1);
    w.sync_list_selection(IDC_LIST, {}, 1);  // the empty area: the focus outline stays on row 1
    EXPECT_EQ(list.GetSelectionMark(), -1);
    w.sync_list_selection(IDC_LIST, {0, 2}, 2);
    EXPECT_EQ(list.GetSelectionMark(), 2);
    w.sync_list_selection(IDC_LIST, {0}, 2);  // a Ctrl+click deselected row 2
    EXPECT_EQ(list.GetSelectionMark(), 0);
    d.escape();
  });
  dlg.DoModal();
  host.Finish();
}

}  // namespace
