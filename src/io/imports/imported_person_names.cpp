#include "io/imports/imported_person_names.h"

#include <unordered_set>

#include "core/project/fixed_person_entries.h"
#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "core/project/person_record.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/dna_import_text.h"
#include "io/imports/import_notes.h"
#include "io/imports/import_sex_change.h"
#include "io/text/file_place.h"

namespace {

const char* SexName(int sex) { return sex != 0 ? "male" : "female"; }

}  // namespace

ImportedNames::ImportedNames(ItemList<PersonRecord>& held, int kind)
    : case_rule_(kind == kCaseImportKind),
      blanks_name_no_one_(case_rule_ || kind >= kFirstFamilyImportKind),
      asks_before_appending_(case_rule_ || kind >= kFirstFamilyImportKind),
      family_members_(kind >= kFirstFamilyImportKind) {
    const bool kept_keys = kind != kFamilialDatabaseImportKind;
    for (PersonRecord& person : held) {
        std::string key = !kept_keys ? Key(person.name) : case_rule_ ? PersonNameKey(person) : WrittenNameKey(person);
        held_[std::move(key)].push_back(&person);
    }
}

std::string ImportedNames::Key(const std::string& read) const {
    return case_rule_ ? PersonNameKey(read) : WrittenNameKey(read);
}

std::string ImportedNames::NewName(const std::string& read) const { return case_rule_ ? TrimmedName(read) : read; }

std::vector<PersonRecord*> ImportedNames::Held(const std::string& read) const {
    const auto found = held_.find(Key(read));
    if (found == held_.end()) return {};
    const std::string as_new = NewName(read);
    std::vector<PersonRecord*> exact;
    for (PersonRecord* person : found->second)
        if (person->name == read || person->name == as_new) exact.push_back(person);
    return exact.empty() ? found->second : exact;
}

bool ImportedNames::NamesNoOne(const std::string& read) const {
    return blanks_name_no_one_ ? TrimmedName(read).empty() : read.empty();
}

std::string ImportedNames::NewMemberNameNote(const std::string& read) const {
    if (!family_members_ || !Held(read).empty()) return {};
    return FixedEntryNameNote(read);
}

const std::unordered_map<std::string, std::vector<std::string>>& ImportedNames::Alike() const {
    if (!alike_made_) {
        for (const auto& [key, persons] : held_)
            for (const PersonRecord* person : persons) alike_[MessageNameLook(person->name)].push_back(person->name);
        alike_made_ = true;
    }
    return alike_;
}

std::pair<std::string, std::string> ImportedNames::Shown(const std::string& read, const PersonRecord& held) const {
    const auto& alike = Alike();
    std::vector<std::string> together{read, held.name};
    for (const std::string& look : {MessageNameLook(read), MessageNameLook(held.name)})
        if (const auto found = alike.find(look); found != alike.end())
            together.insert(together.end(), found->second.begin(), found->second.end());
    const std::vector<std::string> texts = MessageNameList(together);
    // A member named like an entry of the family's person lists shows as the lists show it.
    return {texts[0], family_members_ ? MarkedMemberName(texts[1], held.name) : texts[1]};
}

std::vector<std::string> ImportedNames::HeldAlike(const std::vector<std::string>& reads) const {
    const auto& alike = Alike();
    std::vector<std::string> names;
    std::unordered_set<std::string> looks;
    for (const std::string& read : reads) {
        std::string look = MessageNameLook(read);
        const auto found = alike.find(look);
        if (found != alike.end() && looks.insert(std::move(look)).second)
            names.insert(names.end(), found->second.begin(), found->second.end());
    }
    return names;
}

std::size_t SamplePlaces::Of(const std::string& read) {
    if (const auto known = by_read_.find(read); known != by_read_.end()) return known->second;
    const std::vector<PersonRecord*> held = names_.Held(read);
    PersonRecord* person = held.empty() ? nullptr : held.front();
    const std::size_t place = person != nullptr ? by_held_.try_emplace(person, held_.size()).first->second
                                                : by_new_key_.try_emplace(names_.Key(read), held_.size()).first->second;
    if (place == held_.size()) held_.push_back(person);
    by_read_.emplace(read, place);
    return place;
}

std::string AppendDataQuestion(const ImportedNames& names, const std::string& read, const PersonRecord& held,
                               const std::string& file_name, int line) {
    const auto [read_shown, held_shown] = names.Shown(read, held);
    return "Person already exists, append new data?\nThe sample \"" + read_shown + "\"" + AtFileLine(file_name, line) +
           " is " + held_shown + ".";
}

PersonRecord* AskHeldPerson(const ImportedNames& names, const std::string& read, const std::string& file_name,
                            int line, ImportQuestions& questions, ImportNotes& notes, bool& refused) {
    return AskHeldPerson(names, read, names.Held(read), file_name, line, questions, notes, refused);
}

PersonRecord* AskHeldPerson(const ImportedNames& names, const std::string& read,
                            const std::vector<PersonRecord*>& offered, const std::string& file_name, int line,
                            ImportQuestions& questions, ImportNotes& notes, bool& refused) {
    refused = false;
    if (offered.empty()) return nullptr;
    PersonRecord* person = offered.front();
    if (questions.AskOkCancel(AppendDataQuestion(names, read, *person, file_name, line))) return person;
    refused = true;
    const auto [read_shown, held_shown] = names.Shown(read, *person);
    notes.Note("\"" + read_shown + "\" was not imported: no new data were appended to " + held_shown, line);
    return nullptr;
}

bool AcceptImportedSex(const ProjectData& project, int kind, const PersonRecord& held, const std::string& read,
                       int sex, const std::string& file_name, int line, ImportQuestions& questions,
                       ImportNotes& notes) {
    if (ConfirmImportedSex(project, kind, held, sex, file_name, line, questions)) return true;
    auto [read_shown, held_shown] = MessageNames(read, held.name);
    if (kind >= kFirstFamilyImportKind) held_shown = MarkedMemberName(std::move(held_shown), held.name);
    notes.Note("\"" + read_shown + "\" was not imported: the file gives the sex " + SexName(sex) + ", and " +
                   held_shown + " stays " + SexName(held.sex),
               line);
    return false;
}
