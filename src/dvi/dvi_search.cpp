#include "dvi/dvi_search.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>
#include <thread>

#include "core/engine/engine.h"
#include "core/project/dropout_likelihood.h"
#include "core/project/engine_wrappers.h"
#include "core/project/lr_value.h"
#include "core/project/person_typings.h"
#include "core/project/pairwise_likelihood.h"
#include "core/project/system_registration.h"
#include "dvi/dvi_record_stamp.h"

namespace {

constexpr int kMissing = -1;
// Only likelihoods are read: the pedigree prior parameters go to the engine as 1 (no generation
// limit), so a pedigree that the case's priors would weigh 0 (half siblings without promiscuity)
// still gets its likelihood.
constexpr double kPriorNeutral = 1.0;

std::string Where(const ReferenceFamily& family, const PedigreeRecord* pedigree, const PersonRecord* person) {
    std::string text = "Family \"" + family.name + "\"";
    if (pedigree) text += ", pedigree \"" + pedigree->name + "\"";
    if (person) text += ", unidentified person \"" + person->name + "\"";
    return text;
}

bool HasObservationAt(const PersonRecord& person, int s) {
    for (const DnaObservation& obs : person.dna)
        if (obs.system == s) return true;
    return false;
}

// The search engine and its mutation-free twin, with the active database's systems.
struct EnginePair {
    EnginePtr search;
    EnginePtr free;
    kinship_engine* both[2] = {nullptr, nullptr};
};

bool BuildEngines(const ProjectData& project, EnginePair& engines, std::string& error) {
    engines.search = MakeEngine();
    engines.free = MakeEngine();
    engines.both[0] = engines.search.get();
    engines.both[1] = engines.free.get();
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (systems == nullptr) return true;
    for (const AlleleSystem& system : *systems) {
        EngineSystemArguments args = MakeEngineSystemArguments(system, false);
        if (!args.error.empty()) {
            error = "Allele system " + system.name + ": " + args.error;
            return false;
        }
        int position = 0;
        if (AddSystemToEngine(engines.search.get(), args, &position) != 0) {
            error = "Allele system " + system.name + " cannot be entered into the search engine.";
            return false;
        }
        // The screening engine has no mutation but the same alleles, silent allele included, so
        // that without mutation both engines give the same values.
        args.female_model = args.male_model = 0;
        args.female_rate = args.male_rate = 0.0;
        args.female_range = args.male_range = 0.1;
        args.female_matrix.reset();
        args.male_matrix.reset();
        if (AddSystemToEngine(engines.free.get(), args, &position) != 0) {
            error = "Allele system " + system.name + " cannot be entered into the mutation-free engine.";
            return false;
        }
        if (project.force_minor_allele_frequency) {
            for (kinship_engine* e : engines.both) {
                int code = 0;
                engine_set_minimum_frequency(e, position, system.minor_allele_frequency, &code);
            }
        }
    }
    return true;
}

// A family pedigree's person number as an engine position: members first, then the missing person
// (or whoever stands in its place), then the pedigree's extra persons after `named`.
int EnginePosition(int r, int k, int named, int missing_position, const PedigreeRecord& pedigree) {
    if (r == kMissing) return missing_position;
    if (r >= 1 && r <= k) return r - 1;
    if (r > k && r <= k + pedigree.extra_females + pedigree.extra_males) return named + (r - k - 1);
    return -1;
}

// Adds a pedigree with the relations that are not direct to both engines; false on a refusal.
bool AddPedigree(const EnginePair& engines, const PedigreeRecord& pedigree, int k, int missing_position,
                 std::string& why) {
    for (kinship_engine* e : engines.both) {
        const int named = e->person_count;
        const int n = pedigree_set_add_pedigree(&e->pedigrees, pedigree.extra_females, pedigree.extra_males);
        if (n < 0) {
            why = "a negative number of extra persons";
            return false;
        }
        for (const RelationRecord& r : pedigree.relations) {
            if (r.direct) continue;
            const int parent = EnginePosition(r.parent, k, named, missing_position, pedigree);
            const int child = EnginePosition(r.child, k, named, missing_position, pedigree);
            int code = 1;
            if (parent >= 0 && child >= 0) engine_add_pedigree_relation(e, n, parent, child, &code);
            if (code != 0) {
                why = "the relation " + std::to_string(r.parent) + " -> " + std::to_string(r.child) + " is refused";
                return false;
            }
        }
    }
    return true;
}

// What a template pedigree asks of the search, or why it cannot be tested.
struct TemplatePlan {
    int position = 0;           // in the family's pedigree list
    int direct_member = 0;      // member that is a sample of the missing person, 0 none
    int sex = 0;                // of the person in the missing person's place
};

bool PlanTemplate(const ProjectData& project, const ReferenceFamily& family, int f, int p, TemplatePlan& plan,
                  std::string& why) {
    const PedigreeRecord* pedigree = family.pedigrees.GetAt(p);
    const int k = family.persons.GetCount();
    plan.position = p;
    plan.sex = MissingPersonSex(project, p, f);
    for (const RelationRecord& r : pedigree->relations) {
        if (!r.direct) continue;
        const bool parent_missing = r.parent == kMissing, child_missing = r.child == kMissing;
        const int other = parent_missing ? r.child : r.parent;
        if (parent_missing && child_missing) {
            why = "a direct match of the missing person with itself";
            return false;
        }
        if ((r.parent > k || r.child > k)) {
            why = "a direct match names an extra person, who has no DNA";
            return false;
        }
        if (r.parent == 0 || r.child == 0 || r.parent < kMissing || r.child < kMissing) {
            why = "a direct match names no person";
            return false;
        }
        if (!parent_missing && !child_missing) continue;  // two members: nothing about u
        if (plan.direct_member != 0 && plan.direct_member != other) {
            why = "more than one member is marked as a direct reference of the missing person";
            return false;
        }
        plan.direct_member = other;
    }
    return true;
}

bool NamesMissingPerson(const PedigreeRecord& pedigree) {
    for (const RelationRecord& r : pedigree.relations)
        if (r.parent == kMissing || r.child == kMissing) return true;
    return false;
}

struct Hypothesis {
    std::unique_ptr<PedigreeRecord> record;
    double lr = 0.0;        // inf or 0 beyond the double's range
    double ln_lr = 0.0;
    bool dropped = false;   // too many excluding systems in the quick search
};

struct FamilyResult {
    std::vector<std::unique_ptr<PedigreeRecord>> records;
    std::vector<std::string> problems;
    bool cancelled = false;
};

class FamilySearch {
public:
    FamilySearch(const ProjectData& project, const DviSearchSettings& settings, EnginePair& engines,
                 DviSearchControl* control)
        : project_(project), settings_(settings), engines_(engines), control_(control) {
        for (const AlleleSystem& system : *project.GetActiveSystems()) {
            dropout_systems_.push_back(system.dropout_probability != 0.0);
            any_dropout_ = any_dropout_ || system.dropout_probability != 0.0;
        }
    }

