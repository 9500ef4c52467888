/*
 * Tells the user through the user-interface host when an output file failed, and after a writer
 * returns 0 opens the written file when asked and a host exists.
 */
#include "io/reports/report_output.h"

#include "ui/host.h"
#include "ui/services.h"

void TellOutputFileFailure(const std::string& reason) {
    if (ui::CurrentHostOrNull() == nullptr) return;
    // An empty reason leaves the message without a trailing line break.
    ui::MessageBox(reason.empty() ? std::string(kOutputFileFailure) : kOutputFileFailure + ("\n" + reason));
}

void OpenWrittenFile(const std::string& path) {
    if (ui::ShellOpen(path)) return;
    ui::MessageBox("The file was written to " + path + ", but no program could be started to show it.");
}

bool FinishOutputFile(int result, const std::string& path, bool open_file) {
    if (result != 0) return false;
    if (open_file && ui::CurrentHostOrNull() != nullptr) OpenWrittenFile(path);
    return true;
}
