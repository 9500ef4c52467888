/*
 * Finds the pairs of persons in a data set whose likelihood ratio for a chosen relationship passes
 * a threshold. BlindScanModel::Build precomputes, for each active marker, a table for each
 * relationship (plus a mother-side parent-child table) holding the relationship's likelihood over
 * the versus relationship's for every pair of genotypes. MakeBlindScanData turns each person's
 * typings into genotype indices into those tables. ScanBlindPairs then splits the work by person 1
 * over a worker pool, where each PairScanner multiplies table rows across markers for every later
 * person and keeps the matches above the threshold. Past the match budget it stops keeping matches
 * but still counts them. DescribeMatch and PairLikelihoods recompute one pair's per-marker values
 * for display, the first from the model's tables and the second directly from the project.
 */
#include "search/blind_scan.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>
#include <span>
#include <thread>

#include "core/project/allele_system.h"
#include "core/project/lr_value.h"
#include "core/project/memory_budget.h"
#include "core/project/mutation_matrix.h"
#include "core/project/person_typings.h"
#include "core/project/pairwise_likelihood.h"
#include "core/project/pairwise_table.h"
#include "core/project/project_data.h"
#include "core/project/system_mutation_matrix.h"
#include "core/runtime/ordered_results.h"
#include "core/runtime/worker_pool.h"

namespace {

// The parent-child table for a female person 1 sits after the tables indexed by BlindRelationship.
// Build's loop therefore treats index kBlindRelationshipCount as parent-child computed with the
// female mutation matrices.
constexpr int kMotherTable = kBlindRelationshipCount;


// Only ParentChild with a female person 1 is redirected to the mother table; every other
// relationship uses its enum value whatever the sex.
int TableIndex(BlindRelationship relationship, bool female_parent) {
    if (relationship == BlindRelationship::ParentChild && female_parent) return kMotherTable;
    return static_cast<int>(relationship);
}

// Whether the list's matrix at `index` covers a system of n alleles; the pairwise likelihood refuses
// one that does not (Parent-Child likelihood 1).
bool Covers(const std::vector<MutationRows>& list, int index, int n) {
    return index >= 0 && index < static_cast<int>(list.size()) && MutationRowsCover(list[static_cast<size_t>(index)], n);
}

// Parent-child and direct match get their own kinds. The other relationships keep the default kind
// and take IBD coefficients; a relationship with no coefficients leaves form.k as it was.
PairForm FormOfRelationship(BlindRelationship relationship) {
    PairForm form;
    if (relationship == BlindRelationship::ParentChild)
        form.kind = PairForm::Kind::ParentChild;
    else if (relationship == BlindRelationship::DirectMatch)
        form.kind = PairForm::Kind::DirectMatch;
    else
        RelationshipCoefficients(relationship, form.k);
    return form;
}

// The one computation of a pair's likelihood at one marker, which the scan's tables, a viewed
// match and the match report all take (0-based alleles, a1 <= a2, b1 <= b2). matrix: person 1's
// mutation matrix when it covers the system, else nullptr (Parent-Child likelihood 1).
double FormLikelihood(const PairMarker& pm, const PairForm& form, const MutationRows* matrix,
                      const ObservationErrors& errors, int a1, int a2, int b1, int b2) {
    switch (form.kind) {
        case PairForm::Kind::Ibd: return IbdPair(pm, a1, a2, b1, b2, form.k);
        case PairForm::Kind::DirectMatch: return DirectMatchPair(pm, errors, false, a1, a2, b1, b2);
        case PairForm::Kind::ParentChild: return matrix != nullptr ? ParentChildPair(pm, *matrix, a1, a2, b1, b2) : 1.0;
    }
    // This line is reached only for a kind outside the three cases, and 1.0 leaves any product
    // unchanged.
    return 1.0;
}

// A marker value: the relationship's likelihood over that of the scale-versus relationship.
double RelationshipValue(const PairMarker& pm, const PairForm& form, const MutationRows* matrix,
                         const ObservationErrors& errors, const PairForm& versus, int a1, int a2, int b1, int b2) {
    // The denominator is given no matrix, and the versus form carries only IBD coefficients.
    // Example: a numerator of 0.02 over a versus likelihood of 0.005 gives 4.0.
    return FormLikelihood(pm, form, matrix, errors, a1, a2, b1, b2) /
           FormLikelihood(pm, versus, nullptr, errors, a1, a2, b1, b2);
}

// Writes the person's genotype index per marker, for systems of these allele counts, into `codes`
// (one per marker, -1 already where the person has no usable typing). Packed typings are read in
// place.
void WriteCodes(const PersonRecord& person, const std::vector<int>& allele_counts, int* codes) {
    ForEachCountedTyping(person, [&](int system, std::span<const int> alleles) {
        // System numbers are 1-based, so system 3 writes codes[2].
        const int m = system - 1;
        // Systems beyond allele_counts, empty typings and alleles outside 1..n are skipped, so
        // those markers keep -1.
        if (m < 0 || m >= static_cast<int>(allele_counts.size()) || alleles.empty()) return;
        const int n = allele_counts[static_cast<size_t>(m)];
        // A single allele is read as a homozygote: {5} gives a1 = a2 = 5, which is stored as
        // GenotypeIndex(4, 4).
        const int a1 = alleles[0], a2 = alleles.size() > 1 ? alleles[1] : alleles[0];
        if (a1 < 1 || a1 > n || a2 < 1 || a2 > n) return;
        codes[m] = PairwiseTable::GenotypeIndex(a1 - 1, a2 - 1);
    });
}

std::vector<int> CodesFor(const PersonRecord& person, const std::vector<int>& allele_counts) {
    // Starting at -1 makes every marker without a usable typing read as untyped.
    std::vector<int> codes(allele_counts.size(), -1);
    WriteCodes(person, allele_counts, codes.data());
    return codes;
}

// What a viewed match shows, from the two persons' codes and value(marker, g1, g2).
template <class Value>
MatchDetail DescribeCodes(const std::vector<int>& a, const std::vector<int>& b, BlindRelationship relationship,
                          bool has_values, Value&& value) {
    MatchDetail detail;
    const size_t markers = a.size();
    // -1 means "no value". An untyped pair gets 1.0, and when has_values is false the typed
    // markers stay at -1 and are left out of the product below.
    detail.values.assign(markers, -1.0);
    detail.used.assign(markers, false);
    detail.excluding.assign(markers, false);
    for (size_t m = 0; m < markers; ++m) {
        const int g1 = a[m], g2 = b[m];
        if (g1 < 0 || g2 < 0) {
            detail.values[m] = 1.0;
            continue;
        }
        // A parent-child pair that shares no allele at a marker is flagged as excluding.
        // Direct-match markers are never marked as used.
        if (relationship == BlindRelationship::ParentChild && PairwiseTable::ShareNoAllele(g1, g2))
            detail.excluding[m] = true;
        if (relationship != BlindRelationship::DirectMatch) detail.used[m] = true;
        if (!has_values) continue;
        detail.values[m] = value(static_cast<int>(m), g1, g2);
    }
    LrProduct product;
    for (double v : detail.values) {
        if (v == -1.0) continue;
        product.Multiply(v);
        // Only values below 1 are counted. Untyped markers carry exactly 1.0, so they never count.
        if (relationship == BlindRelationship::DirectMatch && v < 1.0) ++detail.direct_low_count;
    }
    detail.SetLr(product);
    return detail;
}

}  // namespace

