#pragma once
// The project that opening a file written from a project now would give back: written, parsed and
// entered into a fresh project exactly as File > Open does, but without the disk and without a word
// to the user. What the file cannot hold, and every rule of the reader that changes what it reads,
// shows as a difference between the two projects.

#include <memory>
#include <string>

#include "io/project_file/project_file_content.h"

class ProjectData;

namespace project_file {

struct ReopenedProject {
    std::unique_ptr<ProjectData> project;  // null when the file would not open
    Content read;                          // the file's content as the reader parsed it
    std::string refusal;                   // why the file would not open (empty when it opens)
};

// Everything the file holds but the familial-search database's profiles: a database of a million
// profiles would cost a second writing and a reading at every save, so its records are compared with
// what the file gives back of them without the text (FamilialDatabaseChanges).
ReopenedProject ReopenProjectFile(const ProjectData& project);

}  // namespace project_file
