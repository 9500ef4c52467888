#include "dvi/dvi_search.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <new>
#include <stdexcept>

#include "core/engine/engine.h"
#include "core/project/dropout_likelihood.h"
#include "core/project/engine_wrappers.h"
#include "core/project/family_edit.h"
#include "core/project/fixed_person_entries.h"
#include "core/project/lr_value.h"
#include "core/project/message_name.h"
#include "core/project/person_typings.h"
#include "core/project/pairwise_likelihood.h"
#include "core/project/pedigree_refusal.h"
#include "core/project/system_registration.h"
#include "core/project/template_rule.h"
#include "core/runtime/worker_pool.h"
#include "dvi/dvi_record_stamp.h"

namespace {

constexpr int kMissing = -1;
// Only likelihoods are read: the pedigree prior parameters go to the engine as 1 (no generation
// limit), so a pedigree that the case's priors would weigh 0 (half siblings without promiscuity)
// still gets its likelihood.
constexpr double kPriorNeutral = 1.0;

std::string Where(const ReferenceFamily& family, const PedigreeRecord* pedigree, const PersonRecord* person) {
    std::string text = "Family " + QuotedMessageName(family.name);
    if (pedigree) text += ", pedigree " + QuotedMessageName(pedigree->name);
    if (person) text += ", unidentified person " + QuotedMessageName(person->name);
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
            error = "Allele system " + MessageName(system.name) + ": " + args.error;
            return false;
        }
        int position = 0;
        if (AddSystemToEngine(engines.search.get(), args, &position) != 0) {
            error = "Allele system " + MessageName(system.name) + " cannot be entered into the search engine.";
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
            error = "Allele system " + MessageName(system.name) + " cannot be entered into the mutation-free engine.";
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

// Where one pedigree of a template puts the template's persons in the engines: the members at
// 0 .. k - 1, whoever stands in the missing person's place at `in_place`, and the template's extra
// persons after the engines' named persons (extra females first). A pedigree that holds the missing
// person itself holds it as one more extra person of the template's sex (`missing_sex`, -1 when
// someone else stands in its place), after the template's own extra persons of that sex: the
// missing person then belongs to that pedigree alone, never to another pedigree of the engines.
struct TemplateLayout {
    int members = 0;
    int in_place = -1;
    int missing_sex = -1;
    const PersonRecord* unidentified = nullptr;  // who stands at `in_place` when it is no member (u)
};

// The engine position of the missing person held as an extra person, with `named` named persons.
int MissingExtraPosition(const PedigreeRecord& pedigree, int named, int sex) {
    return named + pedigree.extra_females + (sex == 1 ? pedigree.extra_males : 0);
}

// A family pedigree's person number as an engine position in a pedigree laid out as `layout`, with
// `named` named persons in the engine.
int EnginePosition(int r, const TemplateLayout& layout, int named, const PedigreeRecord& pedigree) {
    const int k = layout.members;
    if (r == kMissing) return layout.missing_sex >= 0 ? MissingExtraPosition(pedigree, named, layout.missing_sex)
                                                      : layout.in_place;
    if (r >= 1 && r <= k) return r - 1;
    // An extra male comes after the missing person where it is an extra female.
    if (r > k && r <= k + pedigree.extra_females) return named + (r - k - 1);
    if (r > k + pedigree.extra_females && r <= k + pedigree.extra_females + pedigree.extra_males)
        return named + (r - k - 1) + (layout.missing_sex == 0 ? 1 : 0);
    return -1;
}

// A person of a template's relation as a refusal names it: who stands there in the pedigree laid out
// as `layout` (the unidentified person or the direct reference in the missing person's place), and
// the year of birth the engines hold for that person.
RefusedPerson RefusedPersonAt(int r, const TemplateLayout& layout, const ItemList<PersonRecord>& persons) {
    auto member = [&](int position, const char* as) {
        const PersonRecord& m = *persons.GetAt(position);
        return RefusedPerson{as + MarkedMemberName(QuotedMessageName(m.name), m.name), m.year_of_birth};
    };
    if (r == kMissing && layout.missing_sex < 0) {
        if (layout.unidentified != nullptr)
            return {"the unidentified person " + QuotedMessageName(layout.unidentified->name),
                    layout.unidentified->year_of_birth};
        if (layout.in_place >= 0 && layout.in_place < layout.members)
            return member(layout.in_place + 1, "the direct reference ");
    }
    if (r >= 1 && r <= layout.members) return member(r, "the member ");
    return {};
}

// Adds a pedigree with the relations that are not direct to both engines; false on a refusal, which
// names the refused relation's persons as the template editor does and says why the engine refuses
// it, naming whose years or child mark are the reason.
bool AddPedigree(const EnginePair& engines, const PedigreeRecord& pedigree, const TemplateLayout& layout,
                 std::string& why, const ItemList<PersonRecord>& persons) {
    for (kinship_engine* e : engines.both) {
        const int named = e->person_count;
        const int n = pedigree_set_add_pedigree(&e->pedigrees,
                                                pedigree.extra_females + (layout.missing_sex == 0 ? 1 : 0),
                                                pedigree.extra_males + (layout.missing_sex == 1 ? 1 : 0));
        if (n < 0) {
            why = "a negative number of extra persons";
            return false;
        }
        for (const RelationRecord& r : pedigree.relations) {
            if (r.direct) continue;
            const int parent = EnginePosition(r.parent, layout, named, pedigree);
            const int child = EnginePosition(r.child, layout, named, pedigree);
            int code = 1;
            if (parent >= 0 && child >= 0) engine_add_pedigree_relation(e, n, parent, child, &code);
            if (code != 0) {
                auto member = [&layout](int position) { return position >= 1 && position <= layout.members; };
                const auto [parent_shown, child_shown] =
                    QuotedMarkedNames(FamilyPositionName(persons, pedigree, r.parent, false), member(r.parent),
                                      FamilyPositionName(persons, pedigree, r.child, false), member(r.child));
                why = "the relation " + parent_shown + " -> " + child_shown + " is refused";
                // The engine refused and changed nothing: its pedigree still tells why.
                const PedigreeRefusal reason =
                    parent >= 0 && child >= 0 ? WhyPedigreeRefuses(e, n, parent, child) : PedigreeRefusal::kUnknown;
                const std::string text = PedigreeRefusalText(reason, RefusedPersonAt(r.parent, layout, persons),
                                                             RefusedPersonAt(r.child, layout, persons));
                if (!text.empty()) why += ": " + text;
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
    int sex = 0;                // of the missing person, and of whoever takes its place
    const PedigreeRecord* pedigree = nullptr;
    // The family's data have likelihood 0 under the template: it weighs nothing in the family's
    // posteriors, and its hypotheses are not tried (their LRs would be 0 / 0).
    bool impossible = false;
};

// Adds a template's reference to both engines: the template with the missing person untyped (an
// extra person of this pedigree alone, of the template's sex `sex`), or with its direct reference
// in its place and no missing person at all. The engines hold the `members` members first; whoever
// else they hold (u) is no person of this pedigree's template and stays unrelated. False on a
// refusal, with `why`.
bool AddTemplateReference(const EnginePair& engines, const PedigreeRecord& pedigree, int direct_member, int sex,
                          int members, const ItemList<PersonRecord>& persons, std::string& why) {
    TemplateLayout layout;
    layout.members = members;
    if (direct_member > 0)
        layout.in_place = direct_member - 1;
    else
        layout.missing_sex = sex;
    return AddPedigree(engines, pedigree, layout, why, persons);
}

// Adds a template's hypothesis to both engines: the template with the person at engine position
// `in_place` (u, entered right after the `members` members) where the missing person was.
bool AddTemplateHypothesis(const EnginePair& engines, const PedigreeRecord& pedigree, int members, int in_place,
                           const PersonRecord& u, const ItemList<PersonRecord>& persons, std::string& why) {
    TemplateLayout layout;
    layout.members = members;
    layout.in_place = in_place;
    layout.unidentified = &u;
    return AddPedigree(engines, pedigree, layout, why, persons);
}

// The plan of a template that the rule lets the search build.
TemplatePlan PlanTemplate(const ProjectData& project, const ReferenceFamily& family, int f, int p) {
    TemplatePlan plan;
    plan.position = p;
    plan.pedigree = family.pedigrees.GetAt(p);
    plan.sex = MissingPersonSex(project, p, f);
    plan.direct_member = TemplateDirectReference(plan.pedigree->relations);
    return plan;
}

bool NamesMissingPerson(const PedigreeRecord& pedigree) {
    for (const RelationRecord& r : pedigree.relations)
        if (r.parent == kMissing || r.child == kMissing) return true;
    return false;
}

// Why a template that relates no one to the missing person may look as if it did: it relates a
// member named like the missing person. ` (the member "Missing person" (member) that it relates is
// not the missing person)`, or nothing.
std::string MissingPersonLookalike(const PedigreeRecord& pedigree, const ItemList<PersonRecord>& members) {
    for (const RelationRecord& r : pedigree.relations)
        for (int position : {r.parent, r.child}) {
            const PersonRecord* member = position >= 1 ? members.GetAt(position) : nullptr;
            if (member == nullptr) continue;
            const std::string entry = FixedPersonEntry(member->name);
            if (entry != "Missing person" && entry != "Virtual person") continue;
            return " (the member " + MarkedMemberName(QuotedMessageName(member->name), member->name) +
                   " that it relates is not the missing person)";
        }
    return {};
}

// A counted typing with both alleles (1-based system and alleles), as the engines take it.
struct CountedTyping {
    int system = 0;
    int allele1 = 0;
    int allele2 = 0;
};

// Per-system facts of one person, read once before the search: which systems hold a typing with
// both alleles (the typing that counts) and which hold any observation at all; and those typings
// in the order EnterCountedTypings enters them, so that a hypothesis enters them without reading
// the person's observations again.
struct PersonSystems {
    std::vector<char> typed;     // per system (0-based)
    std::vector<char> observed;  // per system (0-based)
    std::vector<CountedTyping> typings;
};

PersonSystems ReadPersonSystems(const PersonRecord& person, int S) {
    PersonSystems facts{std::vector<char>(static_cast<size_t>(S), 0), std::vector<char>(static_cast<size_t>(S), 0), {}};
    ForEachCountedTyping(person, [&](int system, std::span<const int> alleles) {
        if (alleles.size() < 2 || alleles[0] == 0 || alleles[1] == 0) return;
        facts.typings.push_back({system, alleles[0], alleles[1]});
        if (system >= 1 && system <= S) facts.typed[static_cast<size_t>(system - 1)] = 1;
    });
    for (const DnaObservation& obs : person.dna)
        if (obs.system >= 1 && obs.system <= S) facts.observed[static_cast<size_t>(obs.system - 1)] = 1;
    return facts;
}

// A template's denominator: the family's likelihoods under the template itself with the missing
// person untyped (a direct reference of it standing in its place), per system, mutation-free and
// with mutation, u left out. Computed for every template before the hypotheses: the search
// weighs each template in the family's posteriors by it, and without theta it is also the
// reference likelihood apart from u (see SearchWorker).
struct ReferenceValues {
    bool computed = false;
    std::string problem;  // why it could not be computed: the family is not searched
    std::vector<double> free, search;
    double ln_search = 0.0;  // sum of the logs of `search`, -inf when a system has likelihood 0
};

// One family as the search sees it, prepared on the calling thread before the workers start.
struct FamilyPlan {
    const ReferenceFamily* family = nullptr;
    int number = 0;  // 1-based position in the reference-family list
    int members = 0;
    std::vector<TemplatePlan> plans;
    std::vector<const PedigreeRecord*> templates;  // per plan
    std::vector<std::string> problems;             // templates that are not searched
    int unbuildable = 0;                           // templates the rule refuses (counted in the progress total)
    std::vector<char> member_typed;                // per system: some member has a counted typing
    std::vector<char> member_observed;             // per system: some member has an observation
    std::vector<ReferenceValues> references;       // per plan
};

// One hypothesis' outcome, kept until its family is finished. A record is kept only when its LR
// reaches the limit; the others leave their log LR for the family's posteriors.
struct Hypothesis {
    enum class Kind : unsigned char { kComputed, kDropped, kNoResult, kFamilyStops };
    Kind kind = Kind::kComputed;
    double ln_lr = 0.0;
    std::unique_ptr<PedigreeRecord> record;
    std::string problem;  // kNoResult, kFamilyStops
};

// A worker's engines, holding the members of the family it worked on last.
//
// Without theta the unrelated u of a template's reference is independent of the family, so the
// reference likelihood is the family's (ReferenceValues, once per template) times u's as a lone
// founder (FounderLikelihoods, once per person): each hypothesis then computes its own pedigree
// only. With theta every founder allele counts against the others, and the reference is computed
// with u for every hypothesis; so it is while a forced minimum frequency raises some allele
// (ReferenceApartIsExact).
struct SearchWorker {
    EnginePair engines;
    const FamilyPlan* family = nullptr;  // whose members the engines hold
    std::string family_problem;          // why that family cannot be searched, "" when it can
    int built_for_plan = -1;             // the template whose reference the engines hold or stand for
    bool reference_held = false;         // that reference is in the engines as pedigree 0
    const ReferenceValues* reference = nullptr;  // else its values
    // Scratch of a hypothesis, kept for the next: its values, the engines' priors, the systems
    // the quick search found excluding and their values recomputed with mutation.
    std::vector<double> values, priors, one;
    std::vector<int> zero;
};

// Per unidentified person and system, its likelihood as a lone founder; empty for a person whose
// typings the engine refuses (its hypotheses then take the joint computation, which says why).
using FounderLikelihoods = std::vector<std::vector<double>>;

class HypothesisSearch {
public:
    // `reference_apart`: a template's reference likelihood is its family's times u's as a lone
    // founder (ReferenceApartIsExact), and `founders` holds u's.
    HypothesisSearch(const ProjectData& project, const DviSearchSettings& settings,
                     const std::vector<const PersonRecord*>& persons, const std::vector<PersonSystems>& facts,
                     const FounderLikelihoods& founders, bool reference_apart)
        : project_(project), settings_(settings), persons_(persons), facts_(facts), founders_(founders),
          reference_apart_(reference_apart) {
        for (const AlleleSystem& system : *project.GetActiveSystems()) {
            dropout_systems_.push_back(system.dropout_probability != 0.0);
            any_dropout_ = any_dropout_ || system.dropout_probability != 0.0;
        }
    }

    // Template `plan` of the family against unidentified person u (1-based).
    Hypothesis Run(SearchWorker& worker, const FamilyPlan& family, size_t plan, int u) const;
    // Before the hypotheses: template `plan`'s reference values, or why they cannot be had (the
    // family cannot be entered, or the template cannot be built).
    void ComputeReference(SearchWorker& worker, const FamilyPlan& family, size_t plan, ReferenceValues& out) const;

private:
    // Makes the engines hold the family's members (and no pedigree); "" or why the family is not
    // searched.
    void HoldFamily(SearchWorker& worker, const FamilyPlan& family) const;
    // Enters the family's members; "" or why the family is not searched.
    std::string EnterFamily(EnginePair& engines, const FamilyPlan& family) const;
    // Makes the engines hold no pedigree (and so no template's reference).
    static void DropPedigrees(SearchWorker& worker);
    bool Compute(SearchWorker& worker, const FamilyPlan& family, const TemplatePlan& plan, int u, Hypothesis& out,
                 std::string& why, bool& reference_zero) const;
    // Its steps: u and the template pedigree (and the template's reference when it is computed with
    // u but not held) into both engines; the reference and hypothesis likelihoods per system
    // (apart, under dropout, or with u; quick-searched first); the record from them.
    bool EnterHypothesis(EnginePair& engines, const FamilyPlan& family, const TemplatePlan& plan,
                         const PersonRecord& person, const PersonSystems& facts, bool add_reference,
                         std::string& why) const;
    enum class Values { Computed, Dropped, Failed };  // Dropped: too many excluding systems
    Values ComputeValues(SearchWorker& worker, const FamilyPlan& family, int u, const std::vector<double>* founder,
                         bool apart, std::string& why) const;
    bool MakeRecord(const FamilyPlan& family, const TemplatePlan& plan, int u, const std::vector<double>& values,
                    Hypothesis& out, std::string& why, bool& reference_zero) const;

    const ProjectData& project_;
    const DviSearchSettings& settings_;
    const std::vector<const PersonRecord*>& persons_;  // the unidentified persons, 0-based
    const std::vector<PersonSystems>& facts_;          // per unidentified person
    const FounderLikelihoods& founders_;               // empty with theta; filled before the hypotheses
    bool reference_apart_ = false;
    std::vector<bool> dropout_systems_;  // per system of the active database: has a dropout probability
    bool any_dropout_ = false;
};

std::string HypothesisSearch::EnterFamily(EnginePair& engines, const FamilyPlan& plan) const {
    const ReferenceFamily& family = *plan.family;
    for (kinship_engine* e : engines.both) EmptySearchEngine(e);
    for (const PersonRecord& member : family.persons) {
        for (kinship_engine* e : engines.both) {
            int position = 0, code = 1;
            engine_add_person(e, member.sex ? 1 : 0, member.year_of_birth, member.is_child ? 1 : 0, &position, &code);
            if (code != 0)
                return Where(family, nullptr, nullptr) + " is not searched: member " + QuotedMessageName(member.name) +
                       " cannot be entered.";
        }
    }
    int m = 0;
    for (const PersonRecord& member : family.persons) {
        if (const int failed = EnterCountedTypings(engines.both, m++, member); failed != 0)
            return Where(family, nullptr, nullptr) + " is not searched: the typing of member " +
                   QuotedMessageName(member.name) + " at system " + std::to_string(failed) + " is refused.";
    }
    return {};
}

void HypothesisSearch::HoldFamily(SearchWorker& worker, const FamilyPlan& family) const {
    if (worker.family == &family) return;
    worker.family = &family;
    worker.built_for_plan = -1;
    worker.reference_held = false;
    worker.reference = nullptr;
    worker.family_problem = EnterFamily(worker.engines, family);
}

void HypothesisSearch::DropPedigrees(SearchWorker& worker) {
    for (kinship_engine* e : worker.engines.both)
        pedigree_set_keep_first(0, &e->pedigrees);
    worker.built_for_plan = -1;
    worker.reference_held = false;
    worker.reference = nullptr;
}

Hypothesis HypothesisSearch::Run(SearchWorker& worker, const FamilyPlan& family, size_t p, int u) const {
    Hypothesis h;
    const TemplatePlan& plan = family.plans[p];
    HoldFamily(worker, family);
    if (!worker.family_problem.empty()) {
        h.kind = Hypothesis::Kind::kFamilyStops;
        h.problem = worker.family_problem;
        return h;
    }
    const ReferenceValues& values = family.references[p];
    if (worker.built_for_plan != static_cast<int>(p)) {
        DropPedigrees(worker);
        if (reference_apart_ && values.computed) {
            worker.built_for_plan = static_cast<int>(p);
            worker.reference = &values;
        } else {
            std::string why;
            if (!AddTemplateReference(worker.engines, *plan.pedigree, plan.direct_member, plan.sex, family.members,
                                      family.family->persons, why)) {
                h.kind = Hypothesis::Kind::kFamilyStops;
                h.problem = Where(*family.family, plan.pedigree, nullptr) + " cannot be built (" + why +
                            "): the family is not searched.";
                return h;
            }
            worker.built_for_plan = static_cast<int>(p);
            worker.reference_held = true;
        }
    }
    std::string why;
    bool reference_zero = false;
    const bool ok = Compute(worker, family, plan, u, h, why, reference_zero);
    if (reference_zero) {
        h.kind = Hypothesis::Kind::kFamilyStops;
        h.record.reset();
        h.problem = Where(*family.family, family.templates[p], nullptr) +
                    ": the family's data have likelihood 0 under this template; the family is not searched.";
    } else if (!ok) {
        h.kind = Hypothesis::Kind::kNoResult;
        h.record.reset();
        h.problem = Where(*family.family, family.templates[p], persons_[static_cast<size_t>(u - 1)]) +
                    ": no result (" + why + ").";
    }
    return h;
}

void HypothesisSearch::ComputeReference(SearchWorker& worker, const FamilyPlan& family, size_t p,
                                        ReferenceValues& out) const {
    const TemplatePlan& plan = family.plans[p];
    HoldFamily(worker, family);
    if (!worker.family_problem.empty()) {
        out.problem = worker.family_problem;
        return;
    }
    DropPedigrees(worker);
    std::string why;
    const bool built = AddTemplateReference(worker.engines, *plan.pedigree, plan.direct_member, plan.sex,
                                            family.members, family.family->persons, why);
    const int S = worker.engines.search->system_count;
    std::vector<double> free(static_cast<size_t>(S)), search(static_cast<size_t>(S));
    std::vector<double> priors(1, 0.0);
    int code = 1;
    if (built)
        engine_compute_checked(worker.engines.free.get(), 1, -1, kPriorNeutral, kPriorNeutral, kPriorNeutral,
                               settings_.theta, -1, priors.data(), free.data(), &code);
    if (built && code == 0) {
        code = 1;
        engine_compute_checked(worker.engines.search.get(), 1, -1, kPriorNeutral, kPriorNeutral, kPriorNeutral,
                               settings_.theta, -1, priors.data(), search.data(), &code);
    }
    for (kinship_engine* e : worker.engines.both)
        pedigree_set_keep_first(0, &e->pedigrees);
    if (!built) {
        out.problem = Where(*family.family, plan.pedigree, nullptr) + " cannot be built (" + why +
                      "): the family is not searched.";
        return;
    }
    if (code != 0) {
        out.problem = Where(*family.family, plan.pedigree, nullptr) +
                      ": the family's likelihood under it cannot be computed: the family is not searched.";
        return;
    }
    out.ln_search = 0.0;
    for (double value : search) {
        if (!(value >= 0.0) || !std::isfinite(value)) {
            out.problem = Where(*family.family, plan.pedigree, nullptr) +
                          ": the family's likelihood under it is not a number: the family is not searched.";
            return;
        }
        out.ln_search += std::log(value);
    }
    out.free = std::move(free);
    out.search = std::move(search);
    out.computed = true;
}

bool HypothesisSearch::Compute(SearchWorker& worker, const FamilyPlan& family_plan, const TemplatePlan& plan, int u,
                               Hypothesis& out, std::string& why, bool& reference_zero) const {
    EnginePair& engines = worker.engines;
    const PersonRecord& person = *persons_[static_cast<size_t>(u - 1)];
    const int u_position = family_plan.members;

    const std::vector<double>* founder =
        founders_.empty() || founders_[static_cast<size_t>(u - 1)].empty() ? nullptr : &founders_[static_cast<size_t>(u - 1)];
    const bool dropout = person.consider_dropout && any_dropout_;
    // The reference apart from u when the family's and u's likelihoods are at hand; under dropout
    // u's genotype is summed over inside both pedigrees, so the reference is computed with it.
    const bool apart = !worker.reference_held && founder != nullptr && !dropout;
    const int held = worker.reference_held ? 1 : 0;

    // Whatever happens below, the engines lose u and the pedigrees of this hypothesis again.
    struct Cleanup {
        EnginePair& engines;
        int u_position;
        int held;
        ~Cleanup() {
            for (kinship_engine* e : engines.both) {
                pedigree_set_keep_first(held, &e->pedigrees);
                int code = 0;
                if (e->person_count > u_position) engine_remove_person(e, u_position, &code);
            }
        }
    } cleanup{engines, u_position, held};

    if (!EnterHypothesis(engines, family_plan, plan, person, facts_[static_cast<size_t>(u - 1)],
                         !apart && !worker.reference_held, why))
        return false;
    switch (ComputeValues(worker, family_plan, u, founder, apart, why)) {
        case Values::Failed: return false;
        case Values::Dropped: out.kind = Hypothesis::Kind::kDropped; return true;
        case Values::Computed: break;
    }
    return MakeRecord(family_plan, plan, u, worker.values, out, why, reference_zero);
}

bool HypothesisSearch::EnterHypothesis(EnginePair& engines, const FamilyPlan& family_plan, const TemplatePlan& plan,
                                       const PersonRecord& person, const PersonSystems& facts, bool add_reference,
                                       std::string& why) const {
    const int k = family_plan.members;
    const int u_position = k;
    if (add_reference) {
        // The template's reference for this hypothesis only, entered before u as when it is held.
        if (!AddTemplateReference(engines, *plan.pedigree, plan.direct_member, plan.sex, k,
                                  family_plan.family->persons, why))
            return false;
    }

    for (kinship_engine* e : engines.both) {
        int position = 0, code = 1;
        engine_add_person(e, plan.sex, person.year_of_birth, 0, &position, &code);
        if (code != 0) {
            why = "it cannot be entered into the engine";
            return false;
        }
    }

    if (!AddTemplateHypothesis(engines, *plan.pedigree, k, u_position, person, family_plan.family->persons, why))
        return false;
    // As EnterCountedTypings enters them: every typing into both engines, the first refused named.
    int failed = 0;
    for (const CountedTyping& t : facts.typings)
        for (kinship_engine* e : engines.both) {
            int code = 1;
            engine_set_genotype(e, u_position, t.system - 1, t.allele1 - 1, t.allele2 - 1, &code);
            if (code != 0 && failed == 0) failed = t.system;
        }
    if (failed != 0) {
        why = "its typing at system " + std::to_string(failed) + " is refused";
        return false;
    }

    return true;
}

HypothesisSearch::Values HypothesisSearch::ComputeValues(SearchWorker& worker, const FamilyPlan& family_plan, int u,
                                                         const std::vector<double>* founder, bool apart,
                                                         std::string& why) const {
    const EnginePair& engines = worker.engines;
    const PersonRecord& person = *persons_[static_cast<size_t>(u - 1)];
    const int f = family_plan.number;
    const int S = engines.search->system_count;
    const int u_position = family_plan.members;
    std::vector<double>& values = worker.values;
    values.assign(static_cast<size_t>(2 * S), 0.0);
    std::vector<double>& priors = worker.priors;
    priors.assign(2, 0.0);
    std::vector<int>& zero = worker.zero;
    std::vector<double>& one = worker.one;
    int mismatches = 0;
    if (apart) {
        // The engines hold the hypothesis only: its values go to the second half.
        kinship_engine* first = settings_.quick ? engines.free.get() : engines.search.get();
        const std::vector<double>& family_first = settings_.quick ? worker.reference->free : worker.reference->search;
        int code = 1;
        engine_compute_checked(first, 1, -1, kPriorNeutral, kPriorNeutral, kPriorNeutral, settings_.theta, -1,
                               priors.data(), values.data() + S, &code);
        if (code != 0) {
            why = "the likelihood computation failed";
            return Values::Failed;
        }
        for (int s = 0; s < S; ++s)
            values[static_cast<size_t>(s)] = family_first[static_cast<size_t>(s)] * (*founder)[static_cast<size_t>(s)];
        if (settings_.quick) {
            zero.clear();
            for (int s = 0; s < S; ++s)
                if (values[static_cast<size_t>(s)] == 0.0 || values[static_cast<size_t>(S + s)] == 0.0) zero.push_back(s);
            mismatches = static_cast<int>(zero.size());
            if (mismatches > settings_.allowed_mismatches) return Values::Dropped;
            one.assign(static_cast<size_t>(S), 0.0);
            for (int s : zero) {
                engine_compute_checked(engines.search.get(), 1, s, kPriorNeutral, kPriorNeutral, kPriorNeutral,
                                       settings_.theta, -1, priors.data(), one.data(), &code);
                if (code != 0) {
                    why = "the likelihood computation failed";
                    return Values::Failed;
                }
                values[static_cast<size_t>(s)] =
                    worker.reference->search[static_cast<size_t>(s)] * (*founder)[static_cast<size_t>(s)];
                values[static_cast<size_t>(S + s)] = one[static_cast<size_t>(s)];
            }
        }
    } else if (person.consider_dropout && any_dropout_) {
        DropoutRequest request;
        request.reference_family = f;
        request.dropout_systems = dropout_systems_;
        request.dvi = true;
        request.dropout_persons = {u};
        request.engine = engines.search.get();
        request.engine_person = u_position;
        std::string message;
        if (ComputePedigreeLikelihoods(project_, request, values, priors, &message) != kDropoutOk) {
            why = message.empty() ? "the computation under dropout failed" : message;
            return Values::Failed;
        }
    } else {
        kinship_engine* first = settings_.quick ? engines.free.get() : engines.search.get();
        int code = 1;
        engine_compute_checked(first, 1, -1, kPriorNeutral, kPriorNeutral, kPriorNeutral,
                               settings_.theta, -1, priors.data(), values.data(), &code);
        if (code != 0) {
            why = "the likelihood computation failed";
            return Values::Failed;
        }
        if (settings_.quick) {
            zero.clear();
            for (int s = 0; s < S; ++s)
                if (values[static_cast<size_t>(s)] == 0.0 || values[static_cast<size_t>(S + s)] == 0.0) zero.push_back(s);
            mismatches = static_cast<int>(zero.size());
            if (mismatches > settings_.allowed_mismatches) return Values::Dropped;
            one.assign(static_cast<size_t>(2 * S), 0.0);
            for (int s : zero) {
                engine_compute_checked(engines.search.get(), 1, s, kPriorNeutral, kPriorNeutral,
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

bool HypothesisSearch::MakeRecord(const FamilyPlan& family_plan, const TemplatePlan& plan, int u,
                                  const std::vector<double>& values, Hypothesis& out, std::string& why,
                                  bool& reference_zero) const {
    const ReferenceFamily& family = *family_plan.family;
    const int f = family_plan.number;
    const PersonRecord& person = *persons_[static_cast<size_t>(u - 1)];
    const PersonSystems& facts = facts_[static_cast<size_t>(u - 1)];
    const PedigreeRecord& pedigree = *plan.pedigree;
    const int S = static_cast<int>(values.size() / 2);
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
    int systems_used = 0;
    for (int s = 0; s < S; ++s) {
        const size_t i = static_cast<size_t>(s);
        const double l_ref = values[i];
        const double l_hyp = values[static_cast<size_t>(S + s)];
        if (!std::isfinite(l_ref) || !std::isfinite(l_hyp)) {
            why = "the likelihood at system " + std::to_string(s + 1) + " is not a number";
            return false;
        }
        if (facts.observed[i] && family_plan.member_observed[i]) ++systems_used;
        const bool counts = family_plan.member_typed[i] && facts.typed[i];
        const double f_s = s < static_cast<int>(factors.size()) ? factors[i] : 1.0;
        record->reference_likelihoods[i] = l_ref;
        if (counts) {
            if (l_ref == 0.0) {
                reference_zero = true;
                return false;
            }
            const double ratio = l_hyp / l_ref;
            record->MarkSystemUsed(s);
            record->system_likelihoods[i] = l_hyp;
            record->system_lrs[i] = ratio * f_s;
            lr.Multiply(ratio);
        } else {
            record->system_likelihoods[i] = 1.0;
            record->system_lrs[i] = f_s != 1.0 ? f_s : -1.0;
        }
    }
    LrProduct direct;  // the direct reference's factor, a product of its own as it may pass the range too
    for (double f_s : factors) direct.Multiply(f_s);
    lr.Multiply(direct);
    record->direct_factors = std::move(factors);
    record->lr = lr.Value();
    record->ln_lr = lr.InRange() ? std::nan("") : lr.Log();
    record->ln_likelihood = 0.0;
    record->systems_used = systems_used;
    out.ln_lr = lr.Log();
    // Below the limit only the log LR is needed, for the family's posteriors.
    if (LrMeetsLimit(record->lr, record->ln_lr, settings_.limit)) out.record = std::move(record);
    return true;
}

// The family's template plans and per-system facts; empty plans when nothing is tested.
FamilyPlan PlanFamily(const ProjectData& project, const ReferenceFamily& family, int f, int S) {
    FamilyPlan plan;
    plan.family = &family;
    plan.number = f;
    plan.members = family.persons.GetCount();
    int p = 0;
    for (const PedigreeRecord& pedigree : family.pedigrees) {
        // The reference pedigree only gathers the templates' links for the windows and the file:
        // each template is weighed against itself, so what two templates say together never
        // stops a search.
        if (++p == 1) continue;
        if (pedigree.confirmed_template) continue;
        // A template that places the missing person nowhere has no hypothesis to try.
        if (!NamesMissingPerson(pedigree)) {
            plan.problems.push_back(Where(family, &pedigree, nullptr) +
                                    (pedigree.relations.IsEmpty()
                                         ? " holds no relation"
                                         : " relates no one to the missing person" +
                                               MissingPersonLookalike(pedigree, family.persons)) +
                                    ", so it is passed by.");
            continue;
        }
        // A template that cannot be built weighs nothing, as one under which the family's data are
        // impossible: it is passed by, and the family's other templates are searched as if it were
        // not there (their posteriors do not depend on the number of templates).
        if (const std::string why = TemplateBuildProblem(family.persons, pedigree); !why.empty()) {
            plan.problems.push_back(TemplateCannotBeBuilt(family.name, pedigree.name, why) +
                                    ": it weighs nothing in the posteriors and is passed by.");
            ++plan.unbuildable;
            continue;
        }
        plan.plans.push_back(PlanTemplate(project, family, f, p));
        plan.references.emplace_back();
        plan.templates.push_back(&pedigree);
    }
    if (plan.plans.empty()) return plan;
    plan.member_typed.assign(static_cast<size_t>(S), 0);
    plan.member_observed.assign(static_cast<size_t>(S), 0);
    for (const PersonRecord& member : family.persons) {
        const PersonSystems facts = ReadPersonSystems(member, S);
        for (size_t s = 0; s < static_cast<size_t>(S); ++s) {
            plan.member_typed[s] = plan.member_typed[s] || facts.typed[s];
            plan.member_observed[s] = plan.member_observed[s] || facts.observed[s];
        }
    }
    return plan;
}

// Whether the reference pedigree's likelihood is the family's times u's own, exactly as the engine
// computes the two together: only without theta, and only while no minimum frequency raises an
// allele. An engine raises the alleles its own typings show, so the family alone, u alone and the
// two together would each work with other frequencies (and other totals for the untyped persons).
bool ReferenceApartIsExact(const ProjectData& project, const DviSearchSettings& settings) {
    if (settings.theta != 0.0) return false;
    if (!project.force_minor_allele_frequency) return true;
    for (const AlleleSystem& system : *project.GetActiveSystems()) {
        const double minimum = system.minor_allele_frequency;
        if (system.HasSilentAllele() && system.silent_frequency < minimum) return false;
        for (const AlleleRecord& allele : system.alleles)
            if (allele.frequency < minimum) return false;
    }
    return true;
}

// Every unidentified person's likelihood as a lone founder, per system; nothing when the reference
// is computed with u (see SearchWorker) or when no engine can be built (the workers then say why).
FounderLikelihoods ComputeFounderLikelihoods(const ProjectData& project, const DviSearchSettings& settings,
                                             const std::vector<const PersonRecord*>& persons) {
    FounderLikelihoods founders;
    if (!ReferenceApartIsExact(project, settings)) return founders;
    EnginePair engines;
    std::string error;
    if (!BuildEngines(project, engines, error)) return founders;
    kinship_engine* e = engines.search.get();
    const int S = e->system_count;
    founders.resize(persons.size());
    std::vector<double> priors(1, 0.0);
    for (size_t u = 0; u < persons.size(); ++u) {
        for (kinship_engine* each : engines.both) EmptySearchEngine(each);
        int position = 0, code = 1;
        engine_add_person(e, persons[u]->sex ? 1 : 0, persons[u]->year_of_birth, 0, &position, &code);
        if (code != 0) continue;
        if (pedigree_set_add_pedigree(&e->pedigrees, 0, 0) < 0) continue;
        // A lone founder's likelihood has no mutation in it: the engine with mutation is enough.
        kinship_engine* const only[1] = {e};
        if (EnterCountedTypings(only, 0, *persons[u]) != 0) continue;
        std::vector<double> values(static_cast<size_t>(S), 0.0);
        code = 1;
        engine_compute_checked(e, 1, -1, kPriorNeutral, kPriorNeutral, kPriorNeutral, settings.theta, -1,
                               priors.data(), values.data(), &code);
        if (code != 0) continue;
        founders[u] = std::move(values);
    }
    return founders;
}

// ln(1 - p) of the hypothesis at `own` in a family's weights, p its posterior. Below 1/2, 1 - p
// keeps its digits; above, it is the sum of the other weights and no match's over the total,
// which 1 - p would give only to the digits a posterior near 1 leaves.
double LnOtherPosterior(const std::vector<double>& ln_weights, size_t own, double ln_no_match, double ln_total,
                        double posterior) {
    if (posterior < 0.5) return std::log1p(-posterior);
    std::vector<double> others;
    others.reserve(ln_weights.size());
    for (size_t w = 0; w < ln_weights.size(); ++w)
        if (w != own) others.push_back(ln_weights[w]);
    return LogSumExp(others.data(), static_cast<int>(others.size()), ln_no_match) - ln_total;
}

// After the reference values: a template whose reference could not be had leaves its family out
// (said once per family), and one under which the family's data are impossible is marked so and
// said.
void SettleReferences(FamilyPlan& family) {
    for (const ReferenceValues& values : family.references) {
        if (values.problem.empty()) continue;
        family.problems.push_back(values.problem);
        family.plans.clear();
        family.templates.clear();
        family.references.clear();
        return;
    }
    for (size_t p = 0; p < family.plans.size(); ++p) {
        if (family.references[p].ln_search != -std::numeric_limits<double>::infinity()) continue;
        family.plans[p].impossible = true;
        family.problems.push_back(Where(*family.family, family.templates[p], nullptr) +
                                  ": the family's data have likelihood 0 under this template, so it weighs nothing "
                                  "in the posteriors and its hypotheses are not tried.");
    }
}

// Per plan, ln L_t minus the largest over the family's plans: an impossible template -inf, and 0
// everywhere where every template gives the family's data one likelihood.
std::vector<double> TemplateLnWeights(const FamilyPlan& family) {
    double top = -std::numeric_limits<double>::infinity();
    for (const ReferenceValues& values : family.references) top = std::max(top, values.ln_search);
    std::vector<double> weights;
    for (const ReferenceValues& values : family.references)
        weights.push_back(values.ln_search == top ? 0.0 : values.ln_search - top);
    return weights;
}

// ln of the templates' mean weight (the sum of exp(weight) over T); exactly 0 where every weight
// is 0, so that such a family's no-match weight stays N + 1 - n to the bit.
double LnMeanTemplateWeight(const FamilyPlan& family, const std::vector<double>& ln_template) {
    if (std::all_of(ln_template.begin(), ln_template.end(), [](double w) { return w == 0.0; })) return 0.0;
    return LogSumExp(ln_template.data(), static_cast<int>(ln_template.size()),
                     -std::numeric_limits<double>::infinity()) -
           std::log(static_cast<double>(family.plans.size()));
}

// Thrown by a worker whose engines cannot be built: the search then reports why, as a problem.
struct EngineBuildFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Most hypotheses held at once: families are run in groups of about this many hypotheses, each
// finished (posteriors, limit) before the next starts, so the kept results stay bounded.
constexpr size_t kHypothesesPerRun = size_t{1} << 18;
// Pool items per thread in a run, when there are hypotheses enough.
constexpr size_t kItemsPerThread = 16;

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

namespace {

constexpr char kDviNoMemory[] = "There is not enough memory for the DVI search. Nothing was changed.";

DviSearchOutcome Search(const ProjectData& project, const DviSearchSettings& settings, int threads,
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
    const int S = project.GetActiveSystems()->GetCount();

    // Everything the workers read about persons and families, by index.
    std::vector<const PersonRecord*> persons;
    std::vector<PersonSystems> facts;
    for (const PersonRecord& person : project.unidentified_persons) {
        persons.push_back(&person);
        facts.push_back(ReadPersonSystems(person, S));
    }
    const int n = static_cast<int>(persons.size());
    std::vector<FamilyPlan> plans;
    int f = 0;
    for (const ReferenceFamily& family : project.reference_families) plans.push_back(PlanFamily(project, family, ++f, S));

    WorkerPool pool(threads);
    std::mutex engine_error_mutex;
    std::string engine_error;
    PerWorker<SearchWorker> workers(pool, [&](int) {
        auto worker = std::make_unique<SearchWorker>();
        std::string error;
        if (!BuildEngines(project, worker->engines, error)) {
            if (error.empty()) error = "The allele systems cannot be entered into an engine.";
            {
                std::lock_guard lock(engine_error_mutex);
                if (engine_error.empty()) engine_error = error;
            }
            throw EngineBuildFailure(error);
        }
        return worker;
    });
    FounderLikelihoods founders;
    const HypothesisSearch search(project, settings, persons, facts, founders, ReferenceApartIsExact(project, settings));
    if (control && control->cancel.load()) pool.Cancel();

    // Hypotheses are template plan x unidentified person: blocks of n, one per (family, plan), in
    // the order of the list. An item of the pool is a run of consecutive persons of one block,
    // short enough that a large family keeps every worker busy and long enough that a worker
    // mostly stays with one family (entering a family costs about a hypothesis).
    struct Block {
        const FamilyPlan* family;
        size_t plan;
    };
    // The progress total (CountDviHypotheses) counts every template that names the missing person:
    // the hypotheses of those passed by count as done, so that the bar ends full.
    long long done_before = 0;
    for (const FamilyPlan& family : plans) done_before += static_cast<long long>(family.unbuildable) * n;
    PoolWatch watch;
    watch.poll = [&](long long done) {
        if (control == nullptr) return false;
        control->hypotheses_done = done_before + done;
        if (control->poll && control->poll(done_before + done)) control->cancel = true;
        return control->cancel.load();
    };
    std::atomic<bool> out_of_memory{false};
    // A run on the pool; false when the search ends there (cancelled or failed, `outcome` says).
    // `weight`: the hypotheses of an item, for the progress.
    const auto run = [&](size_t count, const std::function<void(SearchWorker&, size_t)>& work,
                         const WorkerPool::Weight& weight) {
        const PoolResult result = pool.Run(
            count,
            [&](int w, size_t item) {
                try {
                    work(workers[w], item);
                    return true;
                } catch (const std::bad_alloc&) {
                    out_of_memory = true;
                    throw;
                }
            },
            watch, weight);
        for (size_t item = 0; item < count; ++item) done_before += weight(item);
        if (result.outcome == PoolOutcome::kCancelled) {
            outcome.cancelled = true;
            outcome.records.clear();
            return false;
        }
        if (result.outcome == PoolOutcome::kFailed) {
            outcome.records.clear();
            std::lock_guard lock(engine_error_mutex);
            if (!engine_error.empty()) {
                outcome.problems.push_back(engine_error);
                return false;
            }
            // No worker may end the program: the first failure becomes the message.
            outcome.problems.clear();
            outcome.failure = out_of_memory ? kDviNoMemory
                                            : "The DVI search stopped: " + result.message + ". Nothing was changed.";
            return false;
        }
        return true;
    };

    // Every template's reference values on the pool (the templates' weights in the posteriors, and
    // without theta the reference likelihoods apart from u), after the unidentified persons as
    // lone founders (a few engine passes each, here).
    std::vector<std::pair<FamilyPlan*, size_t>> references;
    for (FamilyPlan& family : plans)
        for (size_t p = 0; p < family.plans.size(); ++p) references.push_back({&family, p});
    founders = ComputeFounderLikelihoods(project, settings, persons);
    const bool references_done = run(
        references.size(),
        [&](SearchWorker& worker, size_t item) {
            FamilyPlan& family = *references[item].first;
            const size_t p = references[item].second;
            search.ComputeReference(worker, family, p, family.references[p]);
        },
        [](size_t) { return 0LL; });
    if (!references_done) return outcome;
    for (FamilyPlan& family : plans) SettleReferences(family);

    size_t first_family = 0;
    while (first_family < plans.size()) {
        // The next group of whole families.
        std::vector<Block> blocks;
        size_t end = first_family;
        while (end < plans.size() && (blocks.empty() || (blocks.size() + plans[end].plans.size()) * n <= kHypothesesPerRun)) {
            for (size_t p = 0; p < plans[end].plans.size(); ++p) {
                if (!plans[end].plans[p].impossible)
                    blocks.push_back({&plans[end], p});
                else
                    done_before += n;
            }
            ++end;
        }
        std::vector<Hypothesis> hypotheses(blocks.size() * static_cast<size_t>(n));
        const size_t per_item = std::clamp<size_t>(
            hypotheses.size() / (static_cast<size_t>(pool.Threads()) * kItemsPerThread), 1, static_cast<size_t>(n));
        const size_t items_per_block = (static_cast<size_t>(n) + per_item - 1) / per_item;
        const auto persons_of = [&](size_t item) {
            const size_t first = (item % items_per_block) * per_item;
            return std::pair<size_t, size_t>{first, std::min(first + per_item, static_cast<size_t>(n))};
        };
        const bool done = run(
            blocks.size() * items_per_block,
            [&](SearchWorker& worker, size_t item) {
                const size_t b = item / items_per_block;
                const auto [first, last] = persons_of(item);
                for (size_t u = first; u < last && !pool.Stopping(); ++u)
                    hypotheses[b * static_cast<size_t>(n) + u] =
                        search.Run(worker, *blocks[b].family, blocks[b].plan, static_cast<int>(u) + 1);
            },
            [&](size_t item) {
                const auto [first, last] = persons_of(item);
                return static_cast<long long>(last - first);
            });
        if (!done) return outcome;

        // Each family of the group in turn: its problems, then its posteriors and listed records.
        size_t item = 0;
        for (size_t g = first_family; g < end; ++g) {
            const FamilyPlan& family = plans[g];
            for (const std::string& problem : family.problems) outcome.problems.push_back(problem);
            const std::vector<double> ln_template = TemplateLnWeights(family);
            std::vector<size_t> tried;  // the plans whose hypotheses ran, in block order
            for (size_t p = 0; p < family.plans.size(); ++p)
                if (!family.plans[p].impossible) tried.push_back(p);
            const size_t count = tried.size() * static_cast<size_t>(n);
            const size_t family_first = item;
            item += count;
            if (tried.empty()) continue;
            // Posteriors over every hypothesis of the family, then the limit. From logs
            // (log-sum-exp): one LR beyond the double's range must not turn every posterior of the
            // family into NaN or 0. A hypothesis weighs LR(u, t) L_t / T, no match (N + 1 - n)
            // times the templates' mean L_t; L_t is taken relative to the largest, so that where
            // every template explains the family's data alike the weights are LR / T and N + 1 - n.
            std::vector<double> ln_weights;
            bool stopped = false;
            const double ln_T = std::log(static_cast<double>(family.plans.size()));
            for (size_t i = family_first; i < family_first + count && !stopped; ++i) {
                Hypothesis& h = hypotheses[i];
                const size_t p = tried[(i - family_first) / static_cast<size_t>(n)];
                switch (h.kind) {
                case Hypothesis::Kind::kComputed: ln_weights.push_back(h.ln_lr - ln_T + ln_template[p]); break;
                case Hypothesis::Kind::kDropped: break;
                case Hypothesis::Kind::kNoResult: outcome.problems.push_back(std::move(h.problem)); break;
                case Hypothesis::Kind::kFamilyStops:
                    outcome.problems.push_back(std::move(h.problem));
                    stopped = true;
                    break;
                }
            }
            if (stopped) continue;  // the family lists nothing
            const double ln_no_match =
                std::log(static_cast<double>(settings.case_size + 1 - n)) + LnMeanTemplateWeight(family, ln_template);
            const double ln_total = LogSumExp(ln_weights.data(), static_cast<int>(ln_weights.size()), ln_no_match);
            size_t weight = 0;  // the hypothesis' place in ln_weights
            for (size_t i = family_first; i < family_first + count; ++i) {
                Hypothesis& h = hypotheses[i];
                if (h.kind != Hypothesis::Kind::kComputed) continue;
                const size_t own = weight++;
                if (!h.record) continue;
                h.record->prior = 1.0 / (settings.case_size + 1.0);
                h.record->posterior = std::exp(ln_weights[own] - ln_total);
                h.record->ln_other_posterior =
                    LnOtherPosterior(ln_weights, own, ln_no_match, ln_total, h.record->posterior);
                outcome.records.push_back(std::move(h.record));
            }
        }
        first_family = end;
    }
    // A last group of templates that were all passed by ran nothing that would have told it.
    if (control != nullptr) control->hypotheses_done = done_before;
    StampDviRecords(project, settings, outcome.records);
    return outcome;
}

}  // namespace

DviSearchOutcome DviSearch(const ProjectData& project, const DviSearchSettings& settings, int threads,
                           DviSearchControl* control) {
    // The plans, the hypotheses of a group of families and the records are taken between the
    // pool's runs: a lack of memory there is the search's message too, never the end of the
    // program. The pool has no run going once an exception leaves Search.
    try {
        return Search(project, settings, threads, control);
    } catch (const std::bad_alloc&) {
        DviSearchOutcome outcome;
        outcome.failure = kDviNoMemory;
        return outcome;
    }
}

int MissingPersonSex(const ProjectData& project, int pedigree_number, int family_number) {
    const ReferenceFamily* family = project.reference_families.GetAt(family_number);
    if (family == nullptr) return 0;
    const PedigreeRecord* pedigree = family->pedigrees.GetAt(pedigree_number);
    if (pedigree == nullptr) return 0;
    return TemplateMissingPersonSex(TemplateFactsOf(family->persons, *pedigree));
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

std::string MissingDviDataText(const ProjectData& project) {
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (systems == nullptr || systems->IsEmpty())
        return "The active frequency database holds no allele system, so there is nothing to compare. Nothing was "
               "searched.";
    if (project.unidentified_persons.IsEmpty())
        return "There is no unidentified person to search for. Nothing was searched. Add the unidentified persons on "
               "the page \"DVI module - Add unidentified person(s) (PM)\" (Tools > DVI module > Add Unidentified "
               "Persons).";
    if (project.reference_families.IsEmpty())
        return "There is no reference family to search in. Nothing was searched. Add the families on the page \"DVI "
               "module - Add reference families (AM)\" (Tools > DVI module > Add Reference Families).";
    return {};
}

std::string NothingToSearchText(const ProjectData& project) {
    std::string missing = MissingDviDataText(project);
    if (!missing.empty()) return missing;
    if (CountDviHypotheses(project) == 0)
        return "No reference family holds a template pedigree to test (a pedigree after the reference pedigree that "
               "places the missing person among the members), so there is no hypothesis. Nothing was searched.";
    return {};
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
    const std::vector<std::string> person_names = ShownNames(project.unidentified_persons);
    const std::vector<std::string> family_names = ShownNames(project.reference_families);
    std::size_t k = 0;
    for (const PersonRecord& person : project.unidentified_persons)
        if (const std::string& name = person_names[k++]; !typed_somewhere(person)) persons += "\n" + name;
    k = 0;
    for (const ReferenceFamily& family : project.reference_families) {
        bool typed = false;
        for (const PersonRecord& member : family.persons) typed = typed || typed_somewhere(member);
        if (const std::string& name = family_names[k++]; !typed) families += "\n" + name;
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