BlindScanSettings ReadBlindScanSettings(const ProjectData& project) {
    BlindScanSettings settings;
    for (const std::string& name : project.relation_names) {
        BlindRelationship r;
        // Names that BlindRelationshipFromName does not recognise are dropped, so the list can be
        // shorter than project.relation_names.
        if (BlindRelationshipFromName(name, r)) settings.relationships.push_back(r);
    }
    settings.versus_code = project.versus_code;
    settings.threshold = project.lr_threshold;
    return settings;
}

bool VersusCoefficients(int versus_code, IbdCoefficients& k) {
    // Only versus codes 1, 4, 5 and 6 have coefficients. For any other code, k is left unchanged
    // and the false result makes Build fill every table with 1.0.
    switch (versus_code) {
        case 1: k = kUnrelated; return true;
        case 4: k = kSiblings; return true;
        case 5: k = kCousins; return true;
        case 6: k = kSecondCousins; return true;
        default: return false;
    }
}

bool RelationshipCoefficients(BlindRelationship relationship, IbdCoefficients& k) {
    switch (relationship) {
        case BlindRelationship::Siblings: k = kSiblings; return true;
        case BlindRelationship::HalfSiblings: k = kHalfSiblings; return true;
        case BlindRelationship::Cousins: k = kCousins; return true;
        case BlindRelationship::SecondCousins: k = kSecondCousins; return true;
        default: return false;
    }
}

