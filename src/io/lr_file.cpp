#include "io/lr_file.h"

#include "io/report_file.h"
#include "io/report_format.h"

int WriteLrOnlyFile(const std::string& path, double lr) {
    return WriteTextFile(path, LrFileText(lr)) ? 0 : -1;
}
