/*
 * Compares every unidentified person with every member of every reference family under each
 * configured blind relationship. For each pair it multiplies per-marker values from a
 * BlindScanModel into a likelihood ratio and keeps a PedigreeRecord for each pair and relationship
 * whose LR passes the threshold. The members' genotype codes are computed once. Then one task per
 * unidentified person runs on a WorkerPool, and the per-person lists are joined in index order and
 * stamped. Progress and cancelling go through the optional DviQuickScanControl. A failed or
 * cancelled run returns no records, and DviQuickScan turns a lack of memory anywhere into a
 * message.
 */
#include "dvi/dvi_quick_scan.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <thread>

#include "core/project/lr_value.h"
#include "core/project/pairwise_table.h"
#include "core/runtime/worker_pool.h"
#include "dvi/dvi_record_stamp.h"
#include "dvi/dvi_search.h"
#include "search/blind_scan.h"
#include "search/search_checks.h"

namespace {

// Holds only read-only references and Scan is const, so all workers share one Scanner; each task
// writes only its own output vector.
struct Scanner {
    const ProjectData& project;
    const BlindScanModel& model;
    const BlindScanSettings& settings;
    const std::vector<std::vector<std::vector<int>>>& member_codes;  // [family][member][marker]
    int unidentified_count;

    // u is the 1-based person position. The prior is 1/(n + 1): with 4 unidentified persons it is
    // 0.2. f and m count 1-based, in the same family and member order in which member_codes was
    // built.
    void Scan(int u, const PersonRecord& person, std::vector<std::unique_ptr<PedigreeRecord>>& out) const {
        const std::vector<int> a = model.GenotypeCodes(person);
        const int markers = model.MarkerCount();
        const bool female = person.GetSex(1) == 2;
        const double prior = 1.0 / (unidentified_count + 1.0);
        int f = 0;
        for (const ReferenceFamily& family : project.reference_families) {
            ++f;
            int m = 0;
            for (const PersonRecord& member : family.persons) {
                ++m;
                const std::vector<int>& b = member_codes[static_cast<size_t>(f - 1)][static_cast<size_t>(m - 1)];
                for (BlindRelationship relationship : settings.relationships) {
                    LrProduct lr;
                    if (model.HasValues())
                        for (int j = 0; j < markers; ++j)
                            lr.Multiply(model.MarkerValue(relationship, female, j, a[static_cast<size_t>(j)],
                                                          b[static_cast<size_t>(j)]));
                    // inf beyond the range is above every threshold; not a number is dropped too
                    if (!LrExceedsLimit(lr.Value(), settings.threshold)) continue;
                    // One record per relationship that passes, so a single pair can yield several
                    // records.
                    out.push_back(MakeRecord(u, person, f, family, m, member, relationship, a, b, female, lr, prior));
                }
            }
        }
    }

