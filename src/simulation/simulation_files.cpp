#include "simulation/simulation_files.h"

#include <cmath>
#include <cstdio>
#include <locale>

#include "core/project/message_name.h"
#include "io/reports/report_names.h"

namespace {

// Each written name as a field; `before` and `after` stand around it in the field.
std::vector<std::string> Fields(const std::vector<std::string>& names, const std::string& before = {},
                                const std::string& after = {}) {
  std::vector<std::string> fields = WrittenNameList(names);
  for (std::string& field : fields) field = TableField(before + field + after, '\t');
  return fields;
}

}  // namespace

SimulationFileNames::SimulationFileNames(const SimulationPlan& plan) {
  std::vector<std::string> list;
  for (const SimulatedPedigree& p : plan.pedigrees) list.push_back(p.name);
  pedigrees = Fields(list);
  likelihood_headings = Fields(list, "logLikelihod(", ")");
  list.clear();
  for (const SimulatedSystem& s : plan.systems) {
    list.push_back(s.name);
    alleles.push_back(WrittenNameList(s.allele_names));
  }
  systems = Fields(list);
  for (const std::string& system : WrittenNameList(list)) {
    allele_headings.push_back(TableField(system + " 1", '\t'));
    allele_headings.push_back(TableField(system + " 2", '\t'));
  }
  persons = Fields(plan.person_names);
}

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

void WriteRawDataHeader(std::ostream& out, const SimulationPlan& plan, const SimulationFileNames& names, int n) {
  out << "Simulation raw data, number of simulations: " << n << "\n\n";
  out << "#Simulation\tMarker\tTRUE PED\t";
  for (const std::string& heading : names.likelihood_headings) out << heading << '\t';
  for (int person : plan.typed) out << names.persons[static_cast<std::size_t>(person)] << "\tAllele 1\tAllele2\t";
  out << '\n';
}

namespace {

// One allele of a raw or genotype cell: its number or written name; "Silent" for the silent allele.
std::string AlleleText(const SimulatedSystem& system, const std::vector<std::string>& allele_names, int allele,
                       bool by_name) {
  if (system.silent && allele > system.allele_count) return "Silent";
  if (!by_name) return std::to_string(allele);
  if (allele >= 1 && static_cast<std::size_t>(allele) <= allele_names.size())
    return allele_names[static_cast<std::size_t>(allele - 1)];
  return {};
}

void WriteCell(std::ostream& out, const SimulatedSystem& system, const std::vector<std::string>& allele_names,
               const SimulatedGenotypes& g, int person, int s, bool by_name) {
  const int a = g.Allele(person, s, 0);
  if (a == kDroppedAllele) {
    out << "*\t*\t";
    return;
  }
  std::string second = AlleleText(system, allele_names, g.Allele(person, s, 1), by_name);
  if (g.Dropped(person, s)) second += " (Dropout)";
  if (g.Mistyped(person, s)) second += " (Typing error)";
  out << TableField(AlleleText(system, allele_names, a, by_name), '\t') << '\t' << TableField(second, '\t') << '\t';
}

}  // namespace

void WriteRawDataRows(std::ostream& out, const SimulationPlan& plan, const SimulationFileNames& names, int pass,
                      int t, const SimulatedGenotypes& genotypes, const std::vector<double>& likelihoods) {
  const int systems = static_cast<int>(plan.systems.size());
  for (int i = 0; i < systems; ++i) {
    const std::size_t s = static_cast<std::size_t>(i);
    const SimulatedSystem& system = plan.systems[s];
    if (!system.included) continue;
    out << pass << '\t' << names.systems[s] << '\t' << names.pedigrees[static_cast<std::size_t>(t)] << '\t';
    for (std::size_t j = 0; j < plan.pedigrees.size(); ++j) {
      const double ln = std::log(likelihoods[j * static_cast<std::size_t>(systems) + static_cast<std::size_t>(i)]);
      if (std::fabs(ln) > 1e10 || std::isnan(ln))
        out << "NA\t";
      else
        out << ln << '\t';
    }
    for (int person : plan.typed) {
      out << '\t';
      WriteCell(out, system, names.alleles[s], genotypes, person, i, false);
    }
    out << '\n';
  }
}

void WriteGenotypeHeader(std::ostream& out, const SimulationFileNames& names) {
  out << "True pedigree\tSample\t";
  for (const std::string& heading : names.allele_headings) out << heading << '\t';
  out << "AMEL 1\tAMEL 2\n";
}

void WriteGenotypeRows(std::ostream& out, const SimulationPlan& plan, const SimulationFileNames& names, int t,
                       const SimulatedGenotypes& genotypes) {
  for (int person = 0; person < plan.named; ++person) {
    out << names.pedigrees[static_cast<std::size_t>(t)] << '\t' << names.persons[static_cast<std::size_t>(person)]
        << '\t';
    for (std::size_t s = 0; s < plan.systems.size(); ++s)
      WriteCell(out, plan.systems[s], names.alleles[s], genotypes, person, static_cast<int>(s), true);
    out << (plan.person_male[static_cast<std::size_t>(person)] ? "X\tY" : "X\tX") << '\n';
  }
}
