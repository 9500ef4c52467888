#include "ui/controls.h"

#include <gtest/gtest.h>

namespace {

using namespace ui;

TEST(ListViewTest, SelectionMarkFollowsDeletionsAndInsertions) {
  ControlModel m;
  m.kind = ControlKind::ListView;
  ListView list(&m);
  list.InsertColumn(0, "Name");
  for (int i = 0; i < 4; ++i) list.InsertItem(i, "row" + std::to_string(i));
  list.SetSelectionMark(2);
  list.InsertItem(0, "new");
  EXPECT_EQ(list.GetSelectionMark(), 3);
  list.DeleteItem(0);
  EXPECT_EQ(list.GetSelectionMark(), 2);
  list.DeleteItem(2);
  EXPECT_EQ(list.GetSelectionMark(), -1);
  list.SetSelectionMark(1);
  list.DeleteAllItems();
  EXPECT_EQ(list.GetSelectionMark(), -1);
}

TEST(ListViewTest, ColumnsShiftCells) {
  ControlModel m;
  m.kind = ControlKind::ListView;
  ListView list(&m);
  list.InsertColumn(0, "Pedigree", Align::Left, 70);
  list.InsertColumn(1, "LR", Align::Center, 121);
  list.InsertItem(0, "P1");
  list.SetItemText(0, 1, "2.5");
  list.InsertColumn(1, "Prior", Align::Center, 42);
  EXPECT_EQ(list.GetItemText(0, 1), "");
  EXPECT_EQ(list.GetItemText(0, 2), "2.5");
  list.DeleteColumn(1);
  EXPECT_EQ(list.GetItemText(0, 1), "2.5");
  EXPECT_EQ(list.GetColumnTitle(1), "LR");
  EXPECT_FALSE(list.SetItemText(0, 5, "x"));
  EXPECT_EQ(list.GetItemText(3, 0), "");
}

TEST(ListViewTest, SingleSelectionKeepsOneRow) {
  ControlModel m;
  m.kind = ControlKind::ListView;
  m.styles = style::kSingleSel;
  ListView list(&m);
  list.InsertColumn(0, "x");
  list.InsertItem(0, "a");
  list.InsertItem(1, "b");
  list.SetItemState(0, true, true);
  list.SetItemState(1, true, true);
  EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{1});
  EXPECT_EQ(list.GetFocusedRow(), 1);
}

// The program's own selection changes keep the mark on a selected row: deselecting the marked row
// or deleting it passes the mark to the focused selected row, else the first selected, else none.
TEST(ListViewTest, ProgrammaticSelectionKeepsTheMarkOnASelectedRow) {
  ControlModel m;
  m.kind = ControlKind::ListView;
  ListView list(&m);
  list.InsertColumn(0, "Name");
  for (int i = 0; i < 5; ++i) list.InsertItem(i, "row" + std::to_string(i));
  list.SetItemState(1, true, false);
  EXPECT_EQ(list.GetSelectionMark(), 1);
  list.SetItemState(3, true, true);
  EXPECT_EQ(list.GetSelectionMark(), 3);
  list.SetItemState(4, true, false);
  EXPECT_EQ(list.GetSelectionMark(), 3);
  list.SetItemState(3, false, true);
  EXPECT_EQ(list.GetSelectionMark(), 1);
  list.DeleteItem(1);  // the rows once 3 and 4 are now 2 and 3; only row 3 is selected
  EXPECT_EQ(list.GetSelectionMark(), 3);
  list.SetItemState(3, false, false);
  EXPECT_EQ(list.GetSelectionMark(), -1);
  list.SetSelectionMark(7);
  EXPECT_EQ(list.GetSelectionMark(), -1);
}

TEST(ComboBoxTest, SelectionAndSorting) {
  ControlModel m;
  m.kind = ControlKind::ComboBox;
  ComboBox combo(&m);
  combo.AddString("Select system...");
  combo.AddString("vWA");
  EXPECT_EQ(combo.SetCurSel(5), -1);
  combo.SetCurSel(1);
  combo.InsertString(0, "first");
  EXPECT_EQ(combo.GetCurSel(), 2);
  EXPECT_EQ(combo.GetWindowText(), "vWA");
  combo.DeleteString(2);
  EXPECT_EQ(combo.GetCurSel(), -1);
  ControlModel sorted_model;
  sorted_model.kind = ControlKind::ComboBox;
  sorted_model.styles = style::kSort;
  ComboBox sorted(&sorted_model);
  for (const char* s : {"b", "c", "a"}) sorted.AddString(s);
  EXPECT_EQ(sorted_model.items, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ProgressBarTest, StepsAndStartsOverPastTheTop) {
  ControlModel m;
  m.kind = ControlKind::ProgressBar;
  ProgressBar bar(&m);
  bar.SetRange(1, 100000);  // no 16-bit truncation
  EXPECT_EQ(bar.GetUpper(), 100000);
  bar.SetRange(0, 10);
  bar.SetPos(0);
  bar.SetStep(4);
  bar.StepIt();
  bar.StepIt();
  EXPECT_EQ(bar.GetPos(), 8);
  bar.StepIt();
  EXPECT_EQ(bar.GetPos(), 2);
  bar.SetBarColor(0, 0, 255);
  EXPECT_EQ(m.bar_color, 0x0000FFu);
}

}  // namespace
