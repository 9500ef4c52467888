#pragma once
// After a DNA import into the case persons: what the import changed enters the case engine.

#include <string>
#include <vector>

class ProjectData;

// Persons 1..old_count keep their engine persons; their genotypes are entered again, since the
// import may have added typings (of two typings of one system the later one holds). The persons
// after old_count are new: each is added through AddCasePerson and its typings with two alleles
// are entered. A person the engine refuses (a sex other than 0 or 1) leaves the list, a typing
// it refuses leaves its person, so that list positions and engine positions stay one to one.
// Returns one message per refusal, empty when the engine took everything.
std::vector<std::string> MirrorCaseImport(ProjectData& project, int old_count);
