#pragma once
// A case told by names: its persons with their typings, the known relations and each pedigree's
// relations, every relation end named by a person's name or, for an extra person of a pedigree,
// "Extra Female k" / "Extra Male k". Read from a project's records, it shows what each pedigree
// means whatever the positions behind it; built into an empty project by the case edits (all
// persons first, then relations and pedigrees), it gives the likelihoods the case must have.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "case/case_test_support.h"
#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "core/project/project_data.h"

namespace case_by_name {

using Link = std::pair<std::string, std::string>;  // parent, child

struct Typing {
  int system = 0;  // 1-based positions in the active database
  int allele1 = 0;
  int allele2 = 0;
  bool operator==(const Typing&) const = default;
};

struct Person {
  std::string name;
  int sex = 0;  // 1 male
  std::vector<Typing> typings;
  bool operator==(const Person&) const = default;
};

struct Pedigree {
  std::string name;
  int females = 0;
  int males = 0;
  std::set<Link> relations;
  bool operator==(const Pedigree&) const = default;
};

struct Case {
  std::vector<Person> persons;
  std::set<Link> known;
  std::vector<Pedigree> pedigrees;
  bool operator==(const Case&) const = default;

  Person* Find(const std::string& name) {
    for (Person& p : persons)
      if (p.name == name) return &p;
    return nullptr;
  }
  // Removes a person with every relation that names it, as removing a case person does.
  void Remove(const std::string name) {  // a copy: `name` may be a name in the case
    std::erase_if(persons, [&](const Person& p) { return p.name == name; });
    auto names = [&](const Link& l) { return l.first == name || l.second == name; };
    std::erase_if(known, names);
    for (Pedigree& p : pedigrees) std::erase_if(p.relations, names);
  }
  void Rename(const std::string from, const std::string to) {  // copies: `from` may be a name in the case
    if (Person* p = Find(from)) p->name = to;
    auto rename = [&](std::set<Link>& links) {
      std::set<Link> renamed;
      for (Link l : links) {
        if (l.first == from) l.first = to;
        if (l.second == from) l.second = to;
        renamed.insert(l);
      }
      links = std::move(renamed);
    };
    rename(known);
    for (Pedigree& p : pedigrees) rename(p.relations);
  }
};

inline std::string EndName(const ProjectData& project, const PedigreeRecord* pedigree, int index) {
  const int named = project.persons.GetCount();
  if (index < named) return project.persons.GetAt(index + 1)->name;
  const int k = index - named + 1;
  const int females = pedigree ? pedigree->extra_females : 0;
  return k <= females ? "Extra Female " + std::to_string(k) : "Extra Male " + std::to_string(k - females);
}

// The case as the project's records tell it.
inline Case Describe(const ProjectData& project) {
  Case c;
  for (const PersonRecord& p : project.persons) {
    Person person{p.name, p.sex != 0 ? 1 : 0, {}};
    for (const DnaObservation& o : p.dna) person.typings.push_back({o.system, o.allele1, o.allele2});
    c.persons.push_back(std::move(person));
  }
  for (const RelationRecord& r : project.known_relations)
    c.known.insert({EndName(project, nullptr, r.parent), EndName(project, nullptr, r.child)});
  for (const PedigreeRecord& p : project.pedigrees) {
    Pedigree pedigree{p.name, p.extra_females, p.extra_males, {}};
    for (const RelationRecord& r : p.relations)
      pedigree.relations.insert({EndName(project, &p, r.parent), EndName(project, &p, r.child)});
    c.pedigrees.push_back(std::move(pedigree));
  }
  return c;
}

// The engine position of a named end in a pedigree with `females` extra females.
inline int Position(const Case& c, int females, const std::string& name) {
  for (std::size_t i = 0; i < c.persons.size(); ++i)
    if (c.persons[i].name == name) return static_cast<int>(i);
  const int named = static_cast<int>(c.persons.size());
  const std::string female = "Extra Female ";
  const std::string male = "Extra Male ";
  if (name.rfind(female, 0) == 0) return named + std::stoi(name.substr(female.size())) - 1;
  if (name.rfind(male, 0) == 0) return named + females + std::stoi(name.substr(male.size())) - 1;
  ADD_FAILURE() << "no person " << name;
  return -1;
}

// Enters the case into a project whose active database is entered and whose case is empty.
inline void Build(const Case& c, ProjectData& project) {
  for (const Person& p : c.persons) {
    ASSERT_EQ(AddCasePerson(project, p.name, p.sex, -1, false), 0) << p.name;
    for (const Typing& t : p.typings)
      ASSERT_EQ(SetCaseGenotype(project, project.persons.GetCount(), t.system, t.allele1, t.allele2), 0) << p.name;
  }
  for (const Link& l : c.known)
    ASSERT_EQ(AddKnownRelation(project, Position(c, 0, l.first) + 1, Position(c, 0, l.second) + 1), 0)
        << l.first << " -> " << l.second;
  for (const Pedigree& p : c.pedigrees) {
    ASSERT_EQ(AddCasePedigree(project, p.name, p.females, p.males), 0) << p.name;
    const int k = project.pedigrees.GetCount();
    for (const Link& l : p.relations)
      ASSERT_EQ(AddPedigreeRelation(project, k, Position(c, p.females, l.first), Position(c, p.females, l.second), false),
                0)
          << p.name << ": " << l.first << " -> " << l.second;
  }
}

// The case engine's likelihood of each pedigree (the product over the systems, in their order).
inline std::vector<double> Likelihoods(ProjectData& project) {
  std::vector<double> out;
  for (const std::vector<double>& systems : case_test::Likelihoods(project)) {
    double product = 1.0;
    for (double value : systems) product *= value;
    out.push_back(product);
  }
  return out;
}

inline void ExpectSameLikelihoods(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE("pedigree " + std::to_string(i + 1));
    EXPECT_GT(expected[i], 0.0);
    EXPECT_NEAR(actual[i], expected[i], 1e-12 * expected[i]);
  }
}