BlindSearchRecipe CurrentRecipe(const ProjectData& project, int versus_code, int marker_count) {
    BlindSearchRecipe recipe;
    recipe.versus_code = versus_code;
    recipe.markers = marker_count;
    // Without calculation parameters, the recipe keeps its default theta and error rates.
    if (const CalculationParameters* params = project.GetParameters()) {
        recipe.theta = params->theta;
        recipe.typing_error = params->typing_error;
        recipe.dropout = params->dropout;
        recipe.drop_in = params->drop_in;
    }
    return recipe;
}

BlindScanModel BlindScanModel::Build(const ProjectData& project, const BlindSearchRecipe& recipe) {
    BlindScanModel model;
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    // With no active systems the model has no markers, and HasValues stays at its default.
    if (systems == nullptr) return model;
    const int marker_count = recipe.markers;
    IbdCoefficients versus;
    // When this is false, every cell becomes 1.0, so each marker contributes nothing to a pair's
    // product.
    model.has_values_ = VersusCoefficients(recipe.versus_code, versus);

    // Mutation matrices for sex 1 and sex 2, indexed by marker position. The female set feeds only
    // the mother table.
    std::vector<MutationRows> male, female;
    BuildMutationMatricesForSex(project, male, 1);
    BuildMutationMatricesForSex(project, female, 2);
    const ObservationErrors errors{recipe.typing_error, recipe.dropout, recipe.drop_in};

    int m = 0;
    for (const AlleleSystem& system : *systems) {
        // Only the first recipe.markers systems become markers. m counts them and also indexes the
        // mutation matrices.
        if (m >= marker_count) break;
        Marker marker;
        std::vector<double> storage;
        const PairMarker pm = MakePairMarker(system, recipe.theta, storage, PairMinimumFrequency(project, system));
        const int n = pm.AlleleCount();
        marker.allele_count = n;
        if (!model.has_values_) {
            for (PairwiseTable& t : marker.tables) t = PairwiseTable::Build(n, [](int, int, int, int) { return 1.0; });
            model.markers_.push_back(std::move(marker));
            ++m;
            continue;
        }
        PairForm versus_form;
        versus_form.k = versus;
        // A matrix that does not cover n alleles becomes nullptr, so that relationship's
        // parent-child likelihood is 1.0 before the division by the versus value.
        const MutationRows* male_matrix = Covers(male, m, n) ? &male[static_cast<size_t>(m)] : nullptr;
        const MutationRows* female_matrix = Covers(female, m, n) ? &female[static_cast<size_t>(m)] : nullptr;
        for (int r = 0; r < kTableCount; ++r) {
            const BlindRelationship relationship =
                r == kMotherTable ? BlindRelationship::ParentChild : static_cast<BlindRelationship>(r);
            const PairForm form = FormOfRelationship(relationship);
            const MutationRows* matrix = r == kMotherTable ? female_matrix : male_matrix;
            // Each cell is the relationship's likelihood over the versus likelihood for genotypes
            // (a1,a2) and (b1,b2). The lambda captures pm, form and matrix by reference while
            // Build runs within this iteration.
            marker.tables[r] = PairwiseTable::Build(n, [&](int a1, int a2, int b1, int b2) {
                return RelationshipValue(pm, form, matrix, errors, versus_form, a1, a2, b1, b2);
            });
        }
        model.markers_.push_back(std::move(marker));
        ++m;
    }
    // allele_counts_ is the per-marker range that WriteCodes checks alleles against, for both the
    // scan data and GenotypeCodes.
    for (const Marker& marker : model.markers_) model.allele_counts_.push_back(marker.allele_count);
    for (const Marker& marker : model.markers_)
        for (const PairwiseTable& table : marker.tables)
            for (int g = 0; g < table.GenotypeCount(); ++g) {
                const double* row = table.Row(g);
                for (int h = 0; h < table.GenotypeCount(); ++h) {
                    const double v = row[h];
                    if (v == 0.0) continue;
                    // max_exponent_ is the largest absolute binary exponent over all nonzero
                    // cells, with 1024 for inf or NaN. Example: a cell of 1e-30 has ilogb -100,
                    // which lifts the maximum to at least 100. PairScanner derives its rescaling
                    // interval from this value.
                    model.max_exponent_ =
                        std::max(model.max_exponent_, std::isfinite(v) ? std::abs(std::ilogb(v)) : 1024);
                }
            }
    return model;
}

