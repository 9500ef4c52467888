#pragma once
// A scripted run over the real windows: opens the About box, the case notes and the progress
// window and closes them again, checking what they showed. The desktop program runs it for
// its --smoke switch; tests run it on the headless host. Returns 0 when everything held, else
// 1 after writing what failed to standard error.

namespace ui {
class App;
}

// Uses only the application's main window and its commands.
int RunSmoke(ui::App& app);
