#include "simulation/simulation_plan.h"

#include <algorithm>

#include "core/project/message_name.h"
#include "core/project/mutation_matrix.h"
#include "core/project/project_data.h"
#include "core/project/system_mutation_matrix.h"

namespace {

// A relation's parent added to the child's list; beyond two parents nothing more is read.
void AddParent(SimulatedPedigree& p, int parent, int child) {
  if (child < 0 || child >= p.persons || parent < 0 || parent >= p.persons) return;
  p.founder[static_cast<std::size_t>(child)] = 0;
  int& count = p.parent_count[static_cast<std::size_t>(child)];
  if (count < 2) p.parents[static_cast<std::size_t>(child)][static_cast<std::size_t>(count)] = parent;
  ++count;
}

// The first person of i's identity class (a class's root is always its first person).
int Root(const std::vector<int>& up, int i) {
  while (up[static_cast<std::size_t>(i)] != i) i = up[static_cast<std::size_t>(i)];
  return i;
}

std::string Refusal(const SimulatedPedigree& p, const char* why) {
  return "The pedigree " + QuotedMessageName(p.name) + " cannot be simulated: " + why;
}

// Makes each identity class of the pedigree one individual, drawn at its first person from the
// parents of all its persons (the same individual named twice as parent counts once). Returns ""
// or why the classes give no pedigree that can be drawn.
std::string MergeIdentityClasses(const PedigreeRecord& record, SimulatedPedigree& p) {
  const auto size = static_cast<std::size_t>(p.persons);
  p.same_as.assign(size, -1);
  std::vector<int> up(size);
  for (std::size_t i = 0; i < size; ++i) up[i] = static_cast<int>(i);
  for (const RelationRecord& r : record.relations) {
    if (r.direct == 0 || r.parent < 0 || r.parent >= p.persons || r.child < 0 || r.child >= p.persons) continue;
    if (r.parent < p.named && r.child < p.named) p.identity_links.push_back({r.parent, r.child});
    const int a = Root(up, r.parent), b = Root(up, r.child);
    if (a != b) up[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);  // the first person stays the root
  }
  std::vector<char> shared(size, 0);  // per class root: the class has more than one person
  for (int i = 0; i < p.persons; ++i) {
    const int first = Root(up, i);
    if (first != i) {
      p.same_as[static_cast<std::size_t>(i)] = first;
      shared[static_cast<std::size_t>(first)] = 1;
      p.has_identity = true;
    }
  }
  if (!p.has_identity) return "";

  // Each individual's parents, gathered over its persons in numbering order.
  std::vector<std::vector<int>> parents(size);
  for (int i = 0; i < p.persons; ++i) {
    const auto ii = static_cast<std::size_t>(i);
    std::vector<int>& merged = parents[static_cast<std::size_t>(Root(up, i))];
    for (int k = 0; k < std::min(p.parent_count[ii], 2); ++k) {
      const int parent = p.parents[ii][static_cast<std::size_t>(k)];
      bool known = false;
      for (int q : merged) known = known || Root(up, q) == Root(up, parent);
      if (!known) merged.push_back(parent);
    }
  }
  for (int i = 0; i < p.persons; ++i) {
    const auto ii = static_cast<std::size_t>(i);
    if (p.same_as[ii] >= 0) {
      p.founder[ii] = 0;  // drawn with its individual, never on its own
      continue;
    }
    const std::vector<int>& merged = parents[ii];
    if (!shared[ii]) continue;  // a person of its own keeps its parents as they are
    for (int q : merged)
      if (Root(up, q) == i) return Refusal(p, "its identity relations make a person its own parent.");
    if (merged.size() > 2 || (merged.size() == 2 && p.male[static_cast<std::size_t>(merged[0])] ==
                                                        p.male[static_cast<std::size_t>(merged[1])]))
      return Refusal(p, "its identity relations give a person two fathers or two mothers.");
    p.founder[ii] = merged.empty() ? 1 : 0;
    p.parent_count[ii] = static_cast<int>(merged.size());
    p.parents[ii] = {-1, -1};
    for (std::size_t k = 0; k < merged.size(); ++k) p.parents[ii][k] = merged[k];
  }

  // Every individual must become drawable: one that descends from itself never does.
  std::vector<char> drawn(size, 0);
  for (bool progress = true; progress;) {
    progress = false;
    for (int i = 0; i < p.persons; ++i) {
      const auto ii = static_cast<std::size_t>(i);
      if (drawn[ii] || p.same_as[ii] >= 0) continue;
      bool ready = true;
      for (int k = 0; k < std::min(p.parent_count[ii], 2); ++k)
        ready = ready && drawn[static_cast<std::size_t>(Root(up, p.parents[ii][static_cast<std::size_t>(k)]))];
      if (ready) drawn[ii] = 1, progress = true;
    }
  }
  for (int i = 0; i < p.persons; ++i)
    if (!drawn[static_cast<std::size_t>(Root(up, i))])
      return Refusal(p, "its identity relations make a person its own ancestor.");
  return "";
}

}  // namespace

