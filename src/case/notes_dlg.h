#pragma once
// The case-notes dialog: the project's free-text notes and its name. One instance lives as
// long as the application, so both texts survive between openings; its window exists only
// while it runs. Save and Cancel end it with the same code (IDOK), so the caller always
// copies both texts back; Cancel just leaves them as they were when the dialog opened.

#include <string>

#include "ui/dialog.h"

class CNotesDlg : public ui::Dialog {
 public:
  // The notes text before any is written: selected when the field gets the focus, so that
  // typing replaces it.
  static constexpr char kPrompt[] = "Enter case notes here";

  explicit CNotesDlg(const std::string& project_name, ui::Window* parent = nullptr);

  void SetNotes(const std::string& notes) { notes_ = notes; }
  std::string GetNotes() const { return notes_; }
  void SetProjectName(const std::string& name) { project_name_ = name; }
  std::string GetProjectName() const { return project_name_; }

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap& Messages() const override;

 private:
  void OnSave();
  void OnCancelButton();

  std::string notes_ = kPrompt;
  std::string project_name_;
};
