#include "simulation/simulation_plan.h"

#include "core/project/mutation_matrix.h"
#include "core/project/project_data.h"

const char* const kSimulationIdentityRefusal =
    "Simulation is not available for pedigrees with identity (direct match) relations";

namespace {

// A relation's parent added to the child's list; beyond two parents nothing more is read.
void AddParent(SimulatedPedigree& p, int parent, int child) {
  if (child < 0 || child >= p.persons || parent < 0 || parent >= p.persons) return;
  p.founder[static_cast<std::size_t>(child)] = 0;
  int& count = p.parent_count[static_cast<std::size_t>(child)];
  if (count < 2) p.parents[static_cast<std::size_t>(child)][static_cast<std::size_t>(count)] = parent;
  ++count;
}

}  // namespace

std::string BuildSimulationPlan(const ProjectData& project, SimulationPlan& plan) {
  plan = SimulationPlan{};
  plan.theta = project.GetParameters() ? project.GetParameters()->theta : 0.0;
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

  // An identity link makes one individual two persons of the engine; simulating them as parent
  // and child would not be the case Calculate computes.
  for (const PedigreeRecord& pedigree : project.pedigrees)
    for (const RelationRecord& r : pedigree.relations)
      if (r.direct != 0) return kSimulationIdentityRefusal;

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
    for (const RelationRecord& r : record.relations) AddParent(p, r.parent, r.child);
    for (const RelationRecord& r : project.known_relations)
      if (r.child < p.named) AddParent(p, r.parent, r.child);
    plan.pedigrees.push_back(std::move(p));
  }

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
    if (!error.empty()) return "Allele system " + system.name + ": " + error;
    plan.systems.push_back(std::move(s));
  }
  return "";
}
