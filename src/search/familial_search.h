#pragma once
// The familial search: every reference profile compared with every person of the profile
// database (the candidates) under each chosen relationship. A marker's value is the
// relationship's pairwise likelihood divided by that of the scale-versus relationship, the LR is
// the product over the markers in order, and a comparison whose LR is at or above the threshold
// (up to rounding, LrMeetsLimit) becomes a match.
//
// A profile's values against an ordinary candidate typing depend only on the candidate's genotype,
// so each profile gets, per marker, one table row per relationship (PairwiseTable::BuildRow) and a
// candidate costs one lookup per marker and relationship. The rows are filled by the same marker
// computation that a candidate with a mixture typing, and a match viewed later, go through, which
// in turn takes exactly the steps of the pairwise likelihood calls; the tests hold the values to
// those calls.
//
// Decisions that differ from a plain reading of the pair calls:
// - The direct match always uses the exact form: a closed form picked by the size of the database
//   would make a pair's LR depend on how many other persons were searched with it.
// - A typing that names allele 0 (or one the system lacks) counts as untyped: the marker gives 1
//   and is neither used nor excluding.
// - A marker whose relationship form cannot be evaluated (a mixture larger than the form covers)
//   gives 1 and is not used, instead of 1 divided by the scale-versus value.
// Candidate typings are read in ascending allele order, as the table rows hold them.
//
// The search is one run of a worker pool over every profile and block of candidates (a profile's
// rows are built once, by the first worker on one of its blocks, and shared until its last block is
// done); the matches are put together in the order profile, candidate, so every thread count gives
// the same list.

#include <atomic>
#include <functional>
#include <string>
#include <cstdint>
#include <vector>

#include "core/project/familial_match_list.h"
#include "core/project/item_list.h"
#include "core/project/pairwise_model.h"
#include "core/runtime/ordered_results.h"
#include "search/match_detail.h"

class ProjectData;
class WorkerPool;
struct PersonRecord;

using FamilialAlleles = std::vector<std::vector<int>>;  // per marker: 1-based allele positions

// The project's stored settings with its calculation parameters; markers: how many of the active
// database's systems are compared (the search engine's system count, capped by the database).
FamilialSearchSettings ReadFamilialSearchSettings(const ProjectData& project, int markers);
// The relationships of the stored names, in order; a name that is none of the six is left out.
std::vector<FamilialRelationship> FamilialRelationships(const FamilialSearchSettings& settings);
// The (k0, k1, k2) of a familial relationship; false for Parent-child and Direct-match.
bool FamilialCoefficients(FamilialRelationship relationship, IbdCoefficients& k);

// A person's allele positions per marker (markers 1..count), from the typing that counts at each
// system (ForEachCountedTyping), packed or not.
FamilialAlleles PersonAlleles(const PersonRecord& person, int count);

// What one marker contributes to one comparison.
struct MarkerOutcome {
    double value = 1.0;      // the marker value; -1.0 when the scale-versus code names no relationship
    bool used = false;       // both typings took part
    bool excluding = false;  // Parent-child: no allele shared; Direct-match: different genotypes
};

// The markers of one search: frequencies, theta, errors, mutation matrices, the scale-versus
// coefficients.
class FamilialSearchModel {
public:
    FamilialSearchModel() = default;
    FamilialSearchModel(FamilialSearchModel&&) = default;
    FamilialSearchModel& operator=(FamilialSearchModel&&) = default;
    FamilialSearchModel(const FamilialSearchModel&) = delete;  // markers point into their own storage
    FamilialSearchModel& operator=(const FamilialSearchModel&) = delete;

    static FamilialSearchModel Build(const ProjectData& project, const FamilialSearchSettings& settings);

    int MarkerCount() const { return static_cast<int>(markers_.size()); }
    int AlleleCount(int marker) const { return markers_[static_cast<size_t>(marker)].pair.AlleleCount(); }
    bool HasValues() const { return has_values_; }

    // The outcome at marker m (0-based) of the profile's alleles a against the candidate's b
    // (1-based positions), the mixture flags of the two persons as the pair likelihoods take them.
    MarkerOutcome Score(FamilialRelationship relationship, int m, const std::vector<int>& a, const std::vector<int>& b,
                        bool profile_mixture, bool candidate_mixture, bool profile_female) const;

private:
    struct Marker {
        std::vector<double> storage;
        PairMarker pair;
        MutationRows male, female;
        bool male_ok = false, female_ok = false;
    };
    std::vector<Marker> markers_;
    IbdCoefficients versus_ = kUnrelated;
    bool has_values_ = true;
    ObservationErrors errors_;
};

// The candidates as the scan reads them (the search's working form): per candidate and marker the
// genotype index of an ordinary typing (ascending alleles), or the marker's untyped slot (its
// genotype count). The codes take 2 bytes a marker while every marker's slots fit 16 bits (up to
// 361 alleles) and 4 bytes otherwise, for any allele count the profiles can hold. Candidates that
// are mixtures, or whose typings are not one plain two-allele typing per system, keep their allele
// positions and are compared marker by marker.
struct FamilialCandidates {
    struct Special {
        std::uint32_t candidate = 0;  // 0-based
        bool mixture = false;         // as PersonRecord::IsMixture
        FamilialAlleles alleles;
    };
    int count = 0;
    int markers = 0;
    bool wide = false;                      // the codes are in wide_codes
    std::vector<std::uint16_t> codes;       // count x markers, when not wide
    std::vector<std::uint32_t> wide_codes;  // count x markers, when wide
    std::vector<std::uint8_t> traits;       // kFemale | kSpecial per candidate
    std::vector<Special> special;           // in candidate order
    static constexpr std::uint8_t kFemale = 1;
    static constexpr std::uint8_t kSpecial = 2;
    // The most genotype slots (untyped one included) that 2-byte codes number.
    static constexpr long long kNarrowSlots = 0x10000;

