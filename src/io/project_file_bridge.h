#pragma once
// Between the project object and a project file's content: what the writer takes from a project, and
// how the reader's content becomes records of a project and entries of its two engines.

#include <string>

#include "io/project_file_content.h"

class ProjectData;

namespace project_file {

// Everything of the project that the file holds.
Content ContentFromProject(const ProjectData& project);

struct ApplyResult {
    int code = 1;         // 1 applied; -1 an engine refused something (message says what)
    std::string message;
};

// Appends the content to the project's lists and registers what it added in the engines: the systems
// of the case part's database in both engines, the person block's persons with their genotypes, the
// pedigrees and the known relations in the case engine (offset by what the project held before).
// Sets the mode, the notes and the theta the file gives. Strict: stops at the first engine refusal
// (used on a fresh staging project, so that a file the engines refuse changes nothing). Otherwise an
// engine refusal skips what was refused and keeps records and engine aligned (a pedigree the engine
// deleted loses its record).
ApplyResult ApplyContent(const Content& content, ProjectData& project, bool strict);

}  // namespace project_file
