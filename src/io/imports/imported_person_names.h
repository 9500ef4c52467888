#pragma once
// Which person a DNA import's sample name is, among the persons the target list already holds.
//
// Into the case persons a name follows the Persons window's rule (core/project/person_name.h):
// blanks around it are no part of it, and names that differ only in letter case are one person.
// A file's " mother " is the case's Mother, never a second person beside her: the user is asked,
// with the held person named, before new data are appended to her, and a sample refused there is
// listed as not imported. Every reader of the case (DNA table, Genemapper, CODIS) finds its persons
// here. The other lists (DVI, familial searching, reference families) keep finding a person by the
// name as written (SameWrittenName: letter case and blanks count, how Unicode writes a character
// does not). Before new data are appended to a case person or to a member of a reference family
// (the members the family editor shows) every reader asks; the DNA table asks for every list.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/project/item_list.h"

class ImportNotes;
class ImportQuestions;
class ProjectData;
struct PersonRecord;

inline constexpr int kCaseImportKind = 1;  // target kind of the case persons
inline constexpr int kFamilialDatabaseImportKind = 4;  // target kind of the familial-search database
inline constexpr int kFirstFamilyImportKind = 8;  // target kind of the first reference family's members

class ImportedNames {
public:
    // The persons `held` holds now, for an import into the list of target kind `kind`.
    ImportedNames(ItemList<PersonRecord>& held, int kind);

    // True for the case persons: names compare by the Persons window's rule.
    bool CaseRule() const { return case_rule_; }
    // True for the case persons and a reference family's members: the user is asked before new data
    // are appended to a held person (AskHeldPerson).
    bool AsksBeforeAppending() const { return asks_before_appending_; }
    // The form under which the names of one person meet.
    std::string Key(const std::string& read) const;
    // The name a new person read as `read` is given: into the case without the blanks around it.
    std::string NewName(const std::string& read) const;
    // The held persons that `read` names, in list order; empty when none. A name written exactly as a
    // held person's (as read, or as a new person would be named) names those so written alone: only a
    // name that no one bears as written is found by the wider rule of the list, so that of two
    // spellings a list holds (older versions allowed both) a sample finds the one it writes.
    std::vector<PersonRecord*> Held(const std::string& read) const;
    // True when `read` names no one: it is empty, or blanks only where the blanks around a name are
    // no part of it (the case, and the reference families, whose members are named by that rule).
    // Such a sample is left out of the import and listed.
    bool NamesNoOne(const std::string& read) const;
    // Into a reference family's members: the note for a sample that no held member bears the name of
    // and that a new member cannot be named like, as the name is like an entry of the family's person
    // lists ("Missing person"). Such a sample is left out of the import and listed. Empty otherwise.
    std::string NewMemberNameNote(const std::string& read) const;
    // The sample read as `read` and the held person `held` as a message names them together: the held
    // person told apart from every person of the list it might be taken for (names alike up to the
    // cut), the sample from both; a member of a family named like an entry of its person lists
    // followed by " (member)", as the family's lists show it (MarkedMemberName).
    std::pair<std::string, std::string> Shown(const std::string& read, const PersonRecord& held) const;
    // The held names that a message would show alike to one of `reads` (MessageNameLook), each once:
    // the names a list of the samples must tell them apart from.
    std::vector<std::string> HeldAlike(const std::vector<std::string>& reads) const;

private:
    // The held names by their MessageNameLook, worked out on the first call.
    const std::unordered_map<std::string, std::vector<std::string>>& Alike() const;

    bool case_rule_;
    bool blanks_name_no_one_;
    bool asks_before_appending_;
    bool family_members_;
    // The held persons by the key of their names, each key worked out once (kept with the person,
    // except in the familial-search database, held by the million, where it is worked out per import).
    std::unordered_map<std::string, std::vector<PersonRecord*>> held_;
    // The held names by how the text a message shows for them looks; made on the first question.
    mutable std::unordered_map<std::string, std::vector<std::string>> alike_;
    mutable bool alike_made_ = false;
};

// Where the samples of one file go, each by the name it is read as: to the held person that name finds
// (ImportedNames::Held: the exact spelling first), or, for a name that no one holds, to a new person,
// one for every spelling of one name key. A file that writes two spellings which the list holds as two
// persons ("Renée" with é as one character and as e and an accent) adds to each its own.
class SamplePlaces {
public:
    explicit SamplePlaces(const ImportedNames& names) : names_(names) {}
    // The place of the sample read as `read`, numbered from 0 in the order first met.
    std::size_t Of(const std::string& read);
    // The held person of a place; null for a new person.
    PersonRecord* Held(std::size_t place) const { return held_[place]; }
    std::size_t Count() const { return held_.size(); }

private:
    const ImportedNames& names_;
    std::unordered_map<std::string, std::size_t> by_read_;
    std::unordered_map<const PersonRecord*, std::size_t> by_held_;
    std::unordered_map<std::string, std::size_t> by_new_key_;
    std::vector<PersonRecord*> held_;  // by place
};

// "Person already exists, append new data?" with the sample and the held person it names, among the
// persons `names` holds.
std::string AppendDataQuestion(const ImportedNames& names, const std::string& read, const PersonRecord& held,
                               const std::string& file_name, int line);

// The held person the sample read as `read` (at `line` of `file_name`) is: the first held person of
// its name (Held) is offered with the append question. Null when none is held (`refused` false) or
// the user refused (`refused` true): Cancel leaves the sample out, and it is noted as not imported.
PersonRecord* AskHeldPerson(const ImportedNames& names, const std::string& read, const std::string& file_name,
                            int line, ImportQuestions& questions, ImportNotes& notes, bool& refused);
// The same, offering the first of the held persons `offered` (those of the name that a reader can
// take).
PersonRecord* AskHeldPerson(const ImportedNames& names, const std::string& read,
                            const std::vector<PersonRecord*>& offered, const std::string& file_name, int line,
                            ImportQuestions& questions, ImportNotes& notes, bool& refused);

// True when the held person takes the sex `sex` the file states for the sample `read` at `line`:
// it has that sex already, or the user agrees (the question names the relations and pedigrees the
// change removes). On No the sample is noted as not imported and the caller leaves it out.
bool AcceptImportedSex(const ProjectData& project, int kind, const PersonRecord& held, const std::string& read,
                       int sex, const std::string& file_name, int line, ImportQuestions& questions,
                       ImportNotes& notes);
