#include "case/pedigree_calculation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/engine/engine.h"
#include "core/project/case_inputs_hash.h"
#include "core/project/dropout_likelihood.h"
#include "core/project/engine_wrappers.h"
#include "core/project/message_name.h"
#include "core/project/pairwise_likelihood.h"
#include "core/project/project_data.h"

namespace {

int ActiveSystemCount(const ProjectData& project) {
  const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
  return systems ? systems->GetCount() : 0;
}

// The pedigrees whose likelihoods came back as not a number: their pass failed.
std::string FailedPedigrees(const ProjectData& project, const PedigreeComputation& c) {
  std::string names;
  const std::vector<std::string> shown = ShownNames(project.pedigrees);
  for (int p = 0; p < c.pedigree_count; ++p) {
    bool failed = false;
    for (int s = 0; s < c.system_count; ++s)
      failed = failed || std::isnan(c.likelihoods[static_cast<size_t>(p) * c.system_count + s]);
    if (!failed) continue;
    names += "\n" + (p < static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(p)]
                                                       : "Pedigree " + std::to_string(p + 1));
  }
  return names;
}

bool AnyPositivePrior(const std::vector<double>& priors) {
  for (double prior : priors)
    if (prior > 0.0) return true;
  return false;
}

PedigreeComputation Prepare(const ProjectData& project) {
  PedigreeComputation c;
  const kinship_engine* engine = project.GetEngine(0);
  c.system_count = engine->system_count;
  c.pedigree_count = engine->pedigrees.pedigree_count;
  // Start at 0.0 so that nothing delivered can pass for a result (the failure says so anyway).
  c.priors.assign(c.pedigree_count, 0.0);
  c.likelihoods.assign(static_cast<size_t>(c.pedigree_count) * c.system_count, 0.0);
  if (c.system_count != ActiveSystemCount(project))
    c.failure = "The case engine does not hold the allele systems of the active database.";
  else if (c.pedigree_count != project.pedigrees.GetCount())
    c.failure = "The case engine does not hold the pedigrees of the list.";
  return c;
}

// The likelihood of the identity hypothesis over the unrelated one for persons a and b (0-based)
// at system s (0-based).
double IdentityFactor(const ProjectData& project, int a, int b, int s) {
  const PersonRecord* first = project.persons.GetAt(a + 1);
  const PersonRecord* second = project.persons.GetAt(b + 1);
  if (first == nullptr || second == nullptr) return 1.0;
  const ItemList<DnaObservation>* dna1 = first->GetDnaList(0);
  const ItemList<DnaObservation>* dna2 = second->GetDnaList(0);
  const AlleleVector none;
  const double direct = DirectMatchPairLikelihood(project, project, dna1, dna2, s + 1, 0, none, none, 0, 0, 0);
  const double unrelated = IbdPairLikelihood(project, project, dna1, dna2, s + 1, 0, none, none, 0, 0, 1.0, 0.0, 0.0);
  return direct / unrelated;
}

// The reference: the first flagged record with a non-zero ln likelihood (flagged records passed on
// the way lose the flag), else the first from the second on with a non-zero ln likelihood (which
// gets the flag), else the default. 1-based.
int ChooseReference(ProjectData& project, int default_reference) {
  int position = 1;
  for (PedigreeRecord& record : project.pedigrees) {
    if (record.reference) {
      if (record.ln_likelihood != 0.0) return position;
      record.reference = false;
    }
    ++position;
  }
  if (project.pedigrees.GetCount() > 1) {
    position = 1;
    for (PedigreeRecord& record : project.pedigrees) {
      if (position >= 2 && record.ln_likelihood != 0.0) {
        record.reference = true;
        return position;
      }
      ++position;
    }
  }
  return default_reference;
}