std::vector<int> BlindScanModel::GenotypeCodes(const PersonRecord& person) const {
    return CodesFor(person, allele_counts_);
}

const PairwiseTable& BlindScanModel::Table(BlindRelationship relationship, bool female_parent, int marker) const {
    // There is no range check, so marker must be below MarkerCount().
    return markers_[static_cast<size_t>(marker)].tables[TableIndex(relationship, female_parent)];
}

double BlindScanModel::MarkerValue(BlindRelationship relationship, bool female_parent, int marker, int g1,
                                   int g2) const {
    // A negative code is an untyped person, and the marker then contributes 1.0 without reading a
    // table.
    if (g1 < 0 || g2 < 0) return 1.0;
    return Table(relationship, female_parent, marker).AtIndex(g1, g2);
}

BlindScanData MakeBlindScanData(const BlindScanModel& model, const ItemList<PersonRecord>& data_set) {
    BlindScanData data;
    data.markers = model.MarkerCount();
    data.persons = data_set.GetCount();
    // codes is a persons x markers table in which person p's row starts at p * markers. Each row
    // starts at -1 and WriteCodes fills what it can.
    data.codes.assign(static_cast<size_t>(data.persons) * data.markers, -1);
    data.female.reserve(static_cast<size_t>(data.persons));
    int* codes = data.codes.data();
    for (const PersonRecord& person : data_set) {
        WriteCodes(person, model.AlleleCounts(), codes);
        codes += data.markers;
        // The female flag is 1 only for sex 2, and it later picks the mother table when that
        // person is person 1.
        data.female.push_back(person.GetSex(1) == 2 ? 1 : 0);
    }
    return data;
}

namespace {

// Per person and marker the genotype code, or for an untyped person the marker's last slot, which
// holds 1.0 in every row.
std::vector<int> MakeScanSlots(const BlindScanModel& model, const BlindScanData& data) {
    std::vector<int> slots(static_cast<size_t>(data.persons) * data.markers);
    for (int p = 0; p < data.persons; ++p)
        for (int m = 0; m < data.markers; ++m) {
            const size_t at = static_cast<size_t>(p) * data.markers + m;
            const int code = data.codes[at];
            // All of a marker's tables are built for the same allele count, so any relationship's
            // table gives the extra slot's index; Siblings is used only to read it. Example: with
            // 3 genotypes, an untyped person gets slot 3.
            slots[at] = code < 0 ? model.Table(BlindRelationship::Siblings, false, m).GenotypeCount() : code;
        }
    return slots;
}

// One thread's view: for the current person 1, the rows of its genotypes, laid out so that the
// values of every relationship for one genotype of person 2 are adjacent; a last slot per marker
// holds 1.0 for an untyped person 2.
class PairScanner {
public:
    // slots: the data set's persons x markers table as the scan reads it (MakeScanSlots), one
    // read-only table shared by every worker.
    PairScanner(const BlindScanModel& model, const BlindScanData& data, const std::vector<int>& slots,
                const std::vector<BlindRelationship>& relationships, double threshold)
        : model_(model), data_(data), relationships_(relationships), threshold_(threshold),
          r_(static_cast<int>(relationships.size())),
          chunk_(static_cast<size_t>(LrProduct::FactorsBetweenRescales(model.MaxExponent()))), slots_(slots) {}