inline std::string Text(const Case& c) {
  std::string text;
  for (const Person& p : c.persons) {
    text += "person " + p.name + (p.sex ? " M" : " F");
    for (const Typing& t : p.typings)
      text += " " + std::to_string(t.system) + ":" + std::to_string(t.allele1) + "/" + std::to_string(t.allele2);
    text += "\n";
  }
  for (const Link& l : c.known) text += "known " + l.first + " -> " + l.second + "\n";
  for (const Pedigree& p : c.pedigrees) {
    text += "pedigree " + p.name + " " + std::to_string(p.females) + "F" + std::to_string(p.males) + "M:";
    for (const Link& l : p.relations) text += " " + l.first + " -> " + l.second + ";";
    text += "\n";
  }
  return text;
}

// ---- The case of the tests ----

// D3S1358 12 (0.1), 14 (0.2), 15 (0.3), 16 (0.4); vWA 16 (0.25), 17 (0.25), 18 (0.5); no mutation.
inline const double kD3[] = {0.1, 0.2, 0.3, 0.4};
inline const double kVwa[] = {0.25, 0.25, 0.5};

inline void EnterDatabase(ProjectData& project) {
  project.databases.RemoveAll();
  auto database = std::make_unique<FrequencyDatabase>("Case db");
  auto add = [&](const char* name, const std::vector<std::pair<const char*, double>>& alleles) {
    auto system = std::make_unique<AlleleSystem>(name);
    system->female_model = system->male_model = 1;
    for (const auto& [allele, frequency] : alleles)
      system->alleles.Append(std::make_unique<AlleleRecord>(allele, frequency));
    database->systems.Append(std::move(system));
  };
  add("D3S1358", {{"12", kD3[0]}, {"14", kD3[1]}, {"15", kD3[2]}, {"16", kD3[3]}});
  add("vWA", {{"16", kVwa[0]}, {"17", kVwa[1]}, {"18", kVwa[2]}});
  project.databases.Append(std::move(database));
  project.active_database = 1;
  ASSERT_TRUE(project.ReloadSystems());
}

// Mother is Child's known mother; the pedigrees differ in who Child's and Brother's father is,
// using extra persons; Spare and Spare 2 (one sample twice) belong to no pedigree.
inline Case BaseCase() {
  Case c;
  c.persons = {{"Mother", 0, {{1, 1, 2}, {2, 1, 2}}},
               {"Child", 1, {{1, 2, 3}, {2, 2, 3}}},
               {"Brother", 1, {{1, 2, 4}, {2, 2, 3}}},
               {"Spare", 1, {{1, 1, 4}}},
               {"Spare 2", 1, {{1, 1, 4}}}};
  c.known = {{"Mother", "Child"}};
  c.pedigrees = {
      {"Unrelated", 0, 0, {}},
      {"Half brothers", 0, 1, {{"Extra Male 1", "Child"}, {"Extra Male 1", "Brother"}}},
      {"Brothers", 0, 1, {{"Extra Male 1", "Child"}, {"Extra Male 1", "Brother"}, {"Mother", "Brother"}}},
      {"Half brothers, Brother's mother", 1, 1,
       {{"Extra Male 1", "Child"}, {"Extra Male 1", "Brother"}, {"Extra Female 1", "Brother"}}},
      {"Uncle", 1, 2,
       {{"Extra Male 1", "Child"}, {"Extra Male 2", "Extra Male 1"}, {"Extra Female 1", "Extra Male 1"},
        {"Extra Male 2", "Brother"}, {"Extra Female 1", "Brother"}}},
  };
  return c;
}

// The person the adding paths bring: male, D3S1358 15/15, vWA 16/18.
inline Person Temp() { return {"Temp", 1, {{1, 3, 3}, {2, 1, 3}}}; }

}  // namespace case_by_name
