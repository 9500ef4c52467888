#pragma once
// Names and texts of project files as the project commands need them.

#include "io/project_file/project_file_source.h"  // CheckProjectText, ProjectTextBuffer
#include "io/text/file_names.h"                   // ProjectNameFromPath
