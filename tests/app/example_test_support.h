#pragma once
// Helpers of the example-project tests: the shipped examples opened by the program as a user opens
// them (File > Open in a started program with its built-in settings, which the guide's numbers
// are made with), and the hand formulas the guide's numbers are checked against. The formulas work
// from the allele frequencies, the typings and the direct-match error rates alone (no mutation, no
// theta: the examples have neither), by explicit sums over alleles and genotypes, never through
// the program's own likelihood code.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_test_support.h"
#include "core/project/project_data.h"
#include "io/imports/dna_import_questions.h"
#include "resources/command_ids.h"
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

// A started program without "config.ini" (its built-in settings) and File > Open.
class ExampleProjectTest : public AppTest {
 protected:
  ProjectData& Open(const std::string& name) {
    if (app.Project().IsModified()) host.script().message("Do you want to save current project?").answer(ui::IDNO);
    host.script().file().choose(ExamplePath(name));
    Run(res::ID_FILE_OPEN);
    EXPECT_EQ(Title(), "Genarium - " + name.substr(0, name.rfind('.')));
    return app.Project();
  }
};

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

// The direct-match error rates: typing error e, dropout probability d of each allele, drop-in c.
struct DirectMatchErrors {
  double e = 0.0, d = 0.0, c = 0.0;
};

// The chance of seeing the typing `seen` of a person whose true genotype is `truth`: a typing error
// e, each allele of a heterozygote dropping out with probability d (both alleles of a homozygote:
// d^2), drop-in c of an allele with its frequency.
inline double ObservationChance(const Frequencies& p, const Genotype& truth, const Genotype& seen,
                                const DirectMatchErrors& x) {
  const double e = x.e, d = x.d, c = x.c, both = d * d;
  const int i = truth.a, j = truth.b, o1 = seen.a, o2 = seen.b;
  const double q1 = p[static_cast<std::size_t>(o1)], q2 = p[static_cast<std::size_t>(o2)];
  const double mistyped = e * (1 - c) * (1 - d) * (1 - d);  // a heterozygote typed as something else
  if (i == j) {
    if (o1 == i && o2 == i) return (1 - c) * (1 - e) * (1 - both);
    if (o1 == o2) return (1 - c) * e * (1 - both) + q1 * q1 * c * c * both * (1 - e);
    if (o1 == i) return (1 - both) * e * (1 - c) + q2 * c * (1 - e) * (1 - both);
    if (o2 == i) return (1 - both) * e * (1 - c) + q1 * c * (1 - e) * (1 - both);
    return (1 - both) * e * (1 - c) + both * c * c * q1 * q2 * (1 - e);
  }
  auto in_truth = [&](int a) { return a == i || a == j; };
  if (seen == truth) return (1 - c) * (1 - e) * (1 - d) * (1 - d);
  if (o1 == o2 && in_truth(o1)) return d * (1 - d) * (1 - e) * (1 - c) + (1 - d) * (1 - d) * (1 - c) * e;
  if (o1 == o2) return mistyped + both * c * q1 * (1 - e);
  if (in_truth(o1) || in_truth(o2)) return mistyped + d * c * (in_truth(o1) ? q2 : q1) * (1 - e);
  return mistyped + both * c * c * q1 * q2 * (1 - e);
}

// Per-marker LR that two typings come from one person against two unrelated persons: the sum over
// every true genotype of its probability times the chances of both typings, over P(g1) P(g2).
inline double DirectMatchMarkerLr(const Frequencies& p, const Genotype& g1, const Genotype& g2,
                                  const DirectMatchErrors& x) {
  double one_person = 0.0;
  for (int i = 0; i < static_cast<int>(p.size()); ++i)
    for (int j = i; j < static_cast<int>(p.size()); ++j) {
      const Genotype truth{i, j};
      one_person += GenotypeProbability(p, truth) * ObservationChance(p, truth, g1, x) * ObservationChance(p, truth, g2, x);
    }
  return one_person / (GenotypeProbability(p, g1) * GenotypeProbability(p, g2));
}

// The program's built-in direct-match settings, which the guide's numbers are made with.
inline DirectMatchErrors ProjectErrors(const ProjectData& project) {
  const CalculationParameters& parameters = *project.GetParameters();
  EXPECT_EQ(parameters.typing_error, 0.001);
  EXPECT_EQ(parameters.dropout, 0.1);
  EXPECT_EQ(parameters.drop_in, 0.01);
  EXPECT_EQ(parameters.theta, 0.0);
  return {parameters.typing_error, parameters.dropout, parameters.drop_in};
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
