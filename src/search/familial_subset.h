#pragma once
// Thinning the matches of a familial search: by a fixed LR threshold, by the k best, or by a
// threshold per match found by conditional simulation ("Profile-centered").
//
// The profile-centred threshold of a match simulates 1000 true relatives of the candidate under
// the match's relationship (Parent-child: a child of the candidate; Siblings, Half-siblings: by
// the IBD class of the relative's genotype) at the markers that took part in the match, and
// scores each with the relationship against the same scale-versus relationship as the match's LR.
// T is the trunc(1000 alpha)-th smallest of the 1000 values, so a share alpha of true relatives
// would fall below it: alpha is the share of true relatives the selection removes.
//
// The draws come from one generator with the C runtime's rand contract, seeded once per run, so a
// seed gives the same selection every time. A silent allele drawn for the relative is typed as
// observed (X/silent as X/X; two silent alleles leave the marker untyped); an allele that must
// differ from the candidate's is drawn from the remaining frequencies.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/project/familial_match_list.h"
#include "core/project/item_list.h"

class ProjectData;
class SimulationRandom;
struct PersonRecord;

// Removes the matches whose LR is below v (equal LRs stay).
void SelectByThreshold(std::vector<FamilialMatch>& matches, double v);
// Keeps the k best (trunc(k), k >= 1) and every match tied with the k-th largest LR; all of them
// when k is at least the number of matches.
void SelectTopK(std::vector<FamilialMatch>& matches, double k);

inline constexpr int kProfileCentredSimulations = 1000;
inline constexpr int kProfileCentredMaxMatches = 1000;

// The simulated threshold of matches from one search.
class ProfileCentredThreshold {
public:
    // Over the project's active database with the settings the matches were scored with.
    ProfileCentredThreshold(const ProjectData& project, const FamilialSearchSettings& settings);
    ~ProfileCentredThreshold();
    ProfileCentredThreshold(const ProfileCentredThreshold&) = delete;
    ProfileCentredThreshold& operator=(const ProfileCentredThreshold&) = delete;

    // The 1000 sorted simulated values of a match of the candidate with the profile (only
    // Parent-child, Siblings and Half-siblings simulate; others give an empty list).
    std::vector<double> Simulate(const FamilialMatch& match, const PersonRecord& profile,
                                 const PersonRecord& candidate, SimulationRandom& random) const;
    // T of sorted simulated values for alpha in [0, 1]: 0 when trunc(1000 alpha) < 1.
    static double ThresholdAt(const std::vector<double>& sorted, double alpha);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The profile-centred selection of a whole list: the 1000 best first (ties stay), then each match,
// from the last to the first, removed unless its relationship simulates and its LR reaches T.
// `step` is called after each match with the number done; it returns false to cancel, and then
// nothing is changed and the result is false.
bool SelectProfileCentred(const ProjectData& project, FamilialMatchList& list, const ItemList<PersonRecord>& database,
                          const ItemList<PersonRecord>& profiles, double alpha, std::uint32_t seed,
                          const std::function<bool(int)>& step);
// The matches that the 1000-match cap keeps (ties with the 1000th largest LR stay).
void CapToBest(std::vector<FamilialMatch>& matches, int cap);
