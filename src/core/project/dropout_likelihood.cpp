#include "core/project/dropout_likelihood.h"

#include <algorithm>
#include <cmath>

#include "core/engine/engine.h"
#include "core/files/file_writer.h"
#include "core/project/engine_wrappers.h"
#include "core/project/person_typings.h"
#include "core/project/project_data.h"

namespace {

std::string EngineFailure(const char* what, int s, int code) {
    return std::string("The likelihood computation under dropout failed: ") + what + " for allele system " +
           std::to_string(s + 1) + " (engine code " + std::to_string(code) + ").";
}

// One engine pass for system s, added into the table with weight F.
int ComputeAndAdd(DropoutContext& ctx, int s, double weight) {
    int code = 0;
    engine_compute_checked(ctx.engine, 1, s, ctx.generation, ctx.inbreeding, ctx.promiscuity, ctx.theta,
                           ctx.max_generations, ctx.priors->data(), ctx.work.data(), &code);
    ++ctx.evaluations;
    if (code != 0) {
        ctx.error = EngineFailure("a likelihood pass", s, code);
        return kDropoutEngineFailed;
    }
    const int S = ctx.system_count;
    for (int p = 0; p < ctx.pedigree_count; ++p) (*ctx.likelihoods)[p * S + s] += weight * ctx.work[p * S + s];
    return kDropoutOk;
}

// Replaces the engine genotype of person `person` in system s by (a1, a2) (1-based alleles).
int SetGenotype(DropoutContext& ctx, int person, int s, int a1, int a2) {
    int code = 0;
    engine_remove_genotype_checked(ctx.engine, person, s, &code);
    if (code == 0) engine_set_genotype(ctx.engine, person, s, a1 - 1, a2 - 1, &code);
    if (code != 0) ctx.error = EngineFailure("setting a genotype", s, code);
    return code == 0 ? kDropoutOk : kDropoutEngineFailed;
}

}  // namespace

double LogisticDropout(double beta0, double beta1, double height) {
    if (!(height > 0.0)) return 0.0;
    // 1 / (1 + exp(-x)) is e^x / (1 + e^x) without overflow for large x.
    return 1.0 / (1.0 + std::exp(-(beta0 + beta1 * std::log(height))));
}

bool DropoutSweepValues(double lower, double higher, double step, std::vector<double>& values) {
    values.clear();
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(lower) || !std::isfinite(higher)) return false;
    if (lower > higher) return true;  // an empty range
    if (lower < 0.0 || higher > 1.0) return false;
    // Whole steps counted once, so that accumulated rounding never loses or adds the last value.
    const double span = (higher - lower) / step;
    const long count = static_cast<long>(std::floor(span + 1e-9)) + 1;
    for (long k = 0; k < count; ++k) values.push_back(std::min(lower + static_cast<double>(k) * step, higher));
    if (std::fabs(values.back() - higher) <= 1e-9 * std::max(1.0, std::fabs(higher))) values.back() = higher;
    return true;
}

double DropoutSweepLr(const std::vector<double>& likelihoods, int system_count, const std::vector<bool>& included) {
    // The first pedigree excluded by any counted system gives 0, whatever the other systems say;
    // failing that, the second pedigree excluded gives an infinite LR. Deciding on the whole set of
    // systems keeps the answer independent of the systems' order (0 x infinity would be NaN).
    double lr = 1.0;
    bool first_excluded = false, second_excluded = false;
    for (int i = 0; i < system_count; ++i) {
        if (i < static_cast<int>(included.size()) && !included[i]) continue;  // excluded systems do not count
        const double l0 = likelihoods[i], l1 = likelihoods[system_count + i];
        if (l0 == 1.0 || l1 == 1.0 || l0 > 1.0 || l1 > 1.0) continue;
        if (l0 > 0.0 && l1 > 0.0)
            lr *= l0 / l1;
        else if (l0 > 0.0)
            second_excluded = true;
        else if (l0 == 0.0)
            first_excluded = true;  // also when the second is 0 as well
    }
    if (first_excluded) return 0.0;
    if (second_excluded) return HUGE_VAL;
    return lr;
}

