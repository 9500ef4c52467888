#include "core/project/pedigree_generation.h"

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

// The bound counts candidates before the checks of generations and cycles and before duplicates
// are dropped, which remove most of them (of 221 million candidates of three persons without birth
// years and two extra persons of each sex, 323,807 pedigrees remain): only a bound far beyond what
// the memory holds refuses at once. The watch stops a run that grows beyond it all the same.
constexpr long kCandidatesPerPedigree = 1024;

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

PedigreeSize GeneratedPedigreeSize(const pedigree_set& set, const Pedigree& pedigree) {
  PedigreeSize size;
  size.named = pedigree.named;
  size.extra = pedigree.total - pedigree.named;
  for (int child = 0; child < pedigree.total; ++child)
    for (int parent : {pedigree.father[child], pedigree.mother[child]})
      if (parent >= 0 && !(child < set.named_count && parent < set.named_count &&
                           pedigree_set_is_known_relation(&set, parent, child)))
        ++size.relations;
  return size;
}

double GeneratedPedigreeBytes(const PedigreeSize& size) {
  return PedigreeProjectBytes(size) + PedigreeOpeningBytes(size);
}

GenerationResult GeneratePedigreesInto(kinship_engine* engine, int extra_females, int extra_males,
                                       const std::function<bool(long, int)>& progress, double budget) {
  GenerationResult result;
  if (engine == nullptr || extra_females < 0 || extra_males < 0) {
    result.outcome = GenerationOutcome::kRefused;
    return result;
  }
  // No pedigree costs less than one over the named persons alone.
  const double least = GeneratedPedigreeBytes({engine->person_count, 0, 0, 0});
  const double fitting = budget / least;
  if (fitting < 1 ||
      static_cast<double>(GenerationCandidateBound(engine, extra_females, extra_males)) / kCandidatesPerPedigree >
          fitting) {
    result.outcome = GenerationOutcome::kTooLarge;
    return result;
  }
  std::unique_ptr<pedigree_set> work = CopySet(engine->pedigrees);
  const int before = work->pedigree_count;
  // Each pedigree found is weighed as it is appended: the run stops once they would not fit.
  double spent = 0.0;
  int weighed = 0;
  auto fits = [&](int found) {
    for (; weighed < found; ++weighed)
      spent += GeneratedPedigreeBytes(GeneratedPedigreeSize(*work, *work->owned[before + weighed]));
    return spent <= budget;
  };
  bool too_large = false;
  // Called before each candidate is looked at: the last pedigree found is weighed after the run.
  auto watch = [&](long candidates, int found) {
    if (!fits(found)) {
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
  if (code != 0 || !fits(work->pedigree_count - before)) {
    result.outcome = code == 0 || too_large ? GenerationOutcome::kTooLarge : GenerationOutcome::kCancelled;
    return result;
  }
  // Move the new pedigrees over; the copy is discarded, its moved-from slots empty.
  for (int n = before; n < work->pedigree_count; ++n) {
    if (pedigree_set_append(&engine->pedigrees, std::move(work->owned[n])) >= 0) ++result.added;
  }
  return result;
}