// The default reference (1-based): the smallest ln sum among the pedigrees with a prior above zero,
// of two equal sums the later one. A pedigree with a zero likelihood is never taken: its sum leaves
// the zero out, and the LRs against it would be meaningless. When no pedigree with a prior above zero
// has a likelihood above zero, the prior is not asked; when none has, the first.
int DefaultReference(const ProjectData& project, const std::vector<double>& ln_sums, const std::vector<bool>& zero) {
  const int count = static_cast<int>(ln_sums.size());
  for (const bool need_prior : {true, false}) {
    int chosen = 0;
    double best = std::numeric_limits<double>::infinity();
    for (int p = count - 1; p >= 0; --p) {
      const PedigreeRecord* record = project.pedigrees.GetAt(p + 1);
      if (record == nullptr || zero[p] || (need_prior && record->prior == 0.0)) continue;
      if (chosen == 0 || ln_sums[p] < best) {
        best = ln_sums[p];
        chosen = p + 1;
      }
    }
    if (chosen != 0) return chosen;
  }
  return 1;
}

// Whether a stored per-system likelihood marks a zero likelihood (or one that could not be used).
bool IsZeroMark(double likelihood) { return likelihood == -1.0; }

// Every record holds results: none carries the LR -1.0 (never computed, or withdrawn by an edit).
bool ResultsStored(const ProjectData& project) {
  if (project.pedigrees.IsEmpty()) return false;
  for (const PedigreeRecord& record : project.pedigrees)
    if (record.lr == -1.0) return false;
  return true;
}

// The stored results are those of the case as it stands now.
void StampResults(ProjectData& project) { project.case_results_stamp = StampCaseResults(project); }

// The LR of `record` against `reference` over the counted systems, from logarithms so that many
// informative systems cannot overflow the product: 0 when the record has a zero likelihood at a
// counted system. `ln_lr` receives its natural log.
double LrOverSystems(const PedigreeRecord& record, const PedigreeRecord& reference, const std::vector<bool>& counted,
                     double& ln_lr) {
  auto at = [](const PedigreeRecord& r, size_t s) { return s < r.system_likelihoods.size() ? r.system_likelihoods[s] : -1.0; };
  double ln = 0.0;
  bool reference_zero = false;
  for (size_t s = 0; s < counted.size(); ++s) {
    if (!counted[s]) continue;
    const double a = at(record, s), b = at(reference, s);
    if (IsZeroMark(a)) {
      ln_lr = -std::numeric_limits<double>::infinity();
      return 0.0;
    }
    if (IsZeroMark(b)) reference_zero = true;
    else ln += std::log(a) - std::log(b);
  }
  // A likelihood above zero over the reference's zero: only when every pedigree has a zero
  // likelihood can the reference have one, so this is not reached by the reference rules.
  if (reference_zero) ln = std::numeric_limits<double>::infinity();
  ln_lr = ln;
  return std::exp(ln);
}

// posterior = prior x LR / sum of prior x LR, from the logarithms of the LRs: the kept ln LR
// wherever there is one (an LR below the range of a double reads 0 but keeps its log), else the
// log of the LR. Only when no pedigree has a prior and an LR above zero is the quotient taken as
// it comes (0 / 0).
void StorePosteriors(ProjectData& project) {
  auto weight_log = [](const PedigreeRecord& r) {
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    if (!(r.prior > 0.0)) return kNone;
    if (!std::isnan(r.ln_lr)) return std::log(r.prior) + r.ln_lr;
    return r.lr > 0.0 ? std::log(r.prior) + std::log(r.lr) : kNone;
  };
  double top = -std::numeric_limits<double>::infinity();
  for (const PedigreeRecord& record : project.pedigrees) top = std::max(top, weight_log(record));
  if (!std::isfinite(top)) {
    double sum = 0.0;
    for (const PedigreeRecord& record : project.pedigrees) sum += record.prior * record.lr;
    for (PedigreeRecord& record : project.pedigrees) record.posterior = record.prior * record.lr / sum;
    return;
  }
  double sum = 0.0;
  for (const PedigreeRecord& record : project.pedigrees) sum += std::exp(weight_log(record) - top);
  for (PedigreeRecord& record : project.pedigrees) record.posterior = std::exp(weight_log(record) - top) / sum;
}

}  // namespace

