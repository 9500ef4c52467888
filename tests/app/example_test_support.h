#pragma once
// Helpers of the example-project tests: the shipped examples read with the program's reader, and
// the hand formulas the guide's numbers are checked against. The formulas work from the allele
// frequencies and the typings alone (no mutation, no theta: the examples have neither), by
// explicit sums over alleles and genotypes, never through the program's own likelihood code.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/project/project_data.h"
#include "io/dna_import_questions.h"
#include "io/project_file_reader.h"
#include "ui/headless/headless_host.h"

namespace example_test {

inline std::string ExamplePath(const std::string& name) {
  return std::string(GENARIUM_FIXTURES) + "/../../examples/" + name;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The example read into a new project as File > Open reads it (the host must be installed).
inline std::unique_ptr<ProjectData> LoadExample(const std::string& name) {
  auto project = std::make_unique<ProjectData>();
  std::ifstream in(ExamplePath(name), std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  bool is_dvi = false;
  EXPECT_EQ(ReadProjectFile(in, is_dvi, *project), 1) << name;
  return project;
}

// The example tables ask nothing on import: any question fails the test.
class NoQuestions : public ImportQuestions {
 public:
  bool AskYesNo(const std::string& text) override { return Unexpected(text); }
  bool AskOkCancel(const std::string& text) override { return Unexpected(text); }
  void Tell(const std::string& text) override { Unexpected(text); }
  std::optional<double> NewAllele(const NewAlleleQuery& q) override {
    Unexpected(q.allele_name);
    return std::nullopt;
  }
  std::vector<int> PickSamples(const std::vector<std::string>&) override { return {}; }

 private:
  static bool Unexpected(const std::string& text) {
    ADD_FAILURE() << "the import asked: " << text;
    return false;
  }
};

// ---- Typings and frequencies ----

// An unordered genotype as 0-based allele positions; a < 0 when the person is not typed there.
struct Genotype {
  int a = -1;
  int b = -1;
  bool Typed() const { return a >= 0 && b >= 0; }
  bool operator==(const Genotype& o) const { return (a == o.a && b == o.b) || (a == o.b && b == o.a); }
};
using Profile = std::vector<Genotype>;       // per marker, in database order
using Frequencies = std::vector<double>;     // per allele of one marker, in list order

// Every marker's allele frequencies, as stored in the active database.
inline std::vector<Frequencies> DatabaseFrequencies(const ProjectData& project) {
  std::vector<Frequencies> out;
  for (const AlleleSystem& system : *project.GetActiveSystems()) {
    Frequencies p;
    for (const AlleleRecord& allele : system.alleles) p.push_back(allele.frequency);
    out.push_back(p);
  }
  return out;
}

inline int MarkerCount(const ProjectData& project) { return project.GetActiveSystems()->GetCount(); }

inline int MarkerPosition(const ProjectData& project, const std::string& name) {
  int position = 0;
  for (const AlleleSystem& system : *project.GetActiveSystems()) {
    if (system.name == name) return position;
    ++position;
  }
  ADD_FAILURE() << "no marker " << name;
  return 0;
}

// The person's typings (packed or not), the first typing of each marker.
inline Profile ProfileOf(const PersonRecord& person, int markers) {
  Profile profile(static_cast<std::size_t>(markers));
  const std::unique_ptr<ItemList<DnaObservation>> dna = person.CopyDnaList();
  for (const DnaObservation& o : *dna) {
    Genotype& g = profile[static_cast<std::size_t>(o.system - 1)];
    if (!g.Typed() && o.allele1 > 0 && o.allele2 > 0) g = Genotype{o.allele1 - 1, o.allele2 - 1};
  }
  return profile;
}

inline const PersonRecord& Named(const ItemList<PersonRecord>& list, const std::string& name) {
  for (const PersonRecord& person : list)
    if (person.name == name) return person;
  ADD_FAILURE() << "no person " << name;
  return *list.GetAt(1);
}

// Hardy-Weinberg: p_a^2 or 2 p_a p_b.
inline double GenotypeProbability(const Frequencies& p, const Genotype& g) {
  const double pa = p[static_cast<std::size_t>(g.a)], pb = p[static_cast<std::size_t>(g.b)];
  return g.a == g.b ? pa * pa : 2.0 * pa * pb;
}

// Probability that a parent of genotype g passes allele x: 0, 1/2 or 1.
inline double Passes(const Genotype& g, int x) { return 0.5 * ((g.a == x) + (g.b == x)); }

// Probability of the child's genotype given the alleles its two parents pass, as distributions
// over the alleles: sum over the ordered pairs (maternal, paternal) that make the genotype.
inline double ChildGivenPassed(const Genotype& child, const std::function<double(int)>& from_mother,
                               const std::function<double(int)>& from_father) {
  double sum = from_mother(child.a) * from_father(child.b);
  if (child.a != child.b) sum += from_mother(child.b) * from_father(child.a);
  return sum;
}

inline double ChildGivenParents(const Genotype& child, const Genotype& mother, const Genotype& father) {
  return ChildGivenPassed(
      child, [&](int x) { return Passes(mother, x); }, [&](int x) { return Passes(father, x); });
}

// Probability of genotype g2 for a person sharing exactly one allele identical by descent with a
// person of genotype g1 (a parent's or child's relation): the shared allele is one of g1's two,
// each with probability 1/2, the other allele comes from the population.
inline double OneSharedAllele(const Frequencies& p, const Genotype& g1, const Genotype& g2) {
  return ChildGivenPassed(
      g2, [&](int x) { return Passes(g1, x); }, [&](int x) { return p[static_cast<std::size_t>(x)]; });
}

// Per-marker LR of a relationship given by its IBD probabilities against unrelated persons.
inline double IbdMarkerLr(const Frequencies& p, const Genotype& g1, const Genotype& g2, double k0, double k1,
                          double k2) {
  const double unrelated = GenotypeProbability(p, g2);
  return k0 + k1 * OneSharedAllele(p, g1, g2) / unrelated + k2 * (g1 == g2 ? 1.0 : 0.0) / unrelated;
}

// Per-marker LR that the two typings come from one person (no typing error): 1 / P(genotype)
// for equal typings, 0 otherwise.
inline double DirectMatchMarkerLr(const Frequencies& p, const Genotype& g1, const Genotype& g2) {
  return g1 == g2 ? 1.0 / GenotypeProbability(p, g1) : 0.0;
}

// The product over the markers where both persons are typed.
inline double PairLr(const std::vector<Frequencies>& p, const Profile& one, const Profile& two,
                     const std::function<double(const Frequencies&, const Genotype&, const Genotype&)>& marker_lr) {
  double lr = 1.0;
  for (std::size_t m = 0; m < p.size(); ++m)
    if (one[m].Typed() && two[m].Typed()) lr *= marker_lr(p[m], one[m], two[m]);
  return lr;
}

// Every genotype of a marker with its probability, for sums over an untyped person.
inline std::vector<std::pair<Genotype, double>> AllGenotypes(const Frequencies& p) {
  std::vector<std::pair<Genotype, double>> all;
  for (int a = 0; a < static_cast<int>(p.size()); ++a)
    for (int b = a; b < static_cast<int>(p.size()); ++b) all.push_back({Genotype{a, b}, GenotypeProbability(p, {a, b})});
  return all;
}

// The likelihood at one marker of a nuclear family: the two parents (untyped ones summed over
// every genotype) and their children; untyped children add nothing.
inline double NuclearFamilyLikelihood(const Frequencies& p, const Genotype& mother, const Genotype& father,
                                      const std::vector<Genotype>& children) {
  auto choices = [&](const Genotype& g) {
    return g.Typed() ? std::vector<std::pair<Genotype, double>>{{g, GenotypeProbability(p, g)}} : AllGenotypes(p);
  };
  double sum = 0.0;
  for (const auto& [gm, pm] : choices(mother))
    for (const auto& [gf, pf] : choices(father)) {
      double term = pm * pf;
      for (const Genotype& child : children)
        if (child.Typed()) term *= ChildGivenParents(child, gm, gf);
      sum += term;
    }
  return sum;
}

}  // namespace example_test
