#pragma once
// A project as opening its file gives it: for tests that save and must show that the file holds
// what the project held (or, after a refused save, what it held before).

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/project/project_data.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer.h"
#include "project_snapshot.h"

namespace project_reopen {

// The project read from the file as File > Open reads it, or null when the file is refused.
inline std::unique_ptr<ProjectData> Open(const std::string& path) {
    auto project = std::make_unique<ProjectData>();
    project->databases.RemoveAt(1);
    std::ifstream in(path, std::ios::binary);
    bool dvi = false;
    if (ReadProjectFile(in, dvi, *project) != 1) return nullptr;
    if (dvi) project->SetMode(2);
    return project;
}

// The snapshot of the project the file opens as.
inline std::string Reopened(const std::string& path) {
    const auto project = Open(path);
    return project ? WholeProjectSnapshot(*project) : "(the file does not open)";
}

// What a project saved now opens as: written to a file of its own, read back, the file removed.
inline std::string AsSaved(const ProjectData& project) {
    static int counter = 0;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("genarium-reopen-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".gnr"))
                                 .string();
    if (WriteProjectFile(project, path) != 0) return "(the project could not be written)";
    std::string snapshot = Reopened(path);
    std::filesystem::remove(path);
    return snapshot;
}

}  // namespace project_reopen
