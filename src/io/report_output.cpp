#include "io/report_output.h"

#include "ui/host.h"
#include "ui/services.h"

void TellOutputFileFailure() {
    if (ui::CurrentHostOrNull() == nullptr) return;
    ui::MessageBox(kOutputFileFailure);
}

bool FinishOutputFile(int result, const std::string& path, bool open_file) {
    if (result != 0) return false;
    if (open_file && ui::CurrentHostOrNull() != nullptr) ui::ShellOpen(path);
    return true;
}
