#pragma once
// What a smoke step that runs a search works on: the application's project, its main window and
// the active database's allele systems.

#include <functional>
#include <optional>
#include <string>

#include "core/project/project_data.h"

namespace ui {
class App;
class Frame;
}  // namespace ui

struct SmokeTarget {
  ProjectData* project = nullptr;
  ui::Frame* frame = nullptr;
  const ItemList<AlleleSystem>* systems = nullptr;  // never empty
};

// Nothing, after telling `expect` "no application for <window>" when the application has no main
// window or project, or "no allele system for <search>" when its active database has no system.
std::optional<SmokeTarget> FindSmokeTarget(ui::App& app, const std::function<void(bool, const std::string&)>& expect,
                                           const std::string& window, const std::string& search);