std::vector<bool> ObservedSystems(const ProjectData& project) {
  std::vector<bool> observed(ActiveSystemCount(project), false);
  for (const PersonRecord& person : project.persons) {
    const ItemList<DnaObservation>* dna = person.GetDnaList(0);
    if (dna == nullptr) continue;
    for (const DnaObservation& o : *dna)
      if (o.system >= 1 && o.system <= static_cast<int>(observed.size())) observed[o.system - 1] = true;
  }
  return observed;
}

std::vector<int> DropoutPersons(const ProjectData& project) {
  std::vector<int> positions;
  int position = 1;
  for (const PersonRecord& person : project.persons) {
    if (person.consider_dropout) positions.push_back(position);
    ++position;
  }
  return positions;
}

std::vector<bool> DropoutSystems(const ProjectData& project) {
  std::vector<bool> flags;
  if (const ItemList<AlleleSystem>* systems = project.GetActiveSystems())
    for (const AlleleSystem& system : *systems)
      flags.push_back(system.dropout_probability != 0.0 || project.logistic_dropout);
  return flags;
}

PedigreeComputation ComputeWithEngine(const ProjectData& project, int threads, const CalculationWatch& watch) {
  PedigreeComputation c = Prepare(project);
  if (!c.failure.empty() || c.pedigree_count == 0) return c;
  const CalculationParameters& p = *project.GetParameters();
  kinship_engine* engine = project.GetEngine(0);
  // The priors first (the engine checks every parameter there), then the likelihoods pair by pair
  // on copies of the engine.
  int code = 1;
  engine_compute_checked(engine, 0, -1, p.generation_parameter, p.inbreeding, p.promiscuity, p.theta,
                         p.max_generations, c.priors.data(), nullptr, &code);
  if (code == 0 && p.use_case_dna && c.system_count > 0) {
    const PairRunResult run = ComputePairLikelihoods(*engine, p.theta, threads, watch, c.likelihoods);
    if (run.outcome == PairRunOutcome::kCancelled) {
      c.cancelled = true;
      return c;
    }
    if (run.outcome == PairRunOutcome::kFailed) {
      c.failure = "The likelihood computation stopped. " + run.message;
      return c;
    }
    for (double value : c.likelihoods)
      if (std::isnan(value)) code = 2;
  }
  if (code == 1) {
    c.failure = "The calculation was refused: the generation parameter, the inbreeding or promiscuity "
                "parameter, theta or the maximum generations is out of range.";
  } else if (code != 0 && !AnyPositivePrior(c.priors)) {
    c.failure = "No pedigree has a prior above zero: check the prior parameters and the pedigrees.";
  } else if (code != 0) {
    const std::string names = FailedPedigrees(project, c);
    c.failure = names.empty() ? "The likelihood computation failed."
                              : "The likelihood could not be computed for:" + names;
  }
  return c;
}

PedigreeComputation ComputeUnderDropout(const ProjectData& project, const std::vector<int>& dropout_persons,
                                        const CalculationWatch& watch) {
  PedigreeComputation c = Prepare(project);
  if (!c.failure.empty() || c.pedigree_count == 0) return c;
  DropoutRequest request;
  request.dropout_systems = DropoutSystems(project);
  request.dropout_persons = dropout_persons;
  if (watch.poll)
    request.watch = [&watch](int, int system, long long done, long long total) {
      return watch.poll(-1, system, done, total);
    };
  std::string message;
  const int code = ComputePedigreeLikelihoods(project, request, c.likelihoods, c.priors, &message);
  if (code == kDropoutCancelled) {
    c.cancelled = true;
    return c;
  }
  if (code == kDropoutFileFailed) {
    // The sums are complete; only the sweep's table is missing. Say so, keep the results.
    c.warning = message.empty() ? "The LR table of the dropout sweep could not be written." : message;
    c.priors.resize(c.pedigree_count, 0.0);
    return c;
  }
  if (code != kDropoutOk) {
    c.failure = message.empty() ? "The likelihood computation under dropout failed." : message;
  } else if (!AnyPositivePrior(c.priors)) {
    c.failure = "No pedigree has a prior above zero: check the prior parameters and the pedigrees.";
  } else if (const std::string names = FailedPedigrees(project, c); !names.empty()) {
    c.failure = "The likelihood could not be computed for:" + names;
  }
  return c;
}

