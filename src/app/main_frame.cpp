#include "app/main_frame.h"

#include "resources/shell_menus.h"
#include "resources/shell_strings.h"

CMainFrame::CMainFrame()
    : Frame(res::MainMenu(), &res::MainToolbar(), &res::MainAccelerators()) {
  SetWindowText(res::kApplicationName);
}

bool CMainFrame::LoadFrame() {
  document_.OnNewDocument();
  Create();
  return IsCreated();
}

std::string CMainFrame::CommandPrompt(int id) const { return res::CommandPrompt(id); }

void CMainFrame::OnViewContextMenu(int x, int y) { view_.OnContextMenu(*this, x, y); }
