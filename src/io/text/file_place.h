#pragma once
// Where in a file something was found, said the same way by every importer: a message keeps its
// own text and gets " (file X, line N)" after it.

#include <string>

// " (file X, line N)"; " (file X)" for a line below 1 (the whole file).
std::string AtFileLine(const std::string& file_name, int line);
