/*
 * Writes a text through WriteWholeFile, copying the failure reason out only when asked.
 */
#include "io/reports/report_file.h"

#include "core/files/file_writer.h"

bool WriteTextFile(const std::string& path, const std::string& text, std::string* reason) {
    const WriteResult result = WriteWholeFile(path, text);
    if (!result.ok() && reason != nullptr) *reason = result.reason;
    return result.ok();
}