    FamilyResult Run(int f);

private:
    // The steps of Run: the templates to search, the family into the engines, every hypothesis,
    // then the posteriors and the limit.
    std::vector<TemplatePlan> PlanTemplates(const ReferenceFamily& family, int f, FamilyResult& result);
    bool EnterFamily(const ReferenceFamily& family, int f, FamilyResult& result);
    bool SearchTemplates(const ReferenceFamily& family, int f, const std::vector<TemplatePlan>& plans,
                         std::vector<Hypothesis>& hypotheses, FamilyResult& result);
    void WeighHypotheses(std::vector<Hypothesis>& hypotheses, double T, FamilyResult& result) const;
    // Computes one hypothesis into `out`; false (with `why`) when it gets no record.
    bool Compute(const ReferenceFamily& family, int f, const TemplatePlan& plan, int u, Hypothesis& out,
                 std::string& why, bool& reference_zero);
    // Its steps: u and the template pedigree into both engines; the reference and hypothesis
    // likelihoods per system (under dropout, or quick-searched first); the record from them.
    bool EnterHypothesis(const ReferenceFamily& family, const TemplatePlan& plan, const PersonRecord& person,
                         int u_position, std::string& why);
    enum class Values { Computed, Dropped, Failed };  // Dropped: too many excluding systems
    Values ComputeValues(int f, int u, const PersonRecord& person, int u_position, std::vector<double>& values,
                         std::string& why);
    bool MakeRecord(const ReferenceFamily& family, int f, const TemplatePlan& plan, int u,
                    const std::vector<double>& values, Hypothesis& out, std::string& why, bool& reference_zero);
    bool Cancelled() const { return control_ && control_->cancel.load(); }

