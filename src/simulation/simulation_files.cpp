#include "simulation/simulation_files.h"

#include <cmath>
#include <cstdio>
#include <locale>

bool SimulationOutputFile::Open(const std::string& path) {
  writer_ = std::make_unique<FileWriter>(path);
  if (writer_->Open()) return true;
  reason_ = writer_->Result().reason;
  writer_.reset();
  return false;
}

bool SimulationOutputFile::Commit() {
  if (!writer_) return false;
  const bool committed = writer_->Commit();
  if (!committed) reason_ = writer_->Result().reason;
  writer_.reset();
  return committed;
}

void WriteRawDataHeader(std::ostream& out, const SimulationPlan& plan, int n) {
  out << "Simulation raw data, number of simulations: " << n << "\n\n";
  out << "#Simulation\tMarker\tTRUE PED\t";
  for (const SimulatedPedigree& p : plan.pedigrees) out << "logLikelihod(" << p.name << ")\t";
  for (int person : plan.typed) out << plan.person_names[static_cast<std::size_t>(person)] << "\tAllele 1\tAllele2\t";
  out << '\n';
}

namespace {

// One allele of a raw or genotype cell: its number or name; "Silent" for the silent allele.
void WriteAllele(std::ostream& out, const SimulatedSystem& system, int allele, bool by_name) {
  if (system.silent && allele > system.allele_count) {
    out << "Silent";
  } else if (by_name) {
    if (allele >= 1 && allele <= system.allele_count) out << system.allele_names[static_cast<std::size_t>(allele - 1)];
  } else {
    out << allele;
  }
}

void WriteCell(std::ostream& out, const SimulatedSystem& system, const SimulatedGenotypes& g, int person, int s,
               bool by_name) {
  const int a = g.Allele(person, s, 0);
  if (a == kDroppedAllele) {
    out << "*\t*\t";
    return;
  }
  WriteAllele(out, system, a, by_name);
  out << '\t';
  WriteAllele(out, system, g.Allele(person, s, 1), by_name);
  if (g.Dropped(person, s)) out << " (Dropout)";
  if (g.Mistyped(person, s)) out << " (Typing error)";
  out << '\t';
}

}  // namespace

void WriteRawDataRows(std::ostream& out, const SimulationPlan& plan, int pass, int t,
                      const SimulatedGenotypes& genotypes, const std::vector<double>& likelihoods) {
  const int systems = static_cast<int>(plan.systems.size());
  for (int i = 0; i < systems; ++i) {
    const SimulatedSystem& system = plan.systems[static_cast<std::size_t>(i)];
    if (!system.included) continue;
    out << pass << '\t' << system.name << '\t' << plan.pedigrees[static_cast<std::size_t>(t)].name << '\t';
    for (std::size_t j = 0; j < plan.pedigrees.size(); ++j) {
      const double ln = std::log(likelihoods[j * static_cast<std::size_t>(systems) + static_cast<std::size_t>(i)]);
      if (std::fabs(ln) > 1e10 || std::isnan(ln))
        out << "NA\t";
      else
        out << ln << '\t';
    }
    for (int person : plan.typed) {
      out << '\t';
      WriteCell(out, system, genotypes, person, i, false);
    }
    out << '\n';
  }
}

void WriteGenotypeHeader(std::ostream& out, const SimulationPlan& plan) {
  out << "True pedigree\tSample\t";
  for (const SimulatedSystem& s : plan.systems) out << s.name << " 1\t" << s.name << " 2\t";
  out << "AMEL 1\tAMEL 2\n";
}

void WriteGenotypeRows(std::ostream& out, const SimulationPlan& plan, int t, const SimulatedGenotypes& genotypes) {
  for (int person = 0; person < plan.named; ++person) {
    out << plan.pedigrees[static_cast<std::size_t>(t)].name << '\t' << plan.person_names[static_cast<std::size_t>(person)]
        << '\t';
    for (std::size_t s = 0; s < plan.systems.size(); ++s)
      WriteCell(out, plan.systems[s], genotypes, person, static_cast<int>(s), true);
    out << (plan.person_male[static_cast<std::size_t>(person)] ? "X\tY" : "X\tX") << '\n';
  }
}
