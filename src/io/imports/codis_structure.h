#pragma once
// Whether a text has the structure of a CODIS export before any of it is read into a project: at
// least one specimen, every specimen holding a locus, every locus closed before the next locus,
// the next specimen or the end. A file cut short or an XML file of another kind is refused as a
// whole, so that it never becomes empty persons.

#include <string>
#include <vector>

// Empty when the lines (line 1 skipped, as the readers skip it; with `stop_at_empty_line` only up
// to the first empty line) fit; else the message to show, naming the file and the line.
std::string CodisStructureProblem(const std::vector<std::string>& lines, const std::string& file_name,
                                  bool stop_at_empty_line);
