#include "case/pedigree_generation.h"

#include <unistd.h>

#include <limits>
#include <memory>
#include <vector>

#include "core/engine/engine.h"
#include "core/engine/generation.h"

namespace {

// A set holding the engine's named persons, known relations and copies of its pedigrees, so that
// the generation skips what the engine already holds.
std::unique_ptr<pedigree_set> CopySet(const pedigree_set& from) {
  auto copy = std::make_unique<pedigree_set>();
  copy->named_count = from.named_count;
  copy->sex = from.sex;
  copy->known_parents = from.known_parents;
  for (const Pedigree* p = from.first; p != nullptr; p = p->next)
    pedigree_set_append(copy.get(), std::make_unique<Pedigree>(*p));
  return copy;
}

long SaturatingProduct(long a, long b) {
  if (a != 0 && b > std::numeric_limits<long>::max() / a) return std::numeric_limits<long>::max();
  return a * b;
}

// The remaining check (a cap reached) is only made every so many candidates: the callback costs.
constexpr long kReportEvery = 256;

}  // namespace

long GenerationCandidateBound(const kinship_engine* engine, int extra_females, int extra_males) {
  const int named = engine->person_count;
  const int n = named + extra_females + extra_males;
  const std::vector<int> limits = generation_limits(named, engine->person_birth_year.data(),
                                                    engine->person_is_child.data(), extra_females, extra_males);
  auto sex = [&](int i) { return i < named ? engine->person_sex[i] : (i < named + extra_females ? 0 : 1); };
  long bound = 1;
  for (int x = 0; x < n; ++x) {
    long mothers = 1, fathers = 1;  // "none" is always a choice
    for (int i = 0; i < n; ++i) {
      if (i == x || limits[i + static_cast<size_t>(x) * n] < 1) continue;
      if (sex(i) == 1) ++fathers;
      else ++mothers;
    }
    bound = SaturatingProduct(bound, SaturatingProduct(mothers, fathers));
  }
  return bound;
}

long GenerationPedigreeLimit(int persons) {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  // Without an answer assume 4 GB; more than 64 GB is never taken.
  double memory = pages > 0 && page_size > 0 ? static_cast<double>(pages) * page_size : 4e9;
  if (memory > 64e9) memory = 64e9;
  // A pedigree in the set (three vectors of persons), its key in the generation's seen set, and
  // its record in the project with a relation per link.
  const double per_pedigree = 1200.0 + 96.0 * (persons > 0 ? persons : 1);
  return static_cast<long>(memory / 2 / per_pedigree);
}

GenerationResult GeneratePedigreesInto(kinship_engine* engine, int extra_females, int extra_males,
                                       const std::function<bool(long, int)>& progress, long limit) {
  GenerationResult result;
  if (engine == nullptr || extra_females < 0 || extra_males < 0) {
    result.outcome = GenerationOutcome::kRefused;
    return result;
  }
  const int persons = engine->person_count + extra_females + extra_males;
  if (limit <= 0) limit = GenerationPedigreeLimit(persons);
  // The bound counts candidates before the checks of generations and cycles and before duplicates
  // are dropped, which removes most of them; so only a bound far beyond the limit refuses at once.
  constexpr long kCandidatesPerPedigree = 64;
  if (GenerationCandidateBound(engine, extra_females, extra_males) / kCandidatesPerPedigree > limit) {
    result.outcome = GenerationOutcome::kTooLarge;
    return result;
  }
  std::unique_ptr<pedigree_set> work = CopySet(engine->pedigrees);
  const int before = work->pedigree_count;
  bool too_large = false;
  auto watch = [&](long candidates, int found) {
    if (found > limit) {
      too_large = true;
      return false;
    }
    if (candidates != 1 && candidates % kReportEvery != 0) return true;
    return !progress || progress(candidates, found);
  };
  const int code = pedigree_set_generate(work.get(), engine->person_birth_year.data(),
                                         engine->person_is_child.data(), extra_females, extra_males,
                                         nullptr, watch);
  if (code == 1) {
    result.outcome = GenerationOutcome::kRefused;
    return result;
  }
  if (code != 0) {
    result.outcome = too_large ? GenerationOutcome::kTooLarge : GenerationOutcome::kCancelled;
    return result;
  }
  // Move the new pedigrees over; the copy is discarded, its moved-from slots empty.
  for (int n = before; n < work->pedigree_count; ++n) {
    if (pedigree_set_append(&engine->pedigrees, std::move(work->owned[n])) >= 0) ++result.added;
  }
  return result;
}