    // Hands keep(match) the matches of person i (0-based) with every later person, in order.
    template <class Keep>
    void ScanPerson(int i, Keep&& keep) {
        // PrepareRows rebuilds typed_, offsets_ and rows_ for person i. These buffers are reused
        // from one person to the next.
        PrepareRows(i);
        const int markers = data_.markers;
        // Plain products, rescaled every chunk_ markers: exact, and as fast as the plain loop.
        std::vector<double> mantissa(static_cast<size_t>(r_));
        std::vector<long long> exponent(static_cast<size_t>(r_));
        // Only later persons j > i are scanned, so each unordered pair is handled once, with
        // person 1 as the lower index.
        for (int j = i + 1; j < data_.persons; ++j) {
            std::fill(mantissa.begin(), mantissa.end(), 1.0);
            std::fill(exponent.begin(), exponent.end(), 0);
            const int* slot = slots_.data() + static_cast<size_t>(j) * markers;
            // Only markers where person 1 is typed are visited. Example: with 25 typed markers and
            // chunk_ = 10, the products are rescaled after the 10th and 20th markers, but not
            // after the 25th, because FromParts folds in the last chunk.
            for (size_t k = 0; k < typed_.size();) {
                const size_t end = std::min(typed_.size(), k + chunk_);
                for (; k < end; ++k) {
                    // slot[typed_[k]] is person 2's genotype code or the untyped slot; multiplied
                    // by r_ and added to r, it picks that relationship's value.
                    const double* v = rows_.data() + offsets_[k] + static_cast<size_t>(slot[typed_[k]]) * r_;
                    for (int r = 0; r < r_; ++r) mantissa[static_cast<size_t>(r)] *= v[r];
                }
                if (end < typed_.size())
                    for (int r = 0; r < r_; ++r)
                        LrProduct::RescaleIfFar(mantissa[static_cast<size_t>(r)], exponent[static_cast<size_t>(r)]);
            }
            for (int r = 0; r < r_; ++r) {
                const LrProduct lr =
                    LrProduct::FromParts(mantissa[static_cast<size_t>(r)], exponent[static_cast<size_t>(r)]);
                // inf beyond the range is above every threshold, 0 below every one
                if (LrExceedsLimit(lr.Value(), threshold_)) {
                    BlindMatch match;
                    match.SetLr(lr);
                    // Persons are reported 1-based: i = 0 and j = 4 become persons 1 and 5.
                    match.person1 = static_cast<std::uint32_t>(i + 1);
                    match.person2 = static_cast<std::uint32_t>(j + 1);
                    match.SetRelationship(relationships_[static_cast<size_t>(r)]);
                    keep(match);
                }
            }
        }
    }

private:
    // For each typed marker, rows_ gets (genotypes + 1) groups of r_ values, and group g2 holds
    // every relationship's value for person 2's genotype g2. The extra group stays 1.0 from the
    // resize. Example: 3 genotypes and 2 relationships take 8 doubles, with g2 = 1, r = 1 at base
    // + 3 and the untyped group at base + 6 and base + 7.
    void PrepareRows(int i) {
        typed_.clear();
        offsets_.clear();
        rows_.clear();
        const bool female = data_.female[static_cast<size_t>(i)] != 0;
        for (int m = 0; m < data_.markers; ++m) {
            const int g1 = data_.codes[static_cast<size_t>(i) * data_.markers + m];
            if (g1 < 0) continue;  // every value 1.0: the product is unchanged without the marker
            const int genotypes = model_.Table(BlindRelationship::Siblings, false, m).GenotypeCount();
            typed_.push_back(m);
            offsets_.push_back(rows_.size());
            const size_t base = rows_.size();
            rows_.resize(base + static_cast<size_t>(genotypes + 1) * r_, 1.0);
            for (int r = 0; r < r_; ++r) {
                // The female flag changes the table only for ParentChild, as TableIndex decides.
                const double* row = model_.Table(relationships_[static_cast<size_t>(r)], female, m).Row(g1);
                for (int g2 = 0; g2 < genotypes; ++g2) rows_[base + static_cast<size_t>(g2) * r_ + r] = row[g2];
            }
        }
    }

    const BlindScanModel& model_;
    const BlindScanData& data_;
    const std::vector<BlindRelationship>& relationships_;
    double threshold_;
    int r_;
    size_t chunk_;  // markers multiplied between two rescalings
    const std::vector<int>& slots_;  // genotype code, or the untyped slot
    std::vector<int> typed_;     // markers where person 1 is typed
    // offsets_[k] is where the block of marker typed_[k] begins in rows_.
    std::vector<size_t> offsets_;
    std::vector<double> rows_;
};

}  // namespace

bool ScanBlindPairs(const BlindScanModel& model, const BlindScanData& data,
                    const std::vector<BlindRelationship>& relationships, double threshold, int threads,
                    BlindScanControl* control, std::vector<BlindMatch>& out) {
    // threads <= 0 means the hardware thread count, with a minimum of 1. The pool never has more
    // threads than there are persons 1 (n - 1), and never fewer than one.
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    WorkerPool pool(std::max(1, std::min(threads, data.persons - 1)));
    return ScanBlindPairs(model, data, relationships, threshold, pool, control, out);
}

