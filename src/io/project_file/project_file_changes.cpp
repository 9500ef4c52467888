/*
 * Reopens the project through its file and compares the project with what comes back, adding each
 * difference to one ChangeList whose items are returned. CasePosition, CompareCase and
 * CompareFamilies supply the wording for the case and the DVI families and hand the record
 * comparisons to the shared parts. The order of the calls in DataChangedByProjectFile is the order
 * of the items, since ChangeList keeps first-added order.
 */
#include "io/project_file/project_file_changes.h"

#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_change_list.h"
#include "io/project_file/project_file_changes_parts.h"
#include "io/project_file/project_file_content.h"
#include "io/project_file/project_file_reopen.h"

namespace project_file {
namespace {

// A person of a case pedigree by its position: the named persons first, then the pedigree's extra
// females and extra males.
std::string CasePosition(const ProjectData& project, const PedigreeRecord& pedigree, int position) {
    // Names come from the project's own persons, even for the reopened pedigree. With 3 named
    // persons and 2 extra females, position 1 gives the second named person, 4 gives "extra female
    // 2" and 5 gives "extra male 1".
    const int named = project.persons.GetCount();
    if (const PersonRecord* person = project.persons.GetAt(position + 1); person != nullptr && position < named)
        return person->name;
    const int extra = position - named;
    if (extra >= 0 && extra < pedigree.extra_females) return "extra female " + std::to_string(extra + 1);
    return "extra male " + std::to_string(extra - pedigree.extra_females + 1);
}

void CompareCase(const ProjectData& project, const ProjectData& back, ChangeList& changes) {
    ComparePersons(project.persons, back.persons,
                   {[](const PersonRecord& p) { return "the case person " + QuotedMessageName(p.name); }, "case persons"},
                   project, back, changes);
    CompareKnownRelations(project, back, changes);
    ComparePedigrees(project.pedigrees, back.pedigrees,
                     {[](const PedigreeRecord& p) { return "the case pedigree " + QuotedMessageName(p.name); },
                      "case pedigrees",
                      [&project](const PedigreeRecord& p, int position) { return CasePosition(project, p, position); }},
                     changes);
}

void CompareFamilies(const ProjectData& project, const ProjectData& back, ChangeList& changes) {
    // Families are paired by position. A project family past the end of the file's list is
    // reported as left out, and one with another name is still compared against the family in its
    // place.
    auto family_back = back.reference_families.begin();
    for (const ReferenceFamily& family : project.reference_families) {
        const std::string of = "family " + QuotedMessageName(family.name);
        if (family_back == back.reference_families.end()) {
            changes.Add({"", "reference families"},
                        [&] { return "the reference " + of + " (the file leaves it out)"; });
            continue;
        }
        if (family.name != family_back->name)
            changes.Add({"the name of", "reference families"}, [&] {
                return "the name of the reference " + of + " (the file gives " + QuotedMessageName(family_back->name) +
                       ")";
            });
        ComparePersons(family.persons, family_back->persons,
                       {[&of](const PersonRecord& p) { return "the member " + QuotedMessageName(p.name) + " of " + of; },
                        "family members"},
                       project, back, changes);
        // The reference pedigree is recognised by address, so the flag is set only for the project
        // family's own first pedigree.
        const PedigreeRecord* reference = family.pedigrees.GetAt(1);
        ComparePedigrees(family.pedigrees, family_back->pedigrees,
                         {[&of](const PedigreeRecord& p) { return "the pedigree " + QuotedMessageName(p.name) + " of " + of; },
                          "family pedigrees",
                          [&family, reference](const PedigreeRecord& p, int position) {
                              return FamilyPositionName(family.persons, p, position, &p == reference);
                          }},
                         changes);
        ++family_back;
    }
}

}  // namespace

}  // namespace project_file

std::vector<std::string> DataChangedByProjectFile(const ProjectData& project) {
    using namespace project_file;
    const ReopenedProject reopened = ReopenProjectFile(project);
    // When the file cannot be read back, nothing else is compared: the one item carries the
    // reader's refusal.
    if (!reopened.project) return {"everything: the file would not open again (" + reopened.refusal + ")"};
    const ProjectData& back = *reopened.project;
    ChangeList changes;
    if (project.notes != back.notes) changes.Add("the case notes (the file gives other notes)");
    // The lists a file of the project's mode holds; the others it leaves out whole.
    const int mode = project.GetMode();
    if (mode == kModeDvi) {
        ComparePersons(project.unidentified_persons, back.unidentified_persons,
                       {[](const PersonRecord& p) { return "the unidentified person " + QuotedMessageName(p.name); },
                        "unidentified persons"},
                       project, back, changes);
        CompareFamilies(project, back, changes);
    } else {
        // A familial project takes this branch too, so its case lists are compared before its
        // profiles and search database.
        CompareCase(project, back, changes);
    }
    if (mode == kModeFamilial) {
        ComparePersons(project.fs_profiles, back.fs_profiles,
                       {[](const PersonRecord& p) { return "the profile " + QuotedMessageName(p.name); }, "profiles"},
                       project, back, changes);
        // The search database is compared against the reader's content, whose active database the
        // file's profiles are read against.
        CompareFamilialDatabase(project, reopened.read, changes);
    }
    // Databases are compared in every mode, after the lists.
    CompareDatabases(project, back, changes);
    return changes.Items();
}
