#include "io/imports/import_sex_change.h"

#include "core/project/case_person_edit.h"
#include "core/project/fixed_person_entries.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "io/imports/dna_import_questions.h"
#include "io/text/file_place.h"

namespace {

constexpr int kCasePersons = 1;

const char* SexName(int sex) { return sex != 0 ? "male" : "female"; }

// 1-based position of the person in the case list, 0 when it is not a case person.
int CasePosition(const ProjectData& project, const PersonRecord& person) {
    int position = 0;
    for (const PersonRecord& p : project.persons) {
        ++position;
        if (&p == &person) return position;
    }
    return 0;
}

bool IsFamilyMember(const ProjectData& project, const PersonRecord& person) {
    for (const ReferenceFamily& family : project.reference_families)
        for (const PersonRecord& member : family.persons)
            if (&member == &person) return true;
    return false;
}

}  // namespace

std::string ImportedSexQuestion(const ProjectData& project, int kind, const PersonRecord& person, int sex,
                                const std::string& file_name, int line) {
    // A family's member named like an entry of its person lists shows as the family's lists show it.
    const std::string name = IsFamilyMember(project, person) ? MarkedMemberName(MessageName(person.name), person.name)
                                                              : MessageName(person.name);
    const std::string stated = "The file gives " + name + " the sex " + SexName(sex) +
                               AtFileLine(file_name, line) + "; the project holds " + name + " as " +
                               SexName(person.sex) + ".";
    // A case person's new sex may contradict relations: the same trial as the persons window's.
    const int n = kind == kCasePersons ? CasePosition(project, person) : 0;
    if (n > 0) {
        const std::string dropping = AskBeforeDropping(
            project, PreviewCasePersonEdit(project, n, sex, person.year_of_birth, person.is_child));
        if (!dropping.empty()) return stated + "\n" + dropping;
    }
    return stated + " Change " + name + " to " + SexName(sex) + "?";
}

bool ConfirmImportedSex(const ProjectData& project, int kind, const PersonRecord& person, int sex,
                        const std::string& file_name, int line, ImportQuestions& questions) {
    if ((person.sex != 0) == (sex != 0)) return true;
    return questions.AskYesNo(ImportedSexQuestion(project, kind, person, sex, file_name, line));
}
