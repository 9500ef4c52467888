#include "io/reports/lr_file.h"

#include "io/reports/report_file.h"
#include "io/reports/report_format.h"
#include "io/reports/report_output.h"

int WriteLrOnlyFile(const std::string& path, double lr, double ln_lr) {
    if (WriteTextFile(path, LrFileText(lr, ln_lr))) return 0;
    TellOutputFileFailure();
    return -1;
}
