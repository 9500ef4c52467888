#include "io/lr_file.h"

#include "io/report_file.h"
#include "io/report_format.h"
#include "io/report_output.h"

int WriteLrOnlyFile(const std::string& path, double lr, double ln_lr) {
    if (WriteTextFile(path, LrFileText(lr, ln_lr))) return 0;
    TellOutputFileFailure();
    return -1;
}
