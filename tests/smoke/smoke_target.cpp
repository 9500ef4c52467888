#include "smoke/smoke_target.h"

#include "app/genarium_app.h"
#include "ui/frame.h"

std::optional<SmokeTarget> FindSmokeTarget(ui::App& app, const std::function<void(bool, const std::string&)>& expect,
                                           const std::string& window, const std::string& search) {
  auto* genarium = dynamic_cast<CGenariumApp*>(&app);
  ui::Frame* frame = app.GetMainWnd();
  if (genarium == nullptr || frame == nullptr) {
    expect(false, "no application for " + window);
    return std::nullopt;
  }
  ProjectData& project = genarium->Project();
  const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
  if (systems == nullptr || systems->IsEmpty()) {
    expect(false, "no allele system for " + search);
    return std::nullopt;
  }
  return SmokeTarget{&project, frame, systems};
}
