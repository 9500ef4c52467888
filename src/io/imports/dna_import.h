#pragma once
// The one DNA import of the program: recognises a CODIS XML export, a Genemapper export or the
// program's own DNA table and reads it into the person list of a target kind.
//
// Target kinds: 1 case persons, 2 DVI unidentified persons, 4 familial-search database (DNA
// packed), 5 familial-search reference profiles, 7 the project's import target (a profile's
// known contributors), 8 and above the persons of reference family kind - 7; any other kind
// the reference persons of the older DVI wizard.

#include <string>

class ImportQuestions;
class ProjectData;
struct ImportOptions;

// Result (no caller reads it): the format reader's for CODIS and Genemapper files; for a table
// -1 after a refused start or an abort, -3 after a bad gender entry, -4 after a cell that cannot be
// read, 0 when read with every
// column matched, 1 when some column matched no allele system. An import that stops changes
// nothing.
int ImportDnaFile(const std::string& path, ImportQuestions& questions, int kind, ProjectData& project);

// Fields of a first line, counted from the left up to the first empty field; a one-character
// field counts only when it is not a blank. 4 or 6 suggests a Genemapper export.
int CountHeaderFields(const std::string& line);