const DnaObservation* DropoutObservation(const ItemList<DnaObservation>* dna, int s) {
    if (dna == nullptr) return nullptr;
    for (const DnaObservation& obs : *dna) {
        if (obs.system != s) continue;
        if (obs.allele1 < 1 || obs.allele2 < 1) return nullptr;
        return &obs;
    }
    return nullptr;
}

const ItemList<DnaObservation>* DropoutTypings(const DropoutContext& ctx, std::size_t k) {
    if (k < ctx.typings.size() && ctx.typings[k]) return ctx.typings[k].get();
    return ctx.persons->GetAt(ctx.dropout_persons[k])->GetDnaList(ctx.dna_list_flag);
}

double DropoutHeterozygoteWeight(double d) { return d == 1.0 ? 1.0 : (1.0 - d) * (1.0 - d); }

double DropoutHomozygoteWeight(double d, bool j_is_a) {
    if (j_is_a) return d == 1.0 ? 1.0 : 1.0 - d * d;
    return d == 1.0 ? 0.5 : d * (1.0 - d);
}

namespace {

// The dropout probability of an observation: the value being tried (d, unless -1), else for a
// homozygote the logistic model's when it is on, else the system's.
double ObservationDropout(const DropoutContext& ctx, const DnaObservation& obs, double d) {
    if (d != -1.0) return d;
    if (ctx.logistic && obs.allele1 == obs.allele2) return LogisticDropout(ctx.beta0, ctx.beta1, obs.peak_height1);
    return ctx.system_dropout;
}

std::string AlleleBeyondSystem(int s) {
    return "The observation of a dropout person names an allele beyond allele system " + std::to_string(s + 1) + ".";
}

}  // namespace

int EnumerateDropoutGenotypes(DropoutContext& ctx, int k, int s, double weight, double d) {
    const bool last = k + 1 == static_cast<int>(ctx.dropout_persons.size());
    const auto next = [&](double w) { return last ? ComputeAndAdd(ctx, s, w) : EnumerateDropoutGenotypes(ctx, k + 1, s, w, d); };

    const DnaObservation* obs = DropoutObservation(DropoutTypings(ctx, static_cast<std::size_t>(k)), s + 1);
    if (obs == nullptr) return next(weight);
    const bool homozygous = obs->allele1 == obs->allele2;
    const double dropout = ObservationDropout(ctx, *obs, d);

    if (!homozygous) return next(weight * DropoutHeterozygoteWeight(dropout));

    // a/a may truly be a/j for every allele j of the system.
    const int a = obs->allele1;
    if (a > ctx.allele_count) {
        ctx.error = AlleleBeyondSystem(s);
        return kDropoutBadArgument;
    }
    const int person_engine = ctx.engine_positions[k];
    for (int j = 1; j <= ctx.allele_count; ++j) {
        int rc = SetGenotype(ctx, person_engine, s, a, j);
        if (rc == kDropoutOk) rc = next(weight * DropoutHomozygoteWeight(dropout, j == a));
        // Put the observed genotype back whatever happened, so the engine never keeps a trial genotype.
        std::string error = ctx.error;
        const int restored = SetGenotype(ctx, person_engine, s, a, a);
        if (rc != kDropoutOk) {
            ctx.error = error;
            return rc;
        }
        if (restored != kDropoutOk) return restored;
    }
    return kDropoutOk;
}