std::string BuildSimulationPlan(const ProjectData& project, SimulationPlan& plan) {
  plan = SimulationPlan{};
  if (const CalculationParameters* parameters = project.GetParameters()) {
    plan.theta = parameters->theta;
    plan.typing_error = parameters->typing_error;
    plan.comparison_dropout = parameters->dropout;
  }
  for (const PersonRecord& person : project.persons) {
    const int position = plan.named;
    plan.person_names.push_back(person.name);
    plan.person_male.push_back(person.sex != 0 ? 1 : 0);
    plan.engine_persons.push_back(position);
    if (person.include_in_simulation) plan.typed.push_back(position);
    if (person.consider_dropout) plan.dropout_persons.push_back(position);
    // Only a typed person's typings enter the likelihood, so only a typed person's can be uncertain.
    if (person.consider_dropout && person.include_in_simulation) plan.likelihood_dropout.push_back(position);
    ++plan.named;
  }

  for (const PedigreeRecord& record : project.pedigrees) {
    SimulatedPedigree p;
    p.name = record.name;
    p.named = plan.named;
    p.extra_females = record.extra_female_persons.GetCount();
    p.persons = p.named + p.extra_females + record.extra_male_persons.GetCount();
    const auto size = static_cast<std::size_t>(p.persons);
    p.founder.assign(size, 1);
    p.parents.assign(size, {-1, -1});
    p.parent_count.assign(size, 0);
    p.male.assign(size, 0);
    for (int i = 0; i < p.persons; ++i)
      p.male[static_cast<std::size_t>(i)] =
          i < p.named ? plan.person_male[static_cast<std::size_t>(i)] : (i >= p.named + p.extra_females ? 1 : 0);
    // A named person's parents: the pedigree's own relations first, then the known relations;
    // an extra person's only from the pedigree's relations.
    // An identity relation names no parent: its two persons are one individual.
    for (const RelationRecord& r : record.relations)
      if (r.direct == 0) AddParent(p, r.parent, r.child);
    for (const RelationRecord& r : project.known_relations)
      if (r.child < p.named) AddParent(p, r.parent, r.child);
    const std::string refusal = MergeIdentityClasses(record, p);
    if (!refusal.empty()) return refusal;
    plan.pedigrees.push_back(std::move(p));
  }
  // A sample is typed the same way whichever pedigree is true.
  for (const PedigreeRecord& record : project.pedigrees)
    for (const RelationRecord& r : record.relations)
      if (r.direct != 0)
        for (int person : {r.parent, r.child})
          if (person >= 0 && person < plan.named) plan.identity_samples.push_back(person);
  std::sort(plan.identity_samples.begin(), plan.identity_samples.end());
  plan.identity_samples.erase(std::unique(plan.identity_samples.begin(), plan.identity_samples.end()),
                              plan.identity_samples.end());

  const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
  if (systems == nullptr) return "";
  int position = 0;
  for (const AlleleSystem& system : *systems) {
    ++position;
    SimulatedSystem s;
    s.name = system.name;
    s.allele_count = system.alleles.GetCount();
    s.silent = system.silent_frequency > 0.0;
    double sum = 0.0;
    for (const AlleleRecord& a : system.alleles) {
      s.allele_names.push_back(a.name);
      s.frequencies.push_back(a.frequency);
      sum += a.frequency;
      s.cumulative.push_back(sum);
    }
    if (s.silent) {
      s.frequencies.push_back(system.silent_frequency);
      s.cumulative.push_back(sum + system.silent_frequency);
    }
    s.dropout = system.dropout_probability;
    s.included = system.included;
    if (s.included) ++plan.included_systems;
    std::string error = BuildSystemMutationMatrix(position, s.male_rows, project, 0);
    if (error.empty()) error = BuildSystemMutationMatrix(position, s.female_rows, project, 1);
    if (!error.empty()) return "Allele system " + MessageName(system.name) + ": " + error;
    plan.systems.push_back(std::move(s));
  }
  return "";
}