void StoreCalculationResults(ProjectData& project, const PedigreeComputation& c) {
  const int S = c.system_count;
  const int P = c.pedigree_count;
  const std::vector<bool> observed = ObservedSystems(project);
  ItemList<AlleleSystem>* systems = project.GetActiveSystems();
  std::vector<bool> included(S, false);
  for (int s = 0; s < S; ++s) {
    AlleleSystem* system = systems ? systems->GetAt(s + 1) : nullptr;
    if (system == nullptr) continue;
    system->RebuildFrequencyVector();
    included[s] = system->included;
  }
  auto used = [&](int s) { return included[s] && s < static_cast<int>(observed.size()) && observed[s]; };

  const bool compute_likelihoods = project.GetParameters()->use_case_dna;
  std::vector<double> ln_sums(P, 0.0);
  std::vector<bool> zero(P, false);
  for (int p = P - 1; p >= 0; --p) {
    PedigreeRecord* record = project.pedigrees.GetAt(p + 1);
    if (record == nullptr) continue;
    std::vector<const RelationRecord*> direct;
    for (const RelationRecord& r : record->relations)
      if (r.direct) direct.push_back(&r);
    if (S > 0) record->ResetSystemResults(S);
    double ln_sum = 0.0;
    bool zero_found = false;
    const bool direct_match = record->relationship == "Direct-match";
    for (int s = 0; s < S; ++s) {
      if (!used(s)) continue;
      // Without the DNA data no likelihood is computed, so no system counts as used.
      if (compute_likelihoods) record->MarkSystemUsed(s);
      double f = 1.0;
      for (const RelationRecord* r : direct) f *= IdentityFactor(project, r->parent, r->child, s);
      const double L = c.likelihoods[static_cast<size_t>(p) * S + s];
      // An identity whose two typings cannot come from one person makes the likelihood zero too.
      const bool usable = std::isfinite(f) && f > 0.0;
      if (usable && L != 0.0 && -std::log(L) > 0.0) {
        f = L * f;
        ln_sum += std::log(f);
        record->system_likelihoods[s] = f;
        if (direct_match && f < 1.0) ++record->direct_match_count;
      } else if (usable && L == 1.0) {
        record->system_likelihoods[s] = f;
        if (direct_match && f < 1.0) ++record->direct_match_count;
      } else {
        record->system_likelihoods[s] = -1.0;
        zero_found = true;
        if (direct_match) ++record->direct_match_count;
      }
    }
    if (zero_found) record->ln_likelihood = 0.0;
    else if (S > 0) record->ln_likelihood = ln_sum;
    record->prior = c.priors[p];
    ln_sums[p] = ln_sum;
    zero[p] = zero_found;
  }

  const int reference_position = ChooseReference(project, DefaultReference(project, ln_sums, zero));
  const PedigreeRecord* reference = project.pedigrees.GetAt(reference_position);
  std::vector<bool> counted(S, false);
  for (int s = 0; s < S; ++s) counted[s] = compute_likelihoods && used(s);
  for (PedigreeRecord& record : project.pedigrees) {
    for (int s = 0; s < S && s < static_cast<int>(record.system_lrs.size()); ++s) {
      if (!compute_likelihoods) {
        record.system_lrs[s] = 1.0;
      } else if (!included[s]) {
        // keeps the 1.0 of the reset
      } else if (s >= static_cast<int>(observed.size()) || !observed[s]) {
        record.system_lrs[s] = -1.0;
      } else {
        const double a = record.system_likelihoods[s];
        const double b = reference && s < static_cast<int>(reference->system_likelihoods.size())
                             ? reference->system_likelihoods[s] : -1.0;
        if (IsZeroMark(a)) record.system_lrs[s] = 0.0;
        else if (IsZeroMark(b)) record.system_lrs[s] = -1.0;
        else record.system_lrs[s] = a / b;
      }
    }
    if (reference != nullptr) {
      record.lr = LrOverSystems(record, *reference, counted, record.ln_lr);
    } else {
      record.lr = 1.0;
      record.ln_lr = 0.0;
    }
  }
  StorePosteriors(project);
  StampResults(project);
}

