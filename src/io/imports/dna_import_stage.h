#pragma once
// Staging of a DNA import. A reader first collects everything it will change, the alleles to
// add to the active database and the persons and typings to add, naming alleles by name; only
// when the whole file has been read without a stop does CommitDnaImport apply it, so that an
// import that stops leaves the project exactly as it was.
//
// Naming alleles by name makes the order of insertions harmless: the positions are resolved
// after every new allele is in place.

#include <optional>
#include <string>
#include <vector>

#include "core/project/allele_name.h"
#include "core/project/item_list.h"
#include "core/project/message_name.h"
#include "core/project/person_record.h"
#include "core/project/user_messages.h"

class ImportQuestions;
class ImportedNames;
class ProjectData;
struct AlleleSystem;
struct ReferenceFamily;

// An allele of a staged typing: its name in the system, or nothing for "no allele" (position 0).
using StagedAlleleName = std::optional<std::string>;

struct StagedTyping {
    int system = 0;                       // 1-based position in the active database
    StagedAlleleName allele1;
    StagedAlleleName allele2;
    std::vector<StagedAlleleName> all;    // every allele read (a mixture holds more than two); may be empty
};

struct StagedPerson {
    PersonRecord* existing = nullptr;     // a person already in the target list, or null for a new one
    std::string name;
    int sex = 0;
    bool sex_stated = false;              // the file states the sex (only then is an existing person's changed)
    std::string category;
    bool category_stated = false;
    std::vector<StagedTyping> typings;
    std::string where;                    // "file, line n": where the name was read, for messages
    int line = 0;                         // that line
    int sex_line = 0;                     // the line that states the sex, when stated

    bool HasTypingOf(int system) const;
};

struct StagedNewAllele {
    int system = 0;
    std::string name;
    double frequency = 0.0;
};

struct DnaImportStage {
    std::vector<StagedNewAllele> new_alleles;  // in the order the user accepted them
    std::vector<StagedPerson> persons;          // new and existing persons in file order

    // The name under which the system holds, or is to hold, the allele read as `text`: the text itself
    // when the system holds it or this import has staged it, else its held form (HeldAlleleName); a
    // change is noted for the user, naming the file and line.
    std::string HeldName(const AlleleSystem& system, int system_position, const std::string& text,
                         const std::string& file, long long line);
    AlleleNameChanges name_changes;

    // True when the system holds the allele or this import has already staged it.
    bool KnowsAllele(const AlleleSystem& system, int system_position, const std::string& name) const;
    void StageAllele(int system_position, const std::string& name, double frequency);
    // The sample ids of the file, which the new-allele question names: each told apart from the
    // file's other samples and, given `held` (which must outlive the stage), from the names of the
    // persons the import goes into, where they would look alike (a name held without the invisible
    // joiner the sample holds). Which names look alike is worked out at the first question.
    void SetSamples(std::vector<std::string> ids, const ImportedNames* held = nullptr);
    // The sample as the new-allele question names it.
    std::string ShownSample(const std::string& sample);
    // Asks for the frequency of an allele the system lacks (found in `sample`) and stages it; false
    // when the user gave none, or one that is not positive (it cannot be stored).
    bool AskAndStageAllele(const AlleleSystem& system, int system_position, const std::string& name,
                           const std::string& sample, ImportQuestions& questions);

private:
    std::vector<std::string> sample_ids_;
    const ImportedNames* held_ = nullptr;
    std::optional<ListedMessageNames> shown_samples_;  // made at the first question
};

// The target list of a DNA import kind: 1 case persons, 2 unidentified persons, 4 familial-search
// database, 5 familial-search profiles, 7 the project's import target, 8 and above the persons of
// reference family kind - 7; any other kind the older DVI reference persons. Null when the kind
// names a family or an import target that does not exist.
ItemList<PersonRecord>* DnaImportTargetList(ProjectData& project, int kind);

// Applies a staged import: tells the allele names it changed, inserts the new alleles into the active database and both engines
// (shifting the stored allele positions), then adds the typings to the existing persons and
// appends the new persons to the target. A typing equal to one the person already holds is not
// added again, nor one without any allele; one of a system the person already holds replaces that
// typing, so that no person holds two typings of one system, and the existing persons whose
// typings were replaced are listed to the user after kTypingsReplacedNotice. New persons with an
// empty name are dropped; with `pack` their DNA is packed (familial-search database). Into the
// members of a reference family (or of the older DVI wizard), whose names differ in more than letter
// case, a new person is named as every new member is (new_member_name.h): a name a member holds
// becomes the first free "name 2", "name 3", ..., and the user is told after kMembersRenamedNotice,
// with the name the member holds. Marks the project modified when anything changed.
// Messages of the engine updates go through `user`.
inline constexpr const char* kTypingsReplacedNotice =
    "The imported data replaced a different typing of the same system for these persons:";
inline constexpr const char* kMembersRenamedNotice =
    "Members of a reference family must differ in more than letter case; new members were named otherwise:";

void CommitDnaImport(ProjectData& project, ItemList<PersonRecord>& target, DnaImportStage& stage, bool pack,
                     const UserMessages& user = {});
// The same into the members `target` of the project's reference family `family`, or of a family the
// import makes (`family` null, not yet in the project), for the readers that know which: the family is
// not looked for among the project's, so that committing thousands of families costs what they hold.
void CommitFamilyDnaImport(ProjectData& project, ReferenceFamily* family, ItemList<PersonRecord>& target,
                           DnaImportStage& stage, const UserMessages& user = {});

// The allele part of CommitDnaImport, for the readers that place their persons on their own (the
// reference families): tells the allele names the stage changed and inserts its new alleles, then
// leaves the stage without either, so that committing its persons later tells and inserts nothing
// twice. True when an allele was inserted.
bool CommitStagedAlleles(ProjectData& project, DnaImportStage& stage, const UserMessages& user = {},
                         ItemList<PersonRecord>* extra = nullptr);