int ComputeDropoutWeighted(DropoutContext& ctx, int s, double d) {
    double weight = 1.0;
    std::vector<std::pair<int, int>> entered;  // engine person and allele of each homozygote entered as weights
    std::vector<int> first, second;
    std::vector<double> weights;
    int rc = kDropoutOk;
    for (std::size_t k = 0; k < ctx.dropout_persons.size() && rc == kDropoutOk; ++k) {
        const DnaObservation* obs = DropoutObservation(DropoutTypings(ctx, k), s + 1);
        if (obs == nullptr) continue;
        const bool homozygous = obs->allele1 == obs->allele2;
        const double dropout = ObservationDropout(ctx, *obs, d);
        if (!homozygous) {
            weight *= DropoutHeterozygoteWeight(dropout);
            continue;
        }
        const int a = obs->allele1;
        if (a > ctx.allele_count) {
            ctx.error = AlleleBeyondSystem(s);
            rc = kDropoutBadArgument;
            break;
        }
        // a/a may truly be a/j for every allele j of the system.
        first.assign(static_cast<std::size_t>(ctx.allele_count), a - 1);
        second.resize(first.size());
        weights.resize(first.size());
        for (int j = 1; j <= ctx.allele_count; ++j) {
            second[j - 1] = j - 1;
            weights[j - 1] = DropoutHomozygoteWeight(dropout, j == a);
        }
        int code = 0;
        engine_set_genotype_weights(ctx.engine, ctx.engine_positions[k], s, ctx.allele_count, first.data(),
                                    second.data(), weights.data(), &code);
        if (code != 0) {
            ctx.error = EngineFailure("setting a genotype", s, code);
            rc = kDropoutEngineFailed;
            break;
        }
        entered.emplace_back(ctx.engine_positions[k], a);
    }
    if (rc == kDropoutOk) rc = ComputeAndAdd(ctx, s, weight);
    // Put the observed genotypes back whatever happened, so the engine never keeps the weights.
    const std::string error = ctx.error;
    for (const auto& [person, a] : entered) {
        const int restored = SetGenotype(ctx, person, s, a, a);
        if (rc == kDropoutOk) rc = restored;
    }
    if (rc != kDropoutOk && !error.empty()) ctx.error = error;
    return rc;
}