    const ProjectData& project_;
    const DviSearchSettings& settings_;
    EnginePair& engines_;
    DviSearchControl* control_;
    std::vector<bool> dropout_systems_;  // per system of the active database: has a dropout probability
    bool any_dropout_ = false;
    std::vector<bool> member_typed_;     // per system: some member of the family being run is typed there
};

FamilyResult FamilySearch::Run(int f) {
    FamilyResult result;
    const ReferenceFamily& family = *project_.reference_families.GetAt(f);
    if (family.pedigrees.GetCount() < 2) return result;
    const std::vector<TemplatePlan> plans = PlanTemplates(family, f, result);
    if (plans.empty()) return result;
    if (!EnterFamily(family, f, result)) return result;
    std::vector<Hypothesis> hypotheses;
    if (!SearchTemplates(family, f, plans, hypotheses, result)) return result;
    WeighHypotheses(hypotheses, static_cast<double>(plans.size()), result);
    return result;
}

std::vector<TemplatePlan> FamilySearch::PlanTemplates(const ReferenceFamily& family, int f, FamilyResult& result) {
    const int pedigree_count = family.pedigrees.GetCount();
    std::vector<TemplatePlan> plans;
    for (int p = 2; p <= pedigree_count; ++p) {
        const PedigreeRecord* pedigree = family.pedigrees.GetAt(p);
        if (pedigree->confirmed_template || !NamesMissingPerson(*pedigree)) continue;
        TemplatePlan plan;
        std::string why;
        if (!PlanTemplate(project_, family, f, p, plan, why)) {
            result.problems.push_back(Where(family, pedigree, nullptr) + " is not searched: " + why + ".");
            continue;
        }
        plans.push_back(plan);
    }
    return plans;
}

// The members and the missing person, in both engines; false (with the problem) when the family
// cannot be searched.
bool FamilySearch::EnterFamily(const ReferenceFamily& family, int f, FamilyResult& result) {
    member_typed_.assign(static_cast<size_t>(engines_.search->system_count), false);
    for (int s = 0; s < engines_.search->system_count; ++s)
        for (const PersonRecord& member : family.persons)
            if (CountedTypingIsTyped(member, s + 1)) member_typed_[static_cast<size_t>(s)] = true;

    for (kinship_engine* e : engines_.both) EmptySearchEngine(e);
    for (const PersonRecord& member : family.persons) {
        for (kinship_engine* e : engines_.both) {
            int position = 0, code = 1;
            engine_add_person(e, member.sex ? 1 : 0, member.year_of_birth, 0, &position, &code);
            if (code != 0) {
                result.problems.push_back(Where(family, nullptr, nullptr) + " is not searched: member \"" +
                                          member.name + "\" cannot be entered.");
                return false;
            }
        }
    }
    int m = 0;
    for (const PersonRecord& member : family.persons) {
        if (const int failed = EnterCountedTypings(engines_.both, m++, member); failed != 0) {
            result.problems.push_back(Where(family, nullptr, nullptr) + " is not searched: the typing of member \"" +
                                      member.name + "\" at system " + std::to_string(failed) + " is refused.");
            return false;
        }
    }
    const int missing_sex = MissingPersonSex(project_, 1, f);
    for (kinship_engine* e : engines_.both) {
        int position = 0, code = 1;
        engine_add_person(e, missing_sex, -1, 0, &position, &code);
        // Without it every u would land in the missing person's place, in the reference too.
        if (code != 0) {
            result.problems.push_back(Where(family, nullptr, nullptr) +
                                      " is not searched: the missing person cannot be entered.");
            return false;
        }
    }
    return true;
}

// Every template with every unidentified person, the reference pedigree rebuilt whenever the
// direct member changes. False when the family ends early: cancelled, or no reference to weigh
// against (the records are cleared and the problem told).
bool FamilySearch::SearchTemplates(const ReferenceFamily& family, int f, const std::vector<TemplatePlan>& plans,
                                   std::vector<Hypothesis>& hypotheses, FamilyResult& result) {
    const int k = family.persons.GetCount();
    const int n = project_.unidentified_persons.GetCount();
    const PedigreeRecord& reference = *family.pedigrees.GetAt(1);
    int built_for_member = -2;  // which reference pedigree the engines hold
    for (const TemplatePlan& plan : plans) {
        const PedigreeRecord& pedigree = *family.pedigrees.GetAt(plan.position);
        if (built_for_member != plan.direct_member) {
            for (kinship_engine* e : engines_.both)
                while (e->pedigrees.pedigree_count > 0) pedigree_set_remove_pedigree(0, &e->pedigrees);
            std::string why;
            const int in_place = plan.direct_member > 0 ? plan.direct_member - 1 : k;
            if (!AddPedigree(engines_, reference, k, in_place, why)) {
                result.problems.push_back(Where(family, &reference, nullptr) + " cannot be built (" + why +
                                          "): the family is not searched.");
                result.records.clear();
                return false;
            }
            built_for_member = plan.direct_member;
        }
        for (int u = 1; u <= n; ++u) {
            if (Cancelled()) {
                result.cancelled = true;
                return false;
            }
            if (control_) control_->hypotheses_done.fetch_add(1);
            Hypothesis h;
            std::string why;
            bool reference_zero = false;
            const bool ok = Compute(family, f, plan, u, h, why, reference_zero);
            if (reference_zero) {
                result.problems.push_back(Where(family, &pedigree, nullptr) +
                                          ": the family's data have likelihood 0 under its reference pedigree; "
                                          "the family is not searched.");
                result.records.clear();
                return false;
            }
            if (!ok) {
                result.problems.push_back(Where(family, &pedigree, project_.unidentified_persons.GetAt(u)) +
                                          ": no result (" + why + ").");
                continue;
            }
            hypotheses.push_back(std::move(h));
        }
    }
    return true;
}

void FamilySearch::WeighHypotheses(std::vector<Hypothesis>& hypotheses, double T, FamilyResult& result) const {
    const int n = project_.unidentified_persons.GetCount();
    // Posteriors over every hypothesis of the family, then the limit.
    // From logs (log-sum-exp): one LR beyond the double's range must not turn every posterior of
    // the family into NaN or 0.
    const int N = settings_.case_size;
    const double ln_T = std::log(T);
    std::vector<double> ln_weights;
    for (const Hypothesis& h : hypotheses)
        if (!h.dropped) ln_weights.push_back(h.ln_lr - ln_T);
    const double ln_no_match = std::log(static_cast<double>(N + 1 - n));
    const double ln_total =
        LogSumExp(ln_weights.data(), static_cast<int>(ln_weights.size()), ln_no_match);
    for (Hypothesis& h : hypotheses) {
        if (h.dropped) continue;
        h.record->prior = 1.0 / (N + 1.0);
        h.record->posterior = std::exp(h.ln_lr - ln_T - ln_total);
        if (LrBelow(h.lr, h.record->ln_lr, settings_.limit)) continue;
        result.records.push_back(std::move(h.record));
    }
}

bool FamilySearch::Compute(const ReferenceFamily& family, int f, const TemplatePlan& plan, int u, Hypothesis& out,
                           std::string& why, bool& reference_zero) {
    const PersonRecord& person = *project_.unidentified_persons.GetAt(u);
    const int k = family.persons.GetCount();
    const int S = engines_.search->system_count;
    const int u_position = k + 1;

    // Whatever happens below, the engines lose u and pedigree 1 again.
    struct Cleanup {
        EnginePair& engines;
        int u_position;
        ~Cleanup() {
            for (kinship_engine* e : engines.both) {
                if (e->pedigrees.pedigree_count > 1) pedigree_set_remove_pedigree(1, &e->pedigrees);
                int code = 0;
                if (e->person_count > u_position) engine_remove_person(e, u_position, &code);
            }
        }
    } cleanup{engines_, u_position};

    if (!EnterHypothesis(family, plan, person, u_position, why)) return false;
    std::vector<double> values(static_cast<size_t>(2 * S), 0.0);
    switch (ComputeValues(f, u, person, u_position, values, why)) {
        case Values::Failed: return false;
        case Values::Dropped: out.dropped = true; return true;
        case Values::Computed: break;
    }
    return MakeRecord(family, f, plan, u, values, out, why, reference_zero);
}

bool FamilySearch::EnterHypothesis(const ReferenceFamily& family, const TemplatePlan& plan, const PersonRecord& person,
                                   int u_position, std::string& why) {
    const PedigreeRecord& pedigree = *family.pedigrees.GetAt(plan.position);
    const int k = family.persons.GetCount();
    for (kinship_engine* e : engines_.both) {
        int position = 0, code = 1;
        engine_add_person(e, plan.sex, person.year_of_birth, 0, &position, &code);
        if (code != 0) {
            why = "it cannot be entered into the engine";
            return false;
        }
    }

    if (!AddPedigree(engines_, pedigree, k, u_position, why)) return false;
    if (const int failed = EnterCountedTypings(engines_.both, u_position, person); failed != 0) {
        why = "its typing at system " + std::to_string(failed) + " is refused";
        return false;
    }
    return true;
}

FamilySearch::Values FamilySearch::ComputeValues(int f, int u, const PersonRecord& person, int u_position,
                                                 std::vector<double>& values, std::string& why) {
    const int S = engines_.search->system_count;
    std::vector<double> priors(2, 0.0);
    int mismatches = 0;
    if (person.consider_dropout && any_dropout_) {
        DropoutRequest request;
        request.reference_family = f;
        request.dropout_systems = dropout_systems_;
        request.dvi = true;
        request.dropout_persons = {u};
        request.engine = engines_.search.get();
        request.engine_person = u_position;
        std::string message;
        if (ComputePedigreeLikelihoods(project_, request, values, priors, &message) != kDropoutOk) {
            why = message.empty() ? "the computation under dropout failed" : message;
            return Values::Failed;
        }
    } else {
        kinship_engine* first = settings_.quick ? engines_.free.get() : engines_.search.get();
        int code = 1;
        engine_compute_checked(first, 1, -1, kPriorNeutral, kPriorNeutral, kPriorNeutral,
                               settings_.theta, -1, priors.data(), values.data(), &code);
        if (code != 0) {
            why = "the likelihood computation failed";
            return Values::Failed;
        }
        if (settings_.quick) {
            std::vector<int> zero;
            for (int s = 0; s < S; ++s)
                if (values[static_cast<size_t>(s)] == 0.0 || values[static_cast<size_t>(S + s)] == 0.0) zero.push_back(s);
            mismatches = static_cast<int>(zero.size());
            if (mismatches > settings_.allowed_mismatches) return Values::Dropped;
            std::vector<double> one(static_cast<size_t>(2 * S), 0.0);
            for (int s : zero) {
                engine_compute_checked(engines_.search.get(), 1, s, kPriorNeutral, kPriorNeutral,
                                       kPriorNeutral, settings_.theta, -1, priors.data(),
                                       one.data(), &code);
                if (code != 0) {
                    why = "the likelihood computation failed";
                    return Values::Failed;
                }
                values[static_cast<size_t>(s)] = one[static_cast<size_t>(s)];
                values[static_cast<size_t>(S + s)] = one[static_cast<size_t>(S + s)];
            }
        }
    }
    return Values::Computed;
}

bool FamilySearch::MakeRecord(const ReferenceFamily& family, int f, const TemplatePlan& plan, int u,
                              const std::vector<double>& values, Hypothesis& out, std::string& why,
                              bool& reference_zero) {
    const PersonRecord& person = *project_.unidentified_persons.GetAt(u);
    const PedigreeRecord& pedigree = *family.pedigrees.GetAt(plan.position);
    const int S = engines_.search->system_count;
    std::vector<double> factors;
    if (plan.direct_member > 0) {
        const PersonRecord* member = family.persons.GetAt(plan.direct_member);
        DirectReferenceFactor(project_, CountedTypings(*member).get(), CountedTypings(person).get(), factors);
    }

    auto record = std::make_unique<PedigreeRecord>(family.name, 1);
    record->match_name = person.name;
    record->hypothesis_name = pedigree.name;
    record->family_position = f;
    record->unidentified_position = u;
    record->template_position = plan.position;
    record->ResetSystemResults(S);
    record->reference_likelihoods.assign(static_cast<size_t>(S), 1.0);
    LrProduct lr;
    for (int s = 0; s < S; ++s) {
        const double l_ref = values[static_cast<size_t>(s)];
        const double l_hyp = values[static_cast<size_t>(S + s)];
        if (!std::isfinite(l_ref) || !std::isfinite(l_hyp)) {
            why = "the likelihood at system " + std::to_string(s + 1) + " is not a number";
            return false;
        }
        const bool counts = member_typed_[static_cast<size_t>(s)] && CountedTypingIsTyped(person, s + 1);
        const double f_s = s < static_cast<int>(factors.size()) ? factors[static_cast<size_t>(s)] : 1.0;
        record->reference_likelihoods[static_cast<size_t>(s)] = l_ref;
        if (counts) {
            if (l_ref == 0.0) {
                reference_zero = true;
                return false;
            }
            const double ratio = l_hyp / l_ref;
            record->system_likelihoods[static_cast<size_t>(s)] = l_hyp;
            record->system_lrs[static_cast<size_t>(s)] = ratio * f_s;
            lr.Multiply(ratio);
        } else {
            record->system_likelihoods[static_cast<size_t>(s)] = 1.0;
            record->system_lrs[static_cast<size_t>(s)] = f_s != 1.0 ? f_s : -1.0;
        }
    }
    LrProduct direct;  // the direct reference's factor, a product of its own as it may pass the range too
    for (double f_s : factors) direct.Multiply(f_s);
    lr.Multiply(direct);
    record->lr = lr.Value();
    record->ln_lr = lr.InRange() ? std::nan("") : lr.Log();
    record->ln_likelihood = 0.0;
    record->systems_used = CountOverlappingSystems(project_, f, u);
    out.record = std::move(record);
    out.lr = lr.Value();
    out.ln_lr = lr.Log();
    return true;
}

int WorkerCount(int threads, int families) {
    int count = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, std::min(count, families));
}

}  // namespace

