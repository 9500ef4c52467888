#pragma once
// Checks the search windows make before any scan, so that a search the likelihood engine would
// refuse is refused in the same way, with a message, instead of running on values it never
// computes (a zero allele frequency gives 0/0 in the pair tables and silently loses matches);
// and so that a search that would compare nothing says why instead of ending in "0 matches".

#include <cstddef>
#include <string>
#include <vector>

#include "core/project/item_list.h"

class ProjectData;
struct AlleleSystem;
struct PersonRecord;

// Empty when the engine takes every allele system of the active database; otherwise the refusal
// as the DVI search words it ("Allele system X cannot be entered into the search engine"), with
// the reason where the system names one (an allele of frequency 0, a mutation matrix the model
// cannot build), followed by "Nothing was searched."
std::string CheckSearchDatabase(const ProjectData& project);

// Per allele system (0-based, in the list's order), whether the person holds a typing there that
// a search compares: the typing that counts (person_typings.h) with at least `least_alleles`
// alleles, each an allele of the system. Blind search reads one allele as a homozygote (1);
// familial searching needs two.
std::vector<bool> SearchableSystems(const PersonRecord& person, const ItemList<AlleleSystem>& systems,
                                    std::size_t least_alleles);

// Per allele system of the list (0-based), whether some person of `persons` is typed there as
// SearchableSystems reads it.
std::vector<bool> SystemsTypedInSome(const ItemList<PersonRecord>& persons, const ItemList<AlleleSystem>& systems,
                                     std::size_t least_alleles);

// True when some person of `first` and some person of `second` are typed at a common allele
// system of the active database (as SearchableSystems reads them): a search of one list against
// the other then has a comparison to make.
bool ShareSearchableSystem(const ProjectData& project, const ItemList<PersonRecord>& first,
                           const ItemList<PersonRecord>& second, std::size_t least_alleles);

// Empty when a blind search of the data set has a pair to compare: two persons typed at a common
// allele system of the active database. Otherwise what the results window says (no allele
// system, fewer than two persons, no two typed at a common system), ending in "Nothing was
// searched."
std::string CheckBlindScanData(const ProjectData& project, const ItemList<PersonRecord>& data_set);

// Empty when a familial search has something to compare: a relationship chosen (the names as the
// search page holds them), a reference profile, a database person and a profile and a person
// typed at a common allele system. Otherwise what the search page says, naming the page that
// mends it, ending in "Nothing was searched."
std::string CheckFamilialSearchData(const ProjectData& project, const std::vector<std::string>& relationship_names,
                                    const ItemList<PersonRecord>& profiles, const ItemList<PersonRecord>& database);

// What the windows say when a typed theta is 1 or more: the engine takes theta in [0, 1).
inline constexpr const char* kThetaBelowOneMessage =
    "Theta (Fst) must be below 1.0: the likelihood engine refuses a theta of 1 or more, for which the "
    "allele probabilities are not defined";

// What the New search window says when Search is pressed with no relationship selected: the
// settings are stored (a raised threshold then thins the list at the next Sort), nothing runs.
inline constexpr const char* kNoRelationshipSelected =
    "No relationship is selected, so there is nothing to search for. The threshold, theta and scale-versus "
    "settings were stored; nothing was searched. Select one or more relationships in the list to search.";
