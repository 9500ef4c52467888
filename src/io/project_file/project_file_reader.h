#pragma once
// Reading a project file into a project object and its two engines.

#include <cstddef>
#include <istream>
#include <string>

#include "core/project/user_messages.h"

class ProjectData;

// Reads the whole file from `in` into `project`: the records are appended to its lists and what they
// add is registered in its engines. All or nothing: the file is first read completely and entered into
// a fresh staging project; only when that succeeded is it applied to `project`. On failure the reader
// shows its message and `project` is left exactly as it was.
// Into a project whose active database has allele systems (the database import), that database stays
// active and the engines keep mirroring it: the file's databases join the list, and the file's typings
// are carried over to the active database by system and allele name (asking about missing alleles).
// Otherwise the file's first database becomes the active one and enters both engines.
// Returns 1 when read; -1 for a file that is not a project file, is malformed or holds an allele system
// the engines refuse; -2 when an allele name occurs twice in an allele system of the case part.
// A file larger than the memory can hold is refused (-1) with a message; should the memory run out
// only while the file enters `project` itself, part of it stays there (the callers read into a
// project of their own and drop it on failure).
// is_dvi_file: true for a file marked as a DVI file (its persons went to the unidentified persons).
// file_name: names the file in the messages. The text is read from `in` in pieces, never held whole;
// size_hint: its size when known (0: asked of the stream where it can tell), so that the arrays of a
// large familial-search database are made the right size at once.
// ask_new_allele: asks about an allele that the kept active database lacks (the windows pass the
// new-allele dialog); without one no such question can be answered and the file is refused.
int ReadProjectFile(std::istream& in, bool& is_dvi_file, ProjectData& project, const std::string& file_name = {},
                    std::size_t size_hint = 0, NewAlleleAsker ask_new_allele = {});
