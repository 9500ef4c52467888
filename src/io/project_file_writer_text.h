#pragma once
// Renders a project file's content as the file's text (the case part, then the keyed sections).

#include <string>

#include "io/project_file_content.h"

namespace project_file {

// The active database of the content, or nullptr when `active_database` names none.
const Database* ActiveDatabase(const Content& content);

// The whole file. DNA observations that name no system or allele of the active database are left out
// (they have nothing the file could name); everything else is written whatever its values.
std::string RenderProjectFile(const Content& content);

}  // namespace project_file
