#pragma once
// CSelectDatabaseDlg ("Select database"): a drop-down list of "Select database" followed by the
// project's databases; Save stores the chosen position (0 for the prompt) and closes.

#include <string>
#include <vector>

#include "ui/dialog.h"

class CSelectDatabaseDlg : public ui::Dialog {
 public:
  // names: the databases in list order; preselected: the position shown first (0 the prompt).
  CSelectDatabaseDlg(std::vector<std::string> names, int preselected, ui::Window* parent = nullptr);

  // The position chosen at Save (1-based; 0 for the prompt).
  int GetSelected() const { return selected_; }

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap& Messages() const override;

 private:
  void OnSave();

  std::vector<std::string> names_;
  int selected_;
};
