// Generation of every admissible pedigree over the named persons of a set plus a number of
// extra females and extra males, and the reductions that make each generated pedigree unique.
//
// Positions during generation: N = named + F + M; 0 .. named-1 the named persons, then the F
// extra females, then the M extra males.
#pragma once

#include <functional>
#include <vector>

struct Pedigree;
struct pedigree_set;

// Limit matrix L (N x N): L[a + d * N] is the largest number of generations by which a may be an
// ancestor of d. N (no limit) for an extra ancestor, a named ancestor or descendant without a
// birth year, or an extra descendant; 0 for a named ancestor flagged is-child; for two named
// persons with years ya and yd the larger of 0 and (yd - ya) / 12 (so a parent is born at least
// 12 years before its child). birth_years (-1 unknown) and is_child have one entry per named
// person and may be null when there is none.
std::vector<int> generation_limits(int named_count, const int* birth_years, const int* is_child,
                                   int extra_females, int extra_males);

// Appends to the set every pedigree over its named persons plus extra_females and extra_males
// extra persons that holds every known relation of the set, respects the sexes, the limits of
// generation_limits and acyclicity, after dropping redundant extra persons and numbering the
// extra persons canonically; a pedigree that equals one already in the set up to the numbering of
// extra persons (added earlier by a caller or generated earlier) is not added again.
// birth_years and is_child have the set's named_count entries each (null allowed when 0).
// Returns 0, or 1 (nothing generated) when a count is negative. *added (may be null) receives the
// number of pedigrees appended.
// progress (may be empty) is called after every candidate pedigree with the number of candidates
// met so far and the number appended; when it returns false the generation stops at once and
// returns 3, and the pedigrees appended until then stay in the set (a caller that wants nothing
// on a stop generates into a copy).
int pedigree_set_generate(pedigree_set* set, const int* birth_years, const int* is_child,
                          int extra_females, int extra_males, int* added = nullptr,
                          const std::function<bool(long candidates, int added)>& progress = {});

// Marks (one entry per person) 1 for the extra persons that carry no information: repeatedly,
// an extra person that is nobody's parent among the unmarked, and an extra founder (parents
// missing or marked) that is the parent of at most one unmarked person. Other entries are 0.
std::vector<int> pedigree_redundant_extras(const Pedigree* pedigree);

// Removes every person marked by pedigree_redundant_extras.
void pedigree_drop_redundant_extras(Pedigree* pedigree);

// Renumbers the extra persons (females among the female block, males among the male block) in the
// order in which they are met as parents, starting from the named persons and going on through
// the extra persons already numbered (mother before father, females before males). Two pedigrees
// that differ only in the numbering of their extra persons come out equal whenever every extra
// person is an ancestor of a named person, which holds after pedigree_drop_redundant_extras.
void pedigree_canonical_order(Pedigree* pedigree);