std::string CheckDviSearch(const ProjectData& project, const DviSearchSettings& settings) {
    if (settings.generation < 0.0) return "The generation parameter must not be negative.";
    if (!(settings.limit >= 0.0)) return "The match limit must not be negative.";
    const int n = project.unidentified_persons.GetCount();
    if (settings.case_size < n)
        return "The number of victims (" + std::to_string(settings.case_size) +
               ") is below the number of unidentified persons (" + std::to_string(n) + ").";
    if (settings.allowed_mismatches < 0) return "The number of allowed mismatches must not be negative.";
    return {};
}

long long CountDviHypotheses(const ProjectData& project) {
    long long templates = 0;
    for (const ReferenceFamily& family : project.reference_families) {
        int p = 0;
        for (const PedigreeRecord& pedigree : family.pedigrees)
            if (++p > 1 && !pedigree.confirmed_template && NamesMissingPerson(pedigree)) ++templates;
    }
    return templates * project.unidentified_persons.GetCount();
}

DviSearchOutcome DviSearch(const ProjectData& project, const DviSearchSettings& settings, int threads,
                           DviSearchControl* control) {
    DviSearchOutcome outcome;
    const int families = project.reference_families.GetCount();
    if (families == 0 || project.unidentified_persons.IsEmpty() || project.GetActiveSystems() == nullptr ||
        project.GetActiveSystems()->IsEmpty())
        return outcome;
    const std::string refused = CheckDviSearch(project, settings);
    if (!refused.empty()) {
        outcome.problems.push_back(refused);
        return outcome;
    }

    std::vector<FamilyResult> results(static_cast<size_t>(families));
    std::atomic<int> next{1};
    std::atomic<bool> engine_failed{false};
    std::string engine_error;
    std::atomic<bool> failed{false};
    std::mutex failure_mutex;
    auto work = [&](bool first_worker) {
        try {
            EnginePair engines;
            std::string error;
            if (!BuildEngines(project, engines, error)) {
                engine_failed = true;
                if (first_worker) engine_error = error;
                return;
            }
            FamilySearch search(project, settings, engines, control);
            for (int f = next++; f <= families && !failed; f = next++) {
                results[static_cast<size_t>(f - 1)] = search.Run(f);
                if (results[static_cast<size_t>(f - 1)].cancelled) return;
            }
        } catch (const std::exception& e) {
            // No worker may end the program: the first failure becomes the message.
            std::lock_guard lock(failure_mutex);
            if (!failed) {
                const bool memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
                outcome.failure = memory ? "There is not enough memory for the DVI search. Nothing was changed."
                                         : std::string("The DVI search stopped: ") + e.what() +
                                               ". Nothing was changed.";
            }
            failed = true;
        }
    };
    const int workers = WorkerCount(threads, families);
    if (workers == 1) {
        work(true);
    } else {
        std::vector<std::jthread> pool;
        for (int w = 0; w < workers; ++w) pool.emplace_back(work, w == 0);
    }
    if (failed) {
        outcome.records.clear();
        return outcome;
    }
    if (engine_failed) {
        outcome.problems.push_back(engine_error.empty() ? "The allele systems cannot be entered into an engine."
                                                        : engine_error);
        return outcome;
    }
    for (FamilyResult& r : results) {
        if (r.cancelled || (control && control->cancel.load())) {
            outcome.cancelled = true;
            outcome.records.clear();
            return outcome;
        }
        for (auto& record : r.records) outcome.records.push_back(std::move(record));
        for (auto& problem : r.problems) outcome.problems.push_back(std::move(problem));
    }
    StampDviRecords(project, settings, outcome.records);
    return outcome;
}