int ComputePedigreeLikelihoods(const ProjectData& project, const DropoutRequest& request, std::vector<double>& likelihoods,
                               std::vector<double>& priors, std::string* message) {
    const auto fail = [&](int code, const std::string& text) {
        if (message) *message = text;
        return code;
    };
    if (request.dropout_persons.empty()) return fail(kDropoutBadArgument, "No person is marked for dropout.");

    DropoutContext ctx;
    ctx.engine = request.dvi && request.engine ? request.engine : project.GetEngine(request.dvi ? 1 : 0);
    ctx.persons = request.dvi ? &project.unidentified_persons : &project.persons;
    const ItemList<PedigreeRecord>* pedigrees = &project.pedigrees;
    int family_size = 0;
    if (request.dvi) {
        const ReferenceFamily* family = project.reference_families.GetAt(request.reference_family);
        if (family == nullptr) return fail(kDropoutBadArgument, "No such reference family.");
        pedigrees = &family->pedigrees;
        family_size = family->persons.GetCount();
        if (request.dropout_persons.size() != 1)
            return fail(kDropoutBadArgument, "The DVI search takes exactly one unidentified person.");
    }
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    const CalculationParameters* params = project.GetParameters();
    if (ctx.engine == nullptr || systems == nullptr || params == nullptr)
        return fail(kDropoutBadArgument, "No active frequency database.");

    const int S = systems->GetCount();
    const int engine_pedigrees = ctx.engine->pedigrees.pedigree_count;
    int P = pedigrees->GetCount();
    if (request.dvi) P = std::min(P, 2);
    if (static_cast<int>(request.dropout_systems.size()) != S || ctx.engine->system_count != S)
        return fail(kDropoutBadArgument, "The allele systems of the project and of the engine do not match.");
    if (P > engine_pedigrees || P < 1)
        return fail(kDropoutBadArgument, "The pedigrees of the project and of the engine do not match.");

    for (int position : request.dropout_persons) {
        if (ctx.persons->GetAt(position) == nullptr)
            return fail(kDropoutBadArgument, "A dropout person is not in the person list.");
        const int engine_position =
            request.dvi ? (request.engine_person >= 0 ? request.engine_person : family_size) : position - 1;
        if (engine_position < 0 || engine_position >= ctx.engine->person_count)
            return fail(kDropoutBadArgument, "A dropout person is not in the engine.");
        ctx.engine_positions.push_back(engine_position);
    }
    ctx.dropout_persons = request.dropout_persons;
    ctx.dna_list_flag = request.dna_list_flag;
    // The recorded typings are read as every tool reads them, so a person holding two typings of a
    // system is enumerated from the one the engine holds (packed persons included).
    if (ctx.dna_list_flag != 1)
        for (int position : ctx.dropout_persons) ctx.typings.push_back(CountedTypings(*ctx.persons->GetAt(position)));
    ctx.system_count = S;
    ctx.pedigree_count = P;
    ctx.engine_pedigrees = engine_pedigrees;
    ctx.generation = params->generation_parameter;
    ctx.inbreeding = params->inbreeding;
    ctx.promiscuity = params->promiscuity;
    ctx.theta = params->theta;
    ctx.max_generations = params->max_generations;
    if (request.dvi) {
        // The DVI search reads only likelihoods; pedigree priors of 0 (half siblings without
        // promiscuity, more generations than allowed) must not fail its pass.
        ctx.generation = ctx.inbreeding = ctx.promiscuity = 1.0;
        ctx.max_generations = -1;
    }
    ctx.logistic = project.logistic_dropout;
    ctx.beta0 = project.beta0;
    ctx.beta1 = project.beta1;
    ctx.work.assign(static_cast<size_t>(engine_pedigrees) * S, 0.0);
    priors.assign(static_cast<size_t>(engine_pedigrees), 0.0);
    if (static_cast<int>(likelihoods.size()) < P * S) likelihoods.resize(static_cast<size_t>(P) * S, 0.0);
    ctx.likelihoods = &likelihoods;
    ctx.priors = &priors;

    std::vector<const AlleleSystem*> system_list;
    std::vector<bool> included;
    for (const AlleleSystem& system : *systems) {
        system_list.push_back(&system);
        included.push_back(system.included);
    }

    // The sweep: only in the standard case, with a step set.
    const bool sweep = !request.dvi && project.dropout_step != -1.0;
    std::vector<double> values;
    std::unique_ptr<FileWriter> table;  // the sweep's LR table, put in place once complete
    if (sweep) {
        if (!DropoutSweepValues(project.dropout_lower, project.dropout_higher, project.dropout_step, values))
            return fail(kDropoutBadArgument,
                        "The dropout range needs a step above 0 and limits between 0 and 1.");
        if (P < 2) return fail(kDropoutBadArgument, "The dropout range needs at least two pedigrees.");
        // A table that cannot be written does not stop the sums: they are the calculation's result,
        // and the caller keeps them with a warning.
        table = std::make_unique<FileWriter>(project.dropout_output_file);
        if (table->Open()) table->Stream() << "Probability\tLR\n";
    } else {
        values.push_back(-1.0);  // one pass without a dropout value
    }

    for (size_t v = 0; v < values.size(); ++v) {
        const double d = values[v];
        for (int s = 0; s < S; ++s) {
            if (request.watch &&
                request.watch(static_cast<int>(v), s, static_cast<long long>(v) * S + s,
                              static_cast<long long>(values.size()) * S))
                return fail(kDropoutCancelled, "");
            ctx.allele_count = system_list[s]->alleles.GetCount();
            ctx.system_dropout = system_list[s]->dropout_probability;
            int rc;
            if (!sweep && !request.dropout_systems[s])
                rc = ComputeAndAdd(ctx, s, 1.0);
            else if (engine_weights_equal_genotype_sum(ctx.engine, s) == 1)
                rc = ComputeDropoutWeighted(ctx, s, d);
            else
                rc = EnumerateDropoutGenotypes(ctx, 0, s, 1.0, d);
            if (rc != kDropoutOk) return fail(rc, ctx.error);
        }
        if (!sweep) break;
        table->Stream() << d << '\t' << DropoutSweepLr(likelihoods, S, included) << '\n';
        if (v + 1 < values.size()) std::fill(likelihoods.begin(), likelihoods.end(), 0.0);
    }
    if (sweep && !table->Commit())
        return fail(kDropoutFileFailed, "The LR table of the dropout sweep could not be written.\n" + table->Result().reason);
    return kDropoutOk;
}
