#pragma once
// The blind-search scan: every unordered pair of a data set scored for each chosen relationship,
// the per-marker value being the relationship's pairwise likelihood divided by that of the
// scale-versus relationship, and the pairs whose product of marker values is strictly above the
// threshold beyond rounding (LrExceedsLimit) kept as matches.
//
// The marker values of two ordinary typings depend only on the two genotypes, so the model holds,
// per marker, one table of values per relationship (pairwise_table.h; typings taken in ascending
// allele order) and the scan pays one lookup per pair, marker and relationship. The values are
// exactly those of the pairwise likelihood calls, and the product is taken over the markers in
// order, so a value of the table, of the scan and of a recomputation when a match is viewed agree.
//
// The direct match always uses the exact form (the sum over every true genotype): a closed form
// chosen by the size of the data set would make a pair's LR depend on how many others were
// scanned with it.
//
// The scan runs on a worker pool, one item per person 1 (weighted by its pairs), the workers sharing
// one read-only table of the data set; each person 1 is scanned by one worker, so every thread
// count gives the same list. It takes one pass: each worker gathers its matches in blocks of its
// own while a running count of the matches found is held to the most the scan may keep (past that
// the workers only count, and the scan ends with a message naming the count); the list is then put
// together in person order, each block given back as soon as its matches are copied, so that a
// large result is never held twice over.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/project/blind_match_list.h"
#include "core/project/item_list.h"
#include "core/project/pairwise_table.h"
#include "search/match_detail.h"

class ProjectData;
class WorkerPool;
struct PersonRecord;

struct BlindScanSettings {
    std::vector<BlindRelationship> relationships;  // in the chosen order
    int versus_code = 1;                           // 1 Unrelated, 4 Siblings, 5 Cousins, 6 2nd cousins
    double threshold = 1.0;                        // a pair is kept when its LR is strictly above (LrExceedsLimit)
};
// The project's stored search settings; a stored name that is no relationship is left out.
BlindScanSettings ReadBlindScanSettings(const ProjectData& project);

// The (k0, k1, k2) of a scale-versus code; false for a code other than 1, 4, 5 or 6.
bool VersusCoefficients(int versus_code, IbdCoefficients& k);
// The (k0, k1, k2) of an IBD relationship; false for Parent-Child and Direct-match.
bool RelationshipCoefficients(BlindRelationship relationship, IbdCoefficients& k);

// The recipe of a search now: the project's theta, typing error, dropout and drop-in, the given
// versus code and marker count.
BlindSearchRecipe CurrentRecipe(const ProjectData& project, int versus_code, int marker_count);

// The value tables of one search over the active database of a project.
class BlindScanModel {
public:
    // Markers 1..recipe.markers of the active database (all of them when it holds fewer), with the
    // recipe's theta, typing error, dropout, drop-in and versus code, the project's minimum allele
    // frequency and its male and female mutation matrices. Where a mutation matrix could not be
    // built the Parent-Child likelihood is 1, as the pairwise likelihood gives it.
    static BlindScanModel Build(const ProjectData& project, const BlindSearchRecipe& recipe);
    // The same with the project's current settings.
    static BlindScanModel Build(const ProjectData& project, int versus_code, int marker_count) {
        return Build(project, CurrentRecipe(project, versus_code, marker_count));
    }

    int MarkerCount() const { return static_cast<int>(markers_.size()); }
    // False when the scale-versus code names no relationship: no marker then has a value.
    bool HasValues() const { return has_values_; }
    // The largest size of a binary exponent (std::ilogb) among the non-zero values of every table;
    // 1024 when a table holds a value that is not finite.
    int MaxExponent() const { return max_exponent_; }

    // The person's genotype index at each marker (0-based markers), or -1 where the person has no
    // usable typing (none, an allele position 0 or outside the system). The typing that counts is
    // ForEachCountedTyping's.
    std::vector<int> GenotypeCodes(const PersonRecord& person) const;
    // Per marker, its system's allele count.
    const std::vector<int>& AlleleCounts() const { return allele_counts_; }