int MissingPersonSex(const ProjectData& project, int pedigree_number, int family_number) {
    const ReferenceFamily* family = project.reference_families.GetAt(family_number);
    if (family == nullptr) return 0;
    const PedigreeRecord* pedigree = family->pedigrees.GetAt(pedigree_number);
    if (pedigree == nullptr) return 0;
    const int k = family->persons.GetCount();
    std::vector<int> children;
    for (const RelationRecord& r : pedigree->relations)
        if (r.parent == kMissing && !r.direct) children.push_back(r.child);
    for (const RelationRecord& r : pedigree->relations) {
        if (r.direct || r.parent == kMissing) continue;
        if (std::find(children.begin(), children.end(), r.child) == children.end()) continue;
        int co_parent_sex = -1;
        if (r.parent >= 1 && r.parent <= k)
            co_parent_sex = family->persons.GetAt(r.parent)->sex ? 1 : 0;
        else if (r.parent > k && r.parent <= k + pedigree->extra_females)
            co_parent_sex = 0;
        else if (r.parent > k + pedigree->extra_females && r.parent <= k + pedigree->extra_females + pedigree->extra_males)
            co_parent_sex = 1;
        if (co_parent_sex >= 0) return co_parent_sex == 1 ? 0 : 1;
    }
    return 0;
}