    // For each marker, a negative code on either side sets both values to 1 and leaves the marker
    // unused. A parent-child pair sharing no allele marks the marker as excluding. Under a direct
    // match, each marker value below 1 counts toward direct_match_count.
    std::unique_ptr<PedigreeRecord> MakeRecord(int u, const PersonRecord& person, int f, const ReferenceFamily& family,
                                               int m, const PersonRecord& member, BlindRelationship relationship,
                                               const std::vector<int>& a, const std::vector<int>& b, bool female,
                                               const LrProduct& lr, double prior) const {
        const std::string name = BlindRelationshipName(relationship);
        auto record = std::make_unique<PedigreeRecord>(QuickScanMemberLabel(member, family));
        record->match_name = QuickScanPersonLabel(person, name);
        record->hypothesis_name = name;
        record->relationship = name;
        record->family_position = f;
        record->unidentified_position = u;
        record->index = m;
        record->quick_scan_match = true;
        const int markers = model.MarkerCount();
        record->ResetSystemResults(markers);
        for (int j = 0; j < markers; ++j) {
            const int g1 = a[static_cast<size_t>(j)], g2 = b[static_cast<size_t>(j)];
            if (g1 < 0 || g2 < 0) {
                record->system_likelihoods[static_cast<size_t>(j)] = 1.0;
                record->system_lrs[static_cast<size_t>(j)] = 1.0;
                continue;
            }
            record->MarkSystemUsed(j);
            if (relationship == BlindRelationship::ParentChild && PairwiseTable::ShareNoAllele(g1, g2))
                record->MarkSystemExcluding(j);
            if (!model.HasValues()) continue;
            const double v = model.MarkerValue(relationship, female, j, g1, g2);
            record->system_likelihoods[static_cast<size_t>(j)] = v;
            record->system_lrs[static_cast<size_t>(j)] = v;
            if (relationship == BlindRelationship::DirectMatch && v < 1.0) ++record->direct_match_count;
        }
        record->lr = lr.Value();
        record->ln_lr = lr.InRange() ? std::nan("") : lr.Log();
        record->prior = prior;
        record->prior_set = true;
        // prior x LR / (prior x LR + 1 - prior), from logs so that an LR beyond the range gives 1
        const double ln_weight = std::log(prior) + lr.Log();
        record->posterior = std::exp(ln_weight - LogSumExp(&ln_weight, 1, std::log(1.0 - prior)));
        // Counts the markers marked used in the loop above, so markers skipped for a negative code
        // are left out.
        record->systems_used = record->CountUsedSystems();
        return record;
    }
};

constexpr char kNoMemory[] = "There is not enough memory for the quick scan. Nothing was changed.";

// Returns an empty outcome, with no records, no cancel and no failure, when there are no active
// systems, no unidentified persons or no reference families.
DviQuickScanOutcome Scan(const ProjectData& project, int threads, DviQuickScanControl* control) {
    DviQuickScanOutcome outcome;
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    const int n = project.unidentified_persons.GetCount();
    if (systems == nullptr || n == 0 || project.reference_families.IsEmpty()) return outcome;

    const BlindScanSettings settings = ReadBlindScanSettings(project);
    const BlindScanModel model = BlindScanModel::Build(project, settings.versus_code, systems->GetCount());
    // Coded before any worker starts, so each member is coded once instead of once per
    // unidentified person.
    std::vector<std::vector<std::vector<int>>> member_codes;
    for (const ReferenceFamily& family : project.reference_families) {
        member_codes.emplace_back();
        for (const PersonRecord& member : family.persons) member_codes.back().push_back(model.GenotypeCodes(member));
    }
    std::vector<const PersonRecord*> persons;
    for (const PersonRecord& person : project.unidentified_persons) persons.push_back(&person);

    const Scanner scanner{project, model, settings, member_codes, n};
    using Records = std::vector<std::unique_ptr<PedigreeRecord>>;
    std::vector<Records> per_person;
    std::atomic<bool> no_memory{false};
    PoolWatch watch;
    // Stores the progress count and asks the caller's watch. A stop from it also sets cancel, so
    // later polls keep stopping even if the watch changes its answer.
    if (control != nullptr)
        watch.poll = [control](long long done) {
            control->persons_done = done;
            const bool stop = control->watch ? control->watch() : false;
            if (stop) control->cancel = true;
            return stop || control->cancel.load();
        };
    if (control != nullptr && control->cancel.load()) {
        outcome.cancelled = true;
        return outcome;
    }
    // threads ≤ 0 means the hardware count, at least 1 since that count may be 0. The pool never
    // exceeds the person count: 8 threads and 3 persons give 3 workers.
    int workers = threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    WorkerPool pool(std::max(1, std::min(workers, n)));
    const PoolResult result = MapInOrder<Records>(
        pool, static_cast<size_t>(n),
        [&](int, size_t i) {
            Records records;
            try {
                scanner.Scan(static_cast<int>(i) + 1, *persons[i], records);
            } catch (const std::bad_alloc&) {
                // The flag tells the failure branch below that the pool's failure came from a lack
                // of memory, whatever message it carries.
                no_memory = true;  // no worker may end the program; the scan reports instead
                throw;
            }
            return records;
        },
        per_person, watch);
    if (result.outcome == PoolOutcome::kFailed) {
        // No records are returned: per_person is dropped, so a partial scan never reaches the
        // caller.
        outcome.failure = no_memory || result.message.empty()
                              ? kNoMemory
                              : "The quick scan stopped: " + result.message + " Nothing was changed.";
        return outcome;
    }
    if (result.outcome == PoolOutcome::kCancelled) {
        outcome.cancelled = true;
        return outcome;
    }
    // Joined in per_person's order, so records stay grouped by person position.
    for (auto& part : per_person)
        for (auto& record : part) outcome.records.push_back(std::move(record));
    StampQuickScanRecords(project, outcome.records);
    return outcome;
}

}  // namespace

// Returns MissingDviDataText when that has something to say. Otherwise the result is empty as soon
// as one allele system is typed in some unidentified person and in some member of one family, and
// the refusal text only when no family shares a typed system with them.
std::string NothingToScanText(const ProjectData& project) {
    std::string missing = MissingDviDataText(project);
    if (!missing.empty()) return missing;
    const ItemList<AlleleSystem>& systems = *project.GetActiveSystems();
    const std::vector<bool> unidentified = SystemsTypedInSome(project.unidentified_persons, systems, 1);
    for (const ReferenceFamily& family : project.reference_families) {
        const std::vector<bool> members = SystemsTypedInSome(family.persons, systems, 1);
        for (std::size_t s = 0; s < members.size(); ++s)
            if (members[s] && unidentified[s]) return {};
    }
    return "No unidentified person and no member of a reference family are typed at a common allele system of the "
           "active frequency database, so no pair can be compared. Nothing was searched.";
}

DviQuickScanOutcome DviQuickScan(const ProjectData& project, int threads, DviQuickScanControl* control) {
    // The value tables grow with the fourth power of a system's allele count and are built before
    // any worker starts: a lack of memory anywhere in the scan is the scan's message, never the
    // end of the program.
    try {
        return Scan(project, threads, control);
    } catch (const std::bad_alloc&) {
        // Reached by a lack of memory outside the workers, such as while building the model or the
        // member codes; the outcome carries only the message.
        DviQuickScanOutcome outcome;
        outcome.failure = kNoMemory;
        return outcome;
    }
}