bool ResultsAvailable(const ProjectData& project) {
  return ResultsStored(project) && project.case_results_stamp == StampCaseResults(project);
}

void RecomputeResults(ProjectData& project) {
  // Only a new choice of included systems may lie between the results and the case: they are
  // reworked for it. Any other change needs a new calculation.
  if (!ResultsStored(project) || project.pedigrees.GetCount() <= 1) return;
  if (project.case_results_stamp.inputs != StampCaseResults(project).inputs) return;
  const PedigreeRecord* first = project.pedigrees.GetAt(1);
  // The systems the calculation used (the same for every record): only they hold likelihoods. An
  // included system it did not use holds the mark -1.0 without being a zero likelihood; when persons
  // are typed at it, its likelihoods are missing and only a new calculation can give them.
  std::vector<bool> counted;
  if (const ItemList<AlleleSystem>* systems = project.GetActiveSystems()) {
    const std::vector<bool> observed = ObservedSystems(project);
    const bool compute_likelihoods = project.GetParameters()->use_case_dna;
    size_t s = 0;
    for (const AlleleSystem& system : *systems) {
      const bool used = s < first->used_systems.size() && first->used_systems[s];
      if (system.included && !used && compute_likelihoods && s < observed.size() && observed[s]) {
        project.InvalidateResults();
        return;
      }
      counted.push_back(system.included && used);
      ++s;
    }
  }
  const int P = project.pedigrees.GetCount();
  std::vector<double> ln_sums(P, 0.0);
  std::vector<bool> zero(P, false);
  int p = 0;
  for (PedigreeRecord& record : project.pedigrees) {
    double ln = 0.0;
    for (size_t s = 0; s < counted.size(); ++s) {
      if (!counted[s]) continue;
      const double L = s < record.system_likelihoods.size() ? record.system_likelihoods[s] : -1.0;
      if (IsZeroMark(L)) zero[p] = true;
      else ln += std::log(L);
    }
    record.ln_likelihood = zero[p] ? 0.0 : ln;
    ln_sums[p] = ln;
    ++p;
  }
  // The reference as Calculate chooses it: the flagged one, else the first from the second on, else
  // the default, each with a likelihood above zero over the included systems.
  const PedigreeRecord* reference = project.pedigrees.GetAt(ChooseReference(project, DefaultReference(project, ln_sums, zero)));
  for (PedigreeRecord& record : project.pedigrees) {
    record.lr = LrOverSystems(record, *reference, counted, record.ln_lr);
    for (size_t s = 0; s < counted.size() && s < record.system_lrs.size(); ++s) {
      if (!counted[s]) continue;
      const double a = record.system_likelihoods[s];
      const double b = s < reference->system_likelihoods.size() ? reference->system_likelihoods[s] : -1.0;
      record.system_lrs[s] = IsZeroMark(a) ? 0.0 : IsZeroMark(b) ? -1.0 : a / b;
    }
  }
  StorePosteriors(project);
  StampResults(project);
}

