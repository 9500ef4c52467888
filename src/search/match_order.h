#pragma once
// Ordering and listing of blind-search matches.

#include <string>
#include <vector>

#include "core/project/blind_match_list.h"
#include "core/project/item_list.h"

struct PersonRecord;

// Sort keys as CSortMatchesDlg numbers them in its blind-search mode.
enum BlindSortKey : int { kSortNone = 0, kSortLr = 1, kSortPerson1 = 2, kSortPerson2 = 3, kSortRelationship = 4 };

// Drops the matches whose LR is below the threshold (or NaN), then orders the rest by the primary
// key and, among equals, by the secondary key (kSortNone: none); matches equal in both keep their
// order. LR: highest first. Person names: names that are whole non-zero numbers first, by value,
// then the others by their bytes. Relationship: by name. names: the data set's names by 0-based
// position. O(m log m).
void SortBlindMatches(std::vector<BlindMatch>& matches, const std::vector<std::string>& names, double threshold,
                      int primary, int secondary);

// The text of Export list: "Person 1\tPerson 2\tRelationship\tLR", then one line per match with
// the LR in the stream's default notation.
std::string ComposeBlindSearchList(const BlindMatchList& matches, const ItemList<PersonRecord>& data_set);
