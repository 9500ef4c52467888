#pragma once
// Renders a project file's content as the file's text (the case part, then the keyed sections).

#include <string>

#include "io/project_file_content.h"

namespace project_file {

class TextOutput;

// The active database of the content, or nullptr when `active_database` names none.
const Database* ActiveDatabase(const Content& content);

// Writes the whole file to `out`, line by line. DNA observations that name no system or allele of the active database are left out
// (they have nothing the file could name); everything else is written whatever its values.
void WriteProjectText(const Content& content, TextOutput& out);

// The whole file as one text (WriteProjectText into memory).
std::string RenderProjectFile(const Content& content);

}  // namespace project_file
