#pragma once
// A scripted run over the real windows. Started with the example case, it first walks every
// enabled command of the main window, each opening its window and closing it again
// (smoke_commands.h); then, over a small case, it opens every dialog built so far (About, case
// notes, progress window, new allele, the report and export dialogs, the Genemapper sample
// picker, the case and database windows), works each the way a user would and closes it again,
// checking what they showed and returned; File > Exit ends it. The smoke program (main.cpp here)
// runs it on the wx host; tests run it on the headless host. Returns 0 when everything held,
// else 1 after writing what failed to standard error.

#include <functional>

namespace ui {
class App;
class Dialog;
}  // namespace ui

// Called with each window once it shows, before the run works it (a caller may take a picture).
using SmokeShown = std::function<void(ui::Dialog&)>;

// Uses only the application's main window and its commands.
int RunSmoke(ui::App& app, const SmokeShown& shown = {});
