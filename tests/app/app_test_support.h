#pragma once
// A started application on the headless host, run in a fresh temporary folder (which is also
// its program folder), so no "config.ini" of the machine reaches it.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/genarium_app.h"
#include "app/main_frame.h"
#include "core/project/project_data.h"
#include "resources/command_ids.h"
#include "ui/headless/headless_host.h"

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("genarium-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Write(const std::string& name, const std::string& content) const {
    std::ofstream(File(name), std::ios::binary) << content;
    return File(name);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The hand-written example case shipped with the program.
inline std::string ExampleCasePath() { return std::string(GENARIUM_FIXTURES) + "/../../examples/paternity.gnr"; }

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    app.SetProgramDir(folder.path().string());
    ASSERT_TRUE(app.InitInstance());
  }
  void TearDown() override {
    if (!exited_) {
      host.script().Clear();
      if (app.Project().IsModified())
        host.script().message("Do you want to save project before closing?").answer(ui::IDNO);
      app.ExitInstance();
    }
    std::filesystem::current_path(old_dir_);
  }
  // Ends the program as the message loop's end does; the test scripts the questions first.
  int Exit() {
    exited_ = true;
    return app.ExitInstance();
  }
  std::string Title() { return app.MainFrame()->GetWindowText(); }
  bool Run(int command) { return app.MainFrame()->OnCommand(command); }
  // File > Save answering Yes to `question` and naming `path`; the file is there and File > Open
  // reads it back.
  void SaveAnsweringYesAndReopen(const std::string& question, const std::string& path) {
    host.script().message(question).answer(ui::IDYES).file().choose(path);
    Run(res::ID_FILE_SAVE);
    ASSERT_TRUE(std::filesystem::exists(path));
    host.script().file().choose(path);
    Run(res::ID_FILE_OPEN);
  }

  TempFolder folder;
  ui::headless::HeadlessHost host;
  CGenariumApp app;

 private:
  std::filesystem::path old_dir_;
  bool exited_ = false;
};