int CountOverlappingSystems(const ProjectData& project, int family_number, int unidentified) {
    const ReferenceFamily* family = project.reference_families.GetAt(family_number);
    const PersonRecord* person = project.unidentified_persons.GetAt(unidentified);
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (family == nullptr || person == nullptr || systems == nullptr) return 0;
    int count = 0;
    for (int s = 1; s <= systems->GetCount(); ++s) {
        if (!HasObservationAt(*person, s)) continue;
        for (const PersonRecord& member : family->persons)
            if (HasObservationAt(member, s)) {
                ++count;
                break;
            }
    }
    return count;
}

double DirectReferenceFactor(const ProjectData& project, const ItemList<DnaObservation>* a,
                             const ItemList<DnaObservation>* b, std::vector<double>& factors) {
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (systems == nullptr) return 1.0;
    double product = 1.0;
    const AlleleVector none;
    for (int s = 1; s <= systems->GetCount(); ++s) {
        const double direct = DirectMatchPairLikelihood(project, project, a, b, s, 0, none, none, 0, 0, 0);
        const double unrelated = IbdPairLikelihood(project, project, a, b, s, 0, none, none, 0, 0, 1.0, 0.0, 0.0);
        const double value = unrelated > 0.0 ? direct / unrelated : 1.0;
        if (static_cast<int>(factors.size()) < s)
            factors.push_back(value);
        else
            factors[static_cast<size_t>(s - 1)] *= value;
        product *= value;
    }
    return product;
}

std::string UninformativeSearchText(const ProjectData& project) {
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    const int S = systems ? systems->GetCount() : 0;
    auto typed_somewhere = [S](const PersonRecord& person) {
        for (int s = 1; s <= S; ++s)
            if (CountedTypingIsTyped(person, s)) return true;
        return false;
    };
    std::string persons, families;
    for (const PersonRecord& person : project.unidentified_persons)
        if (!typed_somewhere(person)) persons += "\n" + person.name;
    for (const ReferenceFamily& family : project.reference_families) {
        bool typed = false;
        for (const PersonRecord& member : family.persons) typed = typed || typed_somewhere(member);
        if (!typed) families += "\n" + family.name;
    }
    std::string text;
    if (!persons.empty())
        text += "These unidentified persons are typed at no allele system of the database; each of their "
                "hypotheses gets LR 1:" + persons;
    if (!families.empty())
        text += std::string(text.empty() ? "" : "\n\n") +
                "These families have no member typed at an allele system of the database; each of their "
                "hypotheses gets LR 1:" + families;
    return text;
}
