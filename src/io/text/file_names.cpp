#include "io/text/file_names.h"

std::string FileNameOfPath(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ProjectNameFromPath(const std::string& path) {
    const std::string file = FileNameOfPath(path);
    return file.size() <= 4 ? std::string() : file.substr(0, file.size() - 4);
}
