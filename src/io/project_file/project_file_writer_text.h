#pragma once
// Renders a project file's content as the file's text (the case part, then the keyed sections).

#include <cstddef>
#include <functional>
#include <string>

#include "io/project_file/project_file_content.h"

namespace project_file {

class TextOutput;

// The familial-search database's profiles as the writer takes them from outside the content (a
// project's own records, so that a large database is not copied to be written): how many, and a walk
// that hands each profile in file order to `visit`.
struct ProfileSource {
    std::size_t count = 0;
    std::function<void(const std::function<void(const Person&)>& visit)> walk;
};

// The active database of the content, or nullptr when `active_database` names none.
const Database* ActiveDatabase(const Content& content);

// Writes the whole file to `out`, line by line. DNA observations that name no system or allele of the
// active database are left out (they have nothing the file could name); everything else is written
// whatever its values.
// familial_database: where the familial-search database's profiles come from when the content does not
// hold them (null: the content's own).
void WriteProjectText(const Content& content, TextOutput& out, const ProfileSource* familial_database = nullptr);

// The whole file as one text (WriteProjectText into memory).
std::string RenderProjectFile(const Content& content);

}  // namespace project_file
