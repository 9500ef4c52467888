#include "app/config_file.h"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <limits>

#include "core/project/calculation_parameters.h"
#include "io/text/text_file.h"

namespace {

constexpr char kSection[] = "[Parameters]";

void SkipLine(std::istream& in) { in.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }

// Reads a value into `target` unless it is unusable. False when no number could be read.
template <class T, class Usable>
bool ReadValue(std::istream& in, T& target, Usable usable) {
  T value{};
  if (!(in >> value)) return false;
  if (usable(value)) target = value;
  return true;
}

bool NonNegative(double v) { return std::isfinite(v) && v >= 0.0; }

}  // namespace

ConfigValues ParseConfig(std::istream& in) {
  ConfigValues v;
  std::string word;
  for (;;) {
    if (!(in >> word)) return v;  // no section: every default
    if (word.compare(0, sizeof kSection - 1, kSection) == 0) break;
    SkipLine(in);
  }
  SkipLine(in);

  while (in >> word) {
    bool read = true;
    if (word == "Inbreeding") {
      read = ReadValue(in, v.inbreeding, NonNegative);
    } else if (word == "Promiscuity") {
      read = ReadValue(in, v.promiscuity, NonNegative);
    } else if (word == "Kinship") {
      read = ReadValue(in, v.kinship, [](double t) { return NonNegative(t) && t < 1.0; });
    } else if (word == "MaxGenerations") {
      read = ReadValue(in, v.max_generations, [](int g) { return g >= -1; });
    } else if (word == "GenerationParameter") {
      read = ReadValue(in, v.generation_parameter, NonNegative);
    } else if (word == "DisplayPrior") {
      read = ReadValue(in, v.display_prior, [](int) { return true; });
    } else if (word == "DisplayPosterior") {
      read = ReadValue(in, v.display_posterior, [](int) { return true; });
    } else if (word == "DisplayLR") {
      read = ReadValue(in, v.display_lr, [](int) { return true; });
    } else if (word == "DisplayLikelihood") {
      read = ReadValue(in, v.display_likelihood, [](int) { return true; });
    } else if (word == "ExtraFemales") {
      read = ReadValue(in, v.extra_females, [](int n) { return n >= 0; });
    } else if (word == "ExtraMales") {
      read = ReadValue(in, v.extra_males, [](int n) { return n >= 0; });
    }
    if (!read) return v;
    SkipLine(in);
  }
  return v;
}

std::vector<std::string> ConfigCandidates(const std::string& program_dir) {
  std::vector<std::string> paths{"config.ini"};
  if (!program_dir.empty()) paths.push_back((std::filesystem::path(program_dir) / "config.ini").string());
  return paths;
}

void StoreConfig(const ConfigValues& v, CalculationParametersHolder& holder) {
  SetCalculationParameters(v.display_prior, v.display_posterior, v.display_lr, v.display_likelihood,
                           v.generation_parameter, v.max_generations, v.inbreeding, v.promiscuity,
                           v.kinship, DirectMatchDefaults::kTypingError, DirectMatchDefaults::kDropout,
                           DirectMatchDefaults::kDropIn, holder, v.extra_females);
}

std::string ReadConfigFile(CalculationParametersHolder& holder, const std::string& program_dir) {
  ConfigValues values;
  std::string told;
  for (const std::string& path : ConfigCandidates(program_dir)) {
    TextFile file = ReadTextFile(path, TextCheck::kNames);
    if (file.status == TextFileStatus::kUnreadable) continue;
    if (file.status == TextFileStatus::kRefused) {
      told = file.refusal + " Every setting keeps its default.";
      break;
    }
    told = file.notice;
    std::istringstream in(file.text);
    values = ParseConfig(in);
    break;
  }
  StoreConfig(values, holder);
  return told;
}
