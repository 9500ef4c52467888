#pragma once
// The main window: menu 130, the toolbar, the status bar (message pane and the three key
// indicators) and the empty document and view. Docking, tabbed child windows, toolbar
// customisation and themed looks are not reproduced: the plain menu, toolbar, status bar and
// one main window are all the program needs.

#include <functional>
#include <string>

#include "app/genarium_doc.h"
#include "app/genarium_view.h"
#include "ui/frame.h"

class CMainFrame : public ui::Frame {
 public:
  CMainFrame();
  // Creates and shows the window.
  bool LoadFrame();

  std::string CommandPrompt(int id) const override;
  const ui::MessageMap& Messages() const override;
  void OnViewContextMenu(int x, int y) override;
  // The close box and the framework's exit: the program ends only when close_query (the
  // application's save question) agrees.
  void OnCloseRequest() override;
  std::function<bool()> close_query;
  CGenarium_Doc& GetDocument() { return document_; }
  CGenarium_View& GetView() { return view_; }

 private:
  // The platform's printing of the empty view: a blank page.
  void OnFilePrint();
  void OnFilePrintPreview();
  void OnFilePrintSetup();

  CGenarium_Doc document_;
  CGenarium_View view_;
};
