#include "app/main_frame.h"

#include "resources/command_ids.h"
#include "resources/shell_menus.h"
#include "resources/shell_strings.h"
#include "ui/host.h"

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

void CMainFrame::OnCloseRequest() {
  if (close_query && !close_query()) return;
  Frame::OnCloseRequest();
}

void CMainFrame::OnViewContextMenu(int x, int y) { view_.OnContextMenu(*this, x, y); }

const ui::MessageMap& CMainFrame::Messages() const {
  static const ui::MessageMap map{
      {res::ID_FILE_PRINT, ui::Notify::Click, &CMainFrame::OnFilePrint},
      {res::ID_FILE_PRINT_PREVIEW, ui::Notify::Click, &CMainFrame::OnFilePrintPreview},
      {res::ID_FILE_PRINT_SETUP, ui::Notify::Click, &CMainFrame::OnFilePrintSetup}};
  return map;
}

void CMainFrame::OnFilePrint() { ui::CurrentHost().PrintView(*this, ui::PrintJob::Print); }
void CMainFrame::OnFilePrintPreview() { ui::CurrentHost().PrintView(*this, ui::PrintJob::Preview); }
void CMainFrame::OnFilePrintSetup() { ui::CurrentHost().PrintView(*this, ui::PrintJob::Setup); }
