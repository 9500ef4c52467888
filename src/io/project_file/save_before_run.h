#pragma once
// The save question a window asks before a long run over the project (a calculation, a search).

#include <functional>
#include <string>

class ProjectData;
namespace ui {
class Window;
}  // namespace ui

// The words of a failed write: the writer's code (-1: no frequency database to save), the path
// and the writer's reason.
using SaveFailureText = std::function<std::string(int code, const std::string& path, const std::string& reason)>;

// Asks `question` (Yes/No) over `owner`. On Yes writes the project to its file, first asking for a
// path when it was never saved under a name; only once written does the project take that file
// and its name as its own, and once written it is no longer marked modified. When the file would
// leave out data the project holds, that is asked first (LeftOutOfProjectFileQuestion). Returns
// false when the run must not go ahead: that question answered No, the path dialog cancelled, or
// the write failed, which an "Error" box worded by `failure_text` says, since a save
// that did not happen must not pass for one. Where another name is the way out (a read-only file,
// a folder that takes no new file) the box asks instead whether to save under another name, and Yes
// asks for one; No runs nothing.
bool SaveProjectBeforeRun(ProjectData& project, ui::Window& owner, const std::string& question,
                          const SaveFailureText& failure_text);
