#include "io/project_file/save_before_run.h"

#include "core/project/project_data.h"
#include "io/text/file_names.h"
#include "io/project_file/project_file_scope.h"
#include "io/project_file/project_file_writer.h"
#include "resources/app_strings.h"
#include "ui/services.h"
#include "ui/window.h"

namespace {

constexpr char kProjectSaveFilter[] = "Genarium Files (*.gnr)|*.gnr|Txt Files (*.txt)|*.txt|All Files (*.*)|*.*||";

}  // namespace

bool SaveProjectBeforeRun(ProjectData& project, ui::Window& owner, const std::string& question,
                          const SaveFailureText& failure_text) {
  if (owner.MessageBox(question, {}, ui::MB_YESNO) != ui::IDYES) return true;
  // A save that would leave data out is asked for again; No saves nothing and runs nothing, as a
  // cancelled file dialog does.
  const std::string left_out = SaveQuestion(project);
  if (!left_out.empty() && owner.MessageBox(left_out, "Warning", ui::MB_YESNO) != ui::IDYES) return false;
  std::string path = project.GetFilePath();
  bool named = project.saved_under_name;
  for (;;) {
    if (!named) {
      ui::FileDialog dialog(false, "txt", project.GetName(), ui::file_flags::kOverwritePrompt, kProjectSaveFilter,
                            &owner);
      if (dialog.DoModal() != ui::IDOK) return false;
      path = dialog.GetPathName();
    }
    std::string reason;
    WriteFailure failure = WriteFailure::kNone;
    const int rc = WriteProjectFile(project, path, &reason, &failure);
    if (rc == 0) break;
    if (rc != -2 || !AnotherPlaceHelps(failure)) {
      owner.MessageBox(failure_text(rc, path, reason), "Error");
      return false;
    }
    // A read-only file or a folder that takes no new file: another name may do, and the run waits
    // for the answer (the caller's words would say that nothing was run).
    if (owner.MessageBox(res::kCouldNotSave + path + "\n" + reason + "\n" + res::kSaveUnderAnotherName, "Error",
                         ui::MB_YESNO) != ui::IDYES)
      return false;
    named = false;
  }
  if (!named) {
    project.saved_under_name = true;
    project.SetName(ProjectNameFromPath(path));
    project.SetFilePath(path);
  }
  // The user let go what the file gives back otherwise: the project takes it as the file gives it.
  if (!left_out.empty()) SavedAnyway(project);
  // What is on disk is what the project holds: nothing is left to ask about on closing.
  project.modified = false;
  return true;
}
