#pragma once
// The main window's menu (130), the view's "Edit" context menu (119), the accelerator table
// (128) and the toolbar (129).

#include "ui/templates.h"

namespace res {

const ui::MenuTemplate& MainMenu();
const ui::MenuTemplate& EditContextMenu();
const ui::AcceleratorTable& MainAccelerators();
const ui::ToolbarTemplate& MainToolbar();

}  // namespace res
