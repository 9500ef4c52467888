#pragma once
// The progress window of the long loops (searches, scans, simulation). Modeless: the opener
// creates and shows it with Open(), changes its status text and advances its bar between
// steps (each repaints the window at once, without taking user input), and destroys it when
// its loop ends, also when the loop ends early. It handles no messages of its own.

#include <string>

#include "ui/dialog.h"

class CProgressDlg : public ui::Dialog {
 public:
  // The bar runs from 1 to `maximum`; each StepIt advances it by `step`.
  CProgressDlg(const std::string& title, int step, int maximum, ui::Window* parent = nullptr);
  // With `cancellable` the window has a Cancel button; the loop asks CancelRequested() between
  // its steps and, once it answers true, stops and undoes what it began.
  CProgressDlg(const std::string& title, int step, int maximum, ui::Window* parent, bool cancellable);

  // Creates the window owned by the parent, shows it and moves it to (400, 200) on the screen.
  bool Open();
  // Replaces the status text and shows it at once.
  void SetStatusText(const std::string& text);
  // Advances the bar by one step and repaints.
  void StepIt();
  std::string GetStatusText() const { return status_text_; }
  // Lets the window take a waiting click on Cancel; true once Cancel was pressed.
  bool CancelRequested();

  void OnCancel() override;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  std::string title_;
  int step_;
  int maximum_;
  std::string status_text_ = "Initiating...";
  bool cancelled_ = false;
};
