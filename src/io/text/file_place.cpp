#include "io/text/file_place.h"

std::string AtFileLine(const std::string& file_name, int line) {
    if (line < 1) return " (file " + file_name + ")";
    return " (file " + file_name + ", line " + std::to_string(line) + ")";
}
