#pragma once
// The view that fills the main window: it draws nothing and shows the "Edit" context menu
// (Cut, Copy, Paste) for the right mouse button or the context-menu key.

namespace ui {
class Frame;
}

class CGenarium_View {
 public:
  // At a screen position; the chosen command goes to the frame (none of the three has a
  // handler of the program's own).
  void OnContextMenu(ui::Frame& frame, int x, int y);
};
