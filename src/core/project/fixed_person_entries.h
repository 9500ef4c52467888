#pragma once
// The entries that a DVI family's person lists and relation rows show for someone who is no member:
// the missing person ("Missing person"; "Virtual person" in the reference pedigree), the extra persons
// ("Extra Female k", "Extra Male k") and the choosers' prompts ("Select parent...", "Select child...").
// A member named like one of them (the same name by SameName) would read as that entry, and a template
// relating the member as one relating the missing person. So such a name is refused for a new member
// or a rename, and a member that holds one (an older file's, kept byte for byte) shows apart from the
// entry, its name followed by " (member)".

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/project/item_list.h"

struct PersonRecord;

// What follows a member's name where it would read as a fixed entry.
inline constexpr char kMemberMark[] = " (member)";

// The fixed entry that `name` is the same name as ("Extra Male 2" for "extra male 2 "); empty when
// there is none. Extra persons count from 1, their numbers written without leading zeros.
std::string FixedPersonEntry(std::string_view name);

// Why a member cannot be named `name`: `it is the same name as "Missing person", which the pedigrees
// show for the missing person`; empty when it can.
std::string FixedEntryNameReason(std::string_view name);

// The refusal of such a name in the windows, caption "Error": `A member cannot be named "missing
// person": it is the same name as "Missing person", ... Please choose another name.`; empty when the
// name can be given.
std::string FixedEntryNameRefusal(std::string_view name);

// The members as a family pedigree's choosers and relation rows show them: each as ShownNames shows
// the members, followed by " (member)" when the name is like a fixed entry, or when it shows as
// another member's name so marked, so that no row reads as an entry or as another member.
std::vector<std::string> ShownMemberNames(const ItemList<PersonRecord>& members);

// A member's name as a message quotes it (`quoted`, from QuotedMessageName or QuotedMessageNames),
// followed by " (member)" when `name` is like a fixed entry; quotes end every name a message shows,
// so the mark after them never reads as part of a name.
std::string MarkedMemberName(std::string quoted, std::string_view name);

// Two persons one message names together (a relation's parent and child) as QuotedMessageNames gives
// them, each that is a member (`first_member`, `second_member`) marked as MarkedMemberName marks it.
std::pair<std::string, std::string> QuotedMarkedNames(std::string_view first, bool first_member,
                                                      std::string_view second, bool second_member);
