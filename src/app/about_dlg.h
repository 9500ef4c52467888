#pragma once
// The About box: the program icon, "Genarium, Version " with the project's version text, and
// a link to the contact address. OK closes it.

#include <string>

#include "ui/dialog.h"

class ProjectData;

class CAboutDlg : public ui::Dialog {
 public:
  explicit CAboutDlg(const ProjectData* project, ui::Window* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  const ProjectData* project_;
  std::string version_text_;
};
