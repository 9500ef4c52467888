#pragma once
// The stored typings of every person carried over from the active frequency database to another
// one, by system and allele name (ignoring letter case), in the steps of a database switch: read
// every typing before anything changes, ask about the alleles the new systems lack, then rewrite
// the DNA lists and the packed entries where they stand.

#include <cstddef>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/project/message_name.h"
#include "core/project/user_messages.h"

class ProjectData;
struct AlleleSystem;
struct FrequencyDatabase;
struct PersonRecord;

class TypingCarryOver {
public:
    // Reads every typing of the project with the names of its old alleles (old_db may be null).
    TypingCarryOver(ProjectData& project, const FrequencyDatabase* old_db, FrequencyDatabase& target);

    // Asks once per system and allele about every allele a typing names that its new system lacks;
    // an added allele goes to its sorted place. False when the switch must stop (an allele is
    // missing and no one can be asked); nothing has changed then.
    bool AskAboutMissingAlleles(const UserMessages& user);

    // Rewrites the typings of the DNA lists, then the packed entries. A typing that cannot be
    // expressed in the new database (no such system, an allele not added) is dropped.
    void CarryListTypings();
    void CarryPackedEntries();

private:
    // A stored typing as read before anything changes: its old system, the position of the new
    // system of the same name (0 when the new database has none, or when the typing names an
    // allele its old system lacks) and where its allele positions stand in the flat list of
    // positions (0 = no allele). Kept small: a switch reads every typing of the familial-search
    // database, millions of them.
    struct OldTyping {
        const PersonRecord* person = nullptr;
        int old_system = 0;
        int target = 0;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    enum : unsigned char { kUnknown, kPresent, kAsked };

    void ReadTypings();
    void FindMissingAlleles();
    // The new system of an old typing, 0 when there is none or when a position names nothing of
    // its old system (such a typing cannot be carried over).
    template <class Positions>
    int TargetOfTyping(int old_system, const Positions& positions) const;
    AlleleSystem* NewSystemAt(int position) const;
    bool AskAbout(const UserMessages& user, const PersonRecord& person, int old_system, int new_position,
                  int old_position);
    bool AskAboutPerson(const UserMessages& user, const PersonRecord& person);
    // The position of an old allele in its new system, looked up once (0: absent).
    int NewAllele(const AlleleSystem& new_system, int old_system, int old_position);
    // The person's name as the list it stands in shows it, told apart from the others there (a
    // Persian name with a non-joiner beside its twin without one), for the question about it.
    std::string ShownPerson(const PersonRecord& person);

    ProjectData& project_;
    std::vector<std::vector<std::string>> old_names_;  // by 1-based system and allele position
    std::vector<int> target_of_;                       // new system of each old system's name
    std::vector<OldTyping> old_typings_;
    std::vector<int> old_positions_;
    std::vector<PersonRecord*> packed_persons_;
    std::vector<AlleleSystem*> new_system_at_;         // by 1-based position
    // What is known of each old allele (kUnknown until it is first met): once found in its new
    // system it stays there (alleles are only added), and once asked about, or found asked about
    // under another old position of the same name, it needs no second look.
    std::vector<std::vector<unsigned char>> allele_state_;
    std::size_t missing_ = 0;                          // alleles still kUnknown that may lead to a question
    std::set<std::pair<int, std::string>> asked_;     // new system, lower-case allele name
    std::vector<std::vector<int>> new_position_;      // -1: not looked up yet
    std::map<const void*, ListedMessageNames> shown_lists_;  // by person list, made for a question
};
