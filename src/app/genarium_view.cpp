#include "app/genarium_view.h"

#include "resources/shell_menus.h"
#include "ui/frame.h"

void CGenarium_View::OnContextMenu(ui::Frame& frame, int x, int y) {
  frame.TrackPopupMenu(res::EditContextMenu(), x, y);
}
