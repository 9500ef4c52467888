#pragma once
// An import never changes the sex of a person the project holds without asking: the question
// names the person, the old and the new sex and where the file states it, and for a case person
// also the known relations, pedigree relations and pedigrees the new sex would remove.

#include <string>

class ImportQuestions;
class ProjectData;
struct PersonRecord;

// True when the user agrees to give `person` (of the list of target kind `kind`) the sex `sex`
// that the file states at `file_name`, `line`. A person that already has that sex needs no question.
bool ConfirmImportedSex(const ProjectData& project, int kind, const PersonRecord& person, int sex,
                        const std::string& file_name, int line, ImportQuestions& questions);

// The question asked.
std::string ImportedSexQuestion(const ProjectData& project, int kind, const PersonRecord& person, int sex,
                                const std::string& file_name, int line);