    // The marker value of a pair: 1.0 when either code is -1 (or there are no values);
    // female_parent: person 1 is female (Parent-Child takes the mother's matrix).
    double MarkerValue(BlindRelationship relationship, bool female_parent, int marker, int g1, int g2) const;
    // The table a relationship uses at a marker (female_parent as above).
    const PairwiseTable& Table(BlindRelationship relationship, bool female_parent, int marker) const;

private:
    static constexpr int kTableCount = kBlindRelationshipCount + 1;  // Parent-Child with the mother's matrix last
    struct Marker {
        int allele_count = 0;
        PairwiseTable tables[kTableCount];
    };
    std::vector<Marker> markers_;
    std::vector<int> allele_counts_;  // per marker
    bool has_values_ = true;
    int max_exponent_ = 0;
};

// The persons of a data set as the scan reads them.
struct BlindScanData {
    int persons = 0;
    int markers = 0;
    std::vector<int> codes;              // persons x markers genotype codes, -1 untyped
    std::vector<std::uint8_t> female;    // person's sex is female
};
BlindScanData MakeBlindScanData(const BlindScanModel& model, const ItemList<PersonRecord>& data_set);

// Shared between a running scan and whoever watches it.
struct BlindScanControl {
    std::atomic<long long> pairs_done{0};
    std::atomic<bool> cancel{false};
    // Called on the thread that runs the scan about every 20 ms while its workers run, after
    // pairs_done was brought up to date; true cancels. A window shows progress and offers Cancel
    // here, with no thread of its own.
    std::function<bool()> watch;
    // Most matches the scan may keep; 0: as many as half the physical memory holds.
    long long max_matches = 0;
    // Matches per block a worker gathers them in; 0: the gatherer's own size (4 MB blocks).
    std::size_t block_matches = 0;
    // Why the scan stopped without a list when it was not cancelled: too many matches, a data set
    // above kMaxBlindDataSet, no memory, or a failure in a worker. Read after the scan returned.
    std::string failure;
};

// Scans every pair; the matches in the order person 1, person 2, then the order of the
// relationships. threads <= 0: one per processor. Returns false, leaving `out` untouched, when
// the control's cancel flag was raised before the scan ended, or when the scan failed (the
// control's failure says why; nothing is thrown).
bool ScanBlindPairs(const BlindScanModel& model, const BlindScanData& data,
                    const std::vector<BlindRelationship>& relationships, double threshold, int threads,
                    BlindScanControl* control, std::vector<BlindMatch>& out);
// The same on a given pool (both passes run on it).
bool ScanBlindPairs(const BlindScanModel& model, const BlindScanData& data,
                    const std::vector<BlindRelationship>& relationships, double threshold, WorkerPool& pool,
                    BlindScanControl* control, std::vector<BlindMatch>& out);

// Empty when a scan of this many persons and markers on this many threads (<= 0: one per
// processor) fits in memory and in kMaxBlindDataSet; else the message that refuses it, before
// anything is built.
std::string CheckBlindScanSize(long long persons, int markers, int threads);

// Everything the scan knows of one match, recomputed.
MatchDetail DescribeMatch(const BlindScanModel& model, const PersonRecord& person1,
                          const PersonRecord& person2, BlindRelationship relationship);
// The same for a search's recipe without a model: only the pair's own genotypes are computed, by
// the computation that fills the model's tables, so the values are the same bits.
MatchDetail DescribeMatch(const ProjectData& project, const BlindSearchRecipe& recipe, const PersonRecord& person1,
                          const PersonRecord& person2, BlindRelationship relationship);

// The number of pairs of n persons.
inline long long PairCount(long long n) { return n < 2 ? 0 : n * (n - 1) / 2; }

// A relationship as a likelihood form: IBD coefficients, Parent-Child (person 1 the parent, with
// the mutation matrix of person 1's sex) or the exact direct match.
struct PairForm {
    enum class Kind { Ibd, ParentChild, DirectMatch };
    Kind kind = Kind::Ibd;
    IbdCoefficients k = kUnrelated;
};
// The likelihood of two persons' typings under a form at markers 1..recipe.markers, with the
// recipe's settings, as the scan's tables hold them (typings in ascending allele order); 1.0 at a
// marker where either person has no usable typing.
std::vector<double> PairLikelihoods(const ProjectData& project, const BlindSearchRecipe& recipe,
                                    const PersonRecord& person1, const PersonRecord& person2, const PairForm& form);