bool ScanBlindPairs(const BlindScanModel& model, const BlindScanData& data,
                    const std::vector<BlindRelationship>& relationships, double threshold, WorkerPool& pool,
                    BlindScanControl* control, std::vector<BlindMatch>& out) {
    // Every error path records its message in control, when there is one, and returns false. out
    // is only written on success, so a failure leaves it as it was.
    auto fail = [control](std::string why) {
        if (control) control->failure = std::move(why);
        return false;
    };
    const int n = data.persons;
    if (static_cast<long long>(n) > static_cast<long long>(kMaxBlindDataSet))
        return fail("The data set holds " + std::to_string(n) + " persons; a blind search takes at most " +
                    std::to_string(kMaxBlindDataSet) + ". Nothing was changed.");
    // When there is nothing to compare, or the data was built for a different marker count, an
    // empty result counts as success unless cancel is already set.
    if (n < 2 || relationships.empty() || data.markers != model.MarkerCount()) {
        if (control && control->cancel.load()) return false;
        out.clear();
        return true;
    }
    if (control && control->cancel.load()) return false;
    const std::string no_memory =
        "There is not enough memory for the blind search of " + std::to_string(n) + " persons. Nothing was changed.";

    // The calling thread watches: progress in pairs, Cancel from the control.
    PoolWatch watch;
    // poll receives the number of pairs done so far. A stop requested by control->watch is latched
    // into cancel, so later polls and the caller see it too.
    if (control != nullptr)
        watch.poll = [control](long long done) {
            control->pairs_done = done;
            const bool stop = control->watch ? control->watch() : false;
            if (stop) control->cancel = true;
            return stop || control->cancel.load();
        };
    std::mutex failure_mutex;
    std::string failure;  // the first failure in person order
    // failed_person starts past every person index, so among caught failures the one with the
    // lowest person index wins.
    size_t failed_person = static_cast<size_t>(n);

    try {
        const std::vector<int> slots = MakeScanSlots(model, data);
        // Each worker gets its own PairScanner with its own row buffers, and all of them read the
        // same slots table.
        PerWorker<PairScanner> scanners(pool, [&](int) {
            return std::make_unique<PairScanner>(model, data, slots, relationships, threshold);
        });
        // One item per person 1 (the last has no later person), weighted by its pairs.
        auto run = [&](auto&& body) {
            const PoolResult result = pool.Run(
                static_cast<size_t>(n - 1),
                [&](int worker, size_t i) {
                    // Exceptions are caught per person and recorded under the mutex. Returning
                    // false tells the pool that this item failed.
                    try {
                        body(worker, scanners[worker], static_cast<int>(i));
                        return true;
                    } catch (const std::bad_alloc&) {
                        std::lock_guard lock(failure_mutex);
                        if (i < failed_person) failed_person = i, failure = no_memory;
                    } catch (const std::exception& e) {
                        std::lock_guard lock(failure_mutex);
                        if (i < failed_person)
                            failed_person = i,
                            failure = std::string("The blind search stopped: ") + e.what() + ". Nothing was changed.";
                    }
                    return false;
                },
                watch, [n](size_t i) { return static_cast<long long>(n - 1) - static_cast<long long>(i); });
            // When the pool failed but no item recorded a message, the pool's own message is used,
            // or the memory text if that message is empty.
            if (result.outcome == PoolOutcome::kFailed && failure.empty())
                failure = result.message.empty() ? no_memory : "The blind search stopped: " + result.message +
                                                                   " Nothing was changed.";
            return result.outcome == PoolOutcome::kFinished;
        };

        // most is how many matches may be kept: control->max_matches when it is positive,
        // otherwise the memory budget divided by the size of one match.
        const double budget = ResultMemoryBudget() / sizeof(BlindMatch);
        const double most = control != nullptr && control->max_matches > 0 ? static_cast<double>(control->max_matches)
                                                                             : budget;
        const std::size_t block_matches = control != nullptr && control->block_matches > 0
                                              ? control->block_matches
                                              : OrderedResults<BlindMatch>::kBlockBytes / sizeof(BlindMatch);
        OrderedResults<BlindMatch> kept(pool.Threads(), static_cast<size_t>(n - 1), block_matches);
        std::atomic<std::uint64_t> found{0};  // kept or, past the most, only counted
        std::atomic<bool> keeping{true};
        if (!run([&](int worker, PairScanner& scanner, int i) {
                std::uint64_t count = 0;
                // Each worker writes a person's matches between Begin and End, tagged with that
                // person's index.
                kept.Begin(worker, static_cast<size_t>(i));
                // Once the running count passes most, later persons are only counted. The scan
                // keeps going so that the total in the message is exact, but no more matches are
                // stored.
                if (keeping.load(std::memory_order_relaxed)) {
                    OrderedResults<BlindMatch>::Writer& to = kept.For(worker);
                    scanner.ScanPerson(i, [&](const BlindMatch& match) {
                        to.Add(match);
                        ++count;
                    });
                } else {
                    scanner.ScanPerson(i, [&count](const BlindMatch&) { ++count; });
                }
                kept.End(worker, static_cast<size_t>(i));
                // fetch_add returns the count before this person's matches, so adding count gives
                // the new total. Example: with most = 1000 and found = 990, a person with 20
                // matches brings the total to 1010 and turns keeping off.
                if (static_cast<double>(found.fetch_add(count, std::memory_order_relaxed) + count) > most)
                    keeping.store(false, std::memory_order_relaxed);
            }))
            return failure.empty() ? false : fail(failure);
        const std::uint64_t total = found.load();
        // Past most, the matches already kept are dropped and out is left unchanged.
        if (static_cast<double>(total) > most)
            return fail("The blind search finds " + std::to_string(total) + " matches (" +
                        MemoryText(static_cast<double>(total) * sizeof(BlindMatch)) + "), more than the " +
                        MemoryText(most * sizeof(BlindMatch)) +
                        " it may keep. Raise the match threshold or choose fewer relationships; nothing was changed.");
        out = kept.Take();
        return true;
    } catch (const std::bad_alloc&) {
        // A bad_alloc raised outside an item, while building the slots, the scanners or the result
        // blocks, ends with the memory message.
        return fail(no_memory);
    }
}

