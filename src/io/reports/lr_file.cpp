#include "io/reports/lr_file.h"

#include "io/reports/report_file.h"
#include "io/reports/report_format.h"
#include "io/reports/report_output.h"

int WriteLrOnlyFile(const std::string& path, double lr, double ln_lr) {
    std::string reason;
    if (WriteTextFile(path, LrFileText(lr, ln_lr), &reason)) return 0;
    TellOutputFileFailure(reason);
    return -1;
}
