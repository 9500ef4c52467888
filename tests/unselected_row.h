#pragma once
// Helpers of the tests that show a single-row command acts on nobody once the user has taken the
// selection off the row picked before: by a click on the empty area below the rows, or by a
// Ctrl+click on the row again. The row keeps its focus outline either way; the command must say
// its own "nothing selected" message, or do nothing where it has none, and change nothing.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/project/project_data.h"
#include "project_snapshot.h"
#include "ui/headless/headless_host.h"
#include "ui/ids.h"

namespace unselected_row {

enum class Gesture { kEmptyArea, kCtrlClick };
inline constexpr Gesture kGestures[] = {Gesture::kEmptyArea, Gesture::kCtrlClick};

inline const char* Describe(Gesture g) {
    return g == Gesture::kEmptyArea ? "a click on the empty area below the rows" : "a Ctrl+click on the row again";
}

// Clicks `row` of the list, then takes the selection off it as `g` does.
inline void PickThenDrop(ui::headless::Driver& d, int list, int row, Gesture g) {
    d.row_click(list, row);
    if (g == Gesture::kEmptyArea) d.row_click(list, -1);
    else d.extend_click(list, row);
}

// A message box the command shows, answered with `answer`.
struct Message {
    std::string text;
    std::string caption;  // not checked when empty
    int answer = ui::IDOK;
};

// One command of a window: the list whose row the user picked and dropped, and the button.
struct Command {
    std::string name;
    int list;
    int row;
    int button;
    std::vector<Message> messages;  // in order; none: the command does nothing
};

inline std::vector<std::vector<std::string>> Rows(ui::headless::Driver& d, int list) {
    std::vector<std::vector<std::string>> rows;
    const int columns = static_cast<int>(d.column_titles(list).size());
    for (int r = 0; r < d.row_count(list); ++r) {
        rows.emplace_back();
        for (int c = 0; c < columns; ++c) rows.back().push_back(d.cell(list, r, c));
    }
    return rows;
}

// Inside a window's script step: picks and drops the row, clicks the command with its messages
// queued, and checks that neither the project nor the list changed.
inline void RunUnselected(ui::headless::HeadlessHost& host, ui::headless::Driver& d, const ProjectData& project,
                          const Command& c, Gesture g) {
    SCOPED_TRACE(c.name + " after " + Describe(g));
    // A single-selection list takes a Ctrl+click as a plain click: only a click on its empty area
    // leaves it with no row selected.
    const ui::ControlModel* list = d.dialog().FindControl(c.list);
    ASSERT_NE(list, nullptr);
    if (g == Gesture::kCtrlClick && (list->styles & ui::style::kSingleSel) != 0) return;
    PickThenDrop(d, c.list, c.row, g);
    ASSERT_TRUE(d.selected_rows(c.list).empty());
    EXPECT_EQ(d.dialog().GetListView(c.list).GetSelectionMark(), -1);
    const std::string before = WholeProjectSnapshot(project);
    const auto rows = Rows(d, c.list);
    for (const Message& m : c.messages) {
        ui::headless::MessageStep& step = host.script().message(m.text);
        if (!m.caption.empty()) step.expect_caption(m.caption);
        step.answer(m.answer);
    }
    d.click(c.button);
    EXPECT_TRUE(host.script().empty()) << host.script().Leftover();
    host.script().Clear();
    EXPECT_EQ(SnapshotDifference(before, WholeProjectSnapshot(project)), "");
    EXPECT_EQ(Rows(d, c.list), rows);
}

// A window and the commands of it to try. `run` runs the window on the project; `prepare` (may be
// empty) brings it to the state the commands need; `close` ends it, answering what it asks.
struct Window {
    std::string title;
    std::function<void(ProjectData&)> run;
    std::function<void(ui::headless::HeadlessHost&, ui::headless::Driver&)> prepare;
    std::function<void(ui::headless::HeadlessHost&, ui::headless::Driver&)> close;
    std::vector<Command> commands;
};

// Every command after each gesture, each time in a window opened afresh on a project from `make`.
inline void TryEveryCommand(const std::function<std::unique_ptr<ProjectData>()>& make, const Window& w) {
    for (Gesture g : kGestures) {
        for (const Command& c : w.commands) {
            SCOPED_TRACE(w.title);
            ui::headless::HeadlessHost host;
            std::unique_ptr<ProjectData> project = make();
            host.script().dialog(w.title, [&](ui::headless::Driver& d) {
                if (w.prepare) w.prepare(host, d);
                RunUnselected(host, d, *project, c, g);
                w.close(host, d);
            });
            w.run(*project);
            EXPECT_TRUE(host.script().empty()) << host.script().Leftover();
        }
    }
}

}  // namespace unselected_row