// Estimates memory before a scan: for each person, two ints per marker (the codes and the shared
// slots), the result bookkeeping per person and one more byte. Example with a 4-byte int and 20
// markers: 160 bytes plus kBytesPerItem plus 1 per person. An empty string means the size is
// accepted.
std::string CheckBlindScanSize(long long persons, int markers, int threads) {
    if (persons > static_cast<long long>(kMaxBlindDataSet))
        return "The data set holds " + std::to_string(persons) + " persons; a blind search takes at most " +
               std::to_string(kMaxBlindDataSet) + ". Nothing was changed.";
    // The data set's genotype codes, the scan's one shared table of them, and per person where its
    // matches lie among those gathered; a thread adds only its rows for one person, whatever the
    // thread count.
    (void)threads;
    const double bytes = static_cast<double>(persons) * (static_cast<double>(markers) * sizeof(int) * 2 +
                                                         OrderedResults<BlindMatch>::kBytesPerItem + 1.0);
    if (bytes > ResultMemoryBudget())
        return "The blind search of " + std::to_string(persons) + " persons would need " + MemoryText(bytes) +
               " of working memory, more than the " + MemoryText(ResultMemoryBudget()) +
               " it may take. Nothing was changed.";
    return {};
}

MatchDetail DescribeMatch(const BlindScanModel& model, const PersonRecord& person1,
                          const PersonRecord& person2, BlindRelationship relationship) {
    // The female flag comes from person 1, as in MakeBlindScanData, and the values are read from
    // the scan's own tables, so they equal the values the scan used.
    const bool female = person1.GetSex(1) == 2;
    return DescribeCodes(model.GenotypeCodes(person1), model.GenotypeCodes(person2), relationship, model.HasValues(),
                         [&](int m, int g1, int g2) { return model.MarkerValue(relationship, female, m, g1, g2); });
}