bool ScaleToPedigree(ProjectData& project, int selected) {
  // Rescaled, results that are not current would pass for current ones.
  if (!ResultsAvailable(project)) return false;
  PedigreeRecord* chosen = project.pedigrees.GetAt(selected);
  if (chosen == nullptr || chosen->ln_likelihood == 0.0) return false;
  const std::vector<bool> observed = ObservedSystems(project);
  for (PedigreeRecord& record : project.pedigrees) record.reference = false;
  chosen->reference = true;
  for (PedigreeRecord& record : project.pedigrees) {
    if (record.ln_likelihood == -1.0 || record.ln_likelihood == 0.0) {
      record.lr = 0.0;
      record.ln_lr = -std::numeric_limits<double>::infinity();
    } else if (chosen->ln_likelihood == -1.0) {
      record.lr = -1.0;
      record.ln_lr = std::numeric_limits<double>::quiet_NaN();
    } else {
      // The log is kept: the quotient of two likelihoods may lie beyond the range of a double.
      record.ln_lr = record.ln_likelihood - chosen->ln_likelihood;
      record.lr = std::exp(record.ln_lr);
    }
  }
  if (project.databases.IsEmpty()) return true;
  const int S = static_cast<int>(observed.size());
  for (PedigreeRecord& record : project.pedigrees) {
    if (static_cast<int>(record.system_lrs.size()) < S) continue;
    for (int s = 0; s < S; ++s) {
      const double a = s < static_cast<int>(record.system_likelihoods.size()) ? record.system_likelihoods[s] : -1.0;
      const double b = s < static_cast<int>(chosen->system_likelihoods.size()) ? chosen->system_likelihoods[s] : -1.0;
      if (!observed[s]) record.system_lrs[s] = -1.0;
      else if (a == -1.0 || a == 0.0) record.system_lrs[s] = 0.0;
      else if (b == -1.0 || b == 0.0) record.system_lrs[s] = -1.0;
      else record.system_lrs[s] = a / b;
    }
  }
  return true;
}

void SortByPosterior(ProjectData& project) {
  if (!ResultsAvailable(project)) return;
  // The order is that of placing each record, in list order, before the first one placed that is not
  // higher. Taken from the last to the first (each release from the end costs nothing), the records
  // stand in reverse list order; without a posterior that is not a number, a stable sort from the
  // highest down then gives that order (of equal posteriors the later in the list first) in
  // O(n log n), where placing one by one would cost the square of tens of thousands of pedigrees.
  std::vector<std::unique_ptr<PedigreeRecord>> sorted;
  sorted.reserve(static_cast<std::size_t>(project.pedigrees.GetCount()));
  while (!project.pedigrees.IsEmpty()) sorted.push_back(project.pedigrees.Release(project.pedigrees.GetCount()));
  const auto higher = [](const std::unique_ptr<PedigreeRecord>& a, const std::unique_ptr<PedigreeRecord>& b) {
    return a->posterior > b->posterior;
  };
  if (std::none_of(sorted.begin(), sorted.end(), [](const auto& r) { return std::isnan(r->posterior); })) {
    std::stable_sort(sorted.begin(), sorted.end(), higher);
  } else {
    // A posterior that is not a number is neither higher nor lower than any: placed one by one.
    std::vector<std::unique_ptr<PedigreeRecord>> placed;
    for (auto record = sorted.rbegin(); record != sorted.rend(); ++record) {
      auto at = placed.begin();
      while (at != placed.end() && higher(*at, *record)) ++at;
      placed.insert(at, std::move(*record));
    }
    sorted = std::move(placed);
  }
  kinship_engine* engine = project.GetEngine(0);
  pedigree_set_keep_first(0, &engine->pedigrees);
  for (std::unique_ptr<PedigreeRecord>& record : sorted) {
    if (record->extra_females >= 0 && record->extra_males >= 0) {
      record->index = pedigree_set_add_pedigree(&engine->pedigrees, record->extra_females, record->extra_males);
      for (const RelationRecord& r : record->relations) {
        if (r.direct) continue;
        int code = 0;
        engine_add_pedigree_relation(engine, record->index, r.parent, r.child, &code);
      }
    }
    project.pedigrees.Append(std::move(record));
  }
  // The same results over the same case, in another order.
  StampResults(project);
}

std::string CalculationProgressText(const std::string& pedigree, const std::string& marker, long long done,
                                    long long total) {
  return "Pedigree: " + (pedigree.empty() ? std::string("all") : MessageName(pedigree)) + ", marker: " +
         MessageName(marker) + " (" + std::to_string(done) + " of " +
         std::to_string(total) + " likelihoods computed)";
}