    const Special* FindSpecial(int candidate) const;
};
FamilialCandidates MakeFamilialCandidates(const FamilialSearchModel& model, const ItemList<PersonRecord>& database);

// Shared between a running search and whoever watches it.
struct FamilialSearchControl {
    // Over all profiles, raised every kFamilialProgressStep candidates (and at a block's end), so
    // that a database of any size shows its progress.
    std::atomic<long long> candidates_done{0};
    std::atomic<int> profile{0};                // 1-based profile a worker took up last
    std::atomic<bool> cancel{false};
    // Called on the thread that runs the search about every 20 ms while its workers run; true
    // cancels. A window shows progress and offers Cancel here, with no thread of its own.
    std::function<bool()> watch;
    // Called on the worker thread after each raise, when set (for a caller that watches closely).
    std::function<void()> step_done;
    // Most matches the search may keep; 0: as many as half the physical memory holds.
    long long max_matches = 0;
    // Matches per block a worker gathers them in; 0: the gatherer's own size (4 MB blocks).
    std::size_t block_matches = 0;
    // Why the search stopped without a list when it was not cancelled (too many matches, no
    // memory, a failure in a worker). Read after the search returned.
    std::string failure;
};
inline constexpr int kFamilialProgressStep = 100;

// One profile's table rows for the chosen relationships.
class FamilialProfileRows {
public:
    FamilialProfileRows(const FamilialSearchModel& model, const FamilialAlleles& alleles, bool mixture, bool female,
                        const std::vector<FamilialRelationship>& relationships);

    // Appends the matches of this profile (1-based position) with candidates [first, last) to
    // `to`, returning how many.
    std::uint64_t Gather(const FamilialCandidates& candidates, int first, int last, double threshold,
                         std::uint32_t profile, OrderedResults<FamilialMatch>::Writer& to) const;
    // The number of those matches.
    std::uint64_t Count(const FamilialCandidates& candidates, int first, int last, double threshold) const;

private:
    struct Row {
        int marker;
        int genotypes;                          // the untyped slot is genotypes
        std::vector<double> values;             // (genotypes + 1) x relationships, until moved to table_
        std::vector<std::uint8_t> flags;        // same layout: kUsed | kExcluding | kLow, until moved to flags_
    };
    // code: candidate c's codes.
    template <class Code>
    FamilialMatch Make(const FamilialCandidates& candidates, const Code* code, int c, int r, const LrProduct& lr,
                       std::uint32_t profile) const;
    // keep(make) for each match, in order; make() builds the match (a counter need not).
    template <class Keep>
    void Visit(const FamilialCandidates& candidates, int first, int last, double threshold, std::uint32_t profile,
               Keep&& keep) const;
    // The same over the codes of one width.
    template <class Code, class Keep>
    void VisitCodes(const FamilialCandidates& candidates, const Code* codes, int first, int last, double threshold,
                    std::uint32_t profile, Keep& keep) const;
    template <int R, class Code, class Keep>
    void VisitFixed(const FamilialCandidates& candidates, const Code* codes, int first, int last, double threshold,
                    std::uint32_t profile, Keep& keep) const;
    // A candidate the rows cannot look up (a mixture, an unusual typing), marker by marker.
    template <class Keep>
    void VisitSpecial(const FamilialCandidates& candidates, int c, double threshold, std::uint32_t profile,
                      Keep& keep) const;

    const FamilialSearchModel& model_;
    const FamilialAlleles& alleles_;
    bool mixture_;
    bool female_;
    std::vector<FamilialRelationship> relationships_;
    std::vector<Row> rows_;              // their values and flags moved to table_ and flags_
    std::vector<double> table_;          // every row's values, one row after another
    std::vector<std::uint8_t> flags_;    // every row's flags, laid out as table_
    struct Lookup {
        std::uint32_t offset;  // where the row starts in table_ and flags_
        std::uint32_t marker;
    };
    std::vector<Lookup> lookups_;        // per row, read together
    std::size_t chunk_ = 1;  // rows multiplied between two rescalings of the products
};

// Searches every profile against every candidate; matches in the order profile, candidate, then
// the order of the relationships. threads <= 0: one per processor. Returns false, leaving `out`
// untouched, when the control's cancel flag was raised before the search ended, or when the
// search failed (the control's failure says why; nothing is thrown).
//
// One pass: each worker gathers its matches in blocks of its own while a running count of the
// matches found is held to the most the search may keep; past that the workers only count, and
// the search ends with a message naming the count. The list is then put together in order, each
// block given back as soon as its matches are copied, so that it is never held twice over.
bool SearchFamilialDatabase(const FamilialSearchModel& model, const FamilialCandidates& candidates,
                            const ItemList<PersonRecord>& profiles, const FamilialSearchSettings& settings,
                            int threads, FamilialSearchControl* control, std::vector<FamilialMatch>& out);
// The same on a given pool (both passes run on it).
bool SearchFamilialDatabase(const FamilialSearchModel& model, const FamilialCandidates& candidates,
                            const ItemList<PersonRecord>& profiles, const FamilialSearchSettings& settings,
                            WorkerPool& pool, FamilialSearchControl* control, std::vector<FamilialMatch>& out);

// The search page's Sort: drops the matches below the threshold (and any NaN LR) and orders the
// rest by LR, largest first, equal LRs in list order.
void SortFamilialMatches(std::vector<FamilialMatch>& matches, double threshold);

// Everything the search knows of one comparison, recomputed.
MatchDetail DescribeFamilialMatch(const FamilialSearchModel& model, const PersonRecord& profile,
                                  const PersonRecord& candidate, FamilialRelationship relationship);