MatchDetail DescribeMatch(const ProjectData& project, const BlindSearchRecipe& recipe, const PersonRecord& person1,
                          const PersonRecord& person2, BlindRelationship relationship) {
    // Recomputes the values from the project without a model. With no active systems the result
    // has no markers.
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (systems == nullptr) return DescribeCodes({}, {}, relationship, false, [](int, int, int) { return 1.0; });
    PairForm versus;
    const bool has_values = VersusCoefficients(recipe.versus_code, versus.k);
    const PairForm form = FormOfRelationship(relationship);
    std::vector<MutationRows> matrices;
    // Mutation matrices are needed only for parent-child, and they are chosen by person 1's sex: 2
    // for female, otherwise 1.
    if (form.kind == PairForm::Kind::ParentChild)
        BuildMutationMatricesForSex(project, matrices, person1.GetSex(1) == 2 ? 2 : 1);
    const ObservationErrors errors{recipe.typing_error, recipe.dropout, recipe.drop_in};
    // Only the pair's own genotypes are computed: no marker's whole table is built.
    std::vector<const AlleleSystem*> used;
    std::vector<int> allele_counts;
    for (const AlleleSystem& system : *systems) {
        // Collects the allele counts of the first recipe.markers systems, so the codes use the
        // same range check as the model.
        if (static_cast<int>(used.size()) >= recipe.markers) break;
        std::vector<double> storage;
        allele_counts.push_back(
            MakePairMarker(system, recipe.theta, storage, PairMinimumFrequency(project, system)).AlleleCount());
        used.push_back(&system);
    }
    return DescribeCodes(CodesFor(person1, allele_counts), CodesFor(person2, allele_counts), relationship, has_values,
                         [&](int m, int g1, int g2) {
                             // Each call rebuilds the PairMarker of one marker and computes only
                             // this pair's cell, not the marker's whole table.
                             const AlleleSystem& system = *used[static_cast<size_t>(m)];
                             std::vector<double> storage;
                             const PairMarker pm = MakePairMarker(system, recipe.theta, storage,
                                                                  PairMinimumFrequency(project, system));
                             const MutationRows* matrix =
                                 Covers(matrices, m, pm.AlleleCount()) ? &matrices[static_cast<size_t>(m)] : nullptr;
                             int a1, a2, b1, b2;
                             // Turns the codes back into 0-based alleles for RelationshipValue.
                             PairwiseTable::GenotypeAlleles(g1, a1, a2);
                             PairwiseTable::GenotypeAlleles(g2, b1, b2);
                             return RelationshipValue(pm, form, matrix, errors, versus, a1, a2, b1, b2);
                         });
}

// Unlike DescribeMatch, this gives each marker's raw likelihood under form, not a ratio over a
// versus relationship. It produces one value per marker up to recipe.markers, with 1.0 where
// either person lacks a usable typing.
std::vector<double> PairLikelihoods(const ProjectData& project, const BlindSearchRecipe& recipe,
                                    const PersonRecord& person1, const PersonRecord& person2, const PairForm& form) {
    std::vector<double> values;
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (systems == nullptr) return values;
    std::vector<MutationRows> matrices;
    if (form.kind == PairForm::Kind::ParentChild)
        BuildMutationMatricesForSex(project, matrices, person1.GetSex(1) == 2 ? 2 : 1);
    const ObservationErrors errors{recipe.typing_error, recipe.dropout, recipe.drop_in};
    const auto dna1 = CountedTypings(person1);
    const auto dna2 = CountedTypings(person2);
    // A linear search that returns the first observation of that system, or nullptr.
    auto typing_at = [](const ItemList<DnaObservation>& dna, int system) -> const DnaObservation* {
        for (const DnaObservation& obs : dna)
            if (obs.system == system) return &obs;
        return nullptr;
    };
    int m = 0;
    for (const AlleleSystem& system : *systems) {
        if (m >= recipe.markers) break;
        // m is incremented first, so it is the 1-based system number searched for in the typings,
        // and m - 1 indexes the matrices.
        ++m;
        std::vector<double> storage;
        const PairMarker pm = MakePairMarker(system, recipe.theta, storage, PairMinimumFrequency(project, system));
        const int n = pm.AlleleCount();
        const DnaObservation* x = typing_at(*dna1, m);
        const DnaObservation* y = typing_at(*dna2, m);
        auto usable = [n](const DnaObservation* obs) {
            return obs != nullptr && obs->allele1 >= 1 && obs->allele1 <= n && obs->allele2 >= 1 && obs->allele2 <= n;
        };
        if (!usable(x) || !usable(y)) {
            values.push_back(1.0);
            continue;
        }
        // Alleles are ordered and made 0-based to meet FormLikelihood's a1 <= a2 and b1 <= b2.
        // Example: the typing 7,3 gives a1 = 2 and a2 = 6.
        const int a1 = std::min(x->allele1, x->allele2) - 1, a2 = std::max(x->allele1, x->allele2) - 1;
        const int b1 = std::min(y->allele1, y->allele2) - 1, b2 = std::max(y->allele1, y->allele2) - 1;
        const MutationRows* matrix = Covers(matrices, m - 1, n) ? &matrices[static_cast<size_t>(m - 1)] : nullptr;
        values.push_back(FormLikelihood(pm, form, matrix, errors, a1, a2, b1, b2));
    }
    return values;
}
