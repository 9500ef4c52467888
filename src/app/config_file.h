#pragma once
// "config.ini": the calculation defaults and display switches a new project starts with.
// Words separated by white space after a word beginning with "[Parameters]"; each line a key
// and its value. Read at start-up and on every New Project.

#include <istream>
#include <string>
#include <vector>

class CalculationParametersHolder;

struct ConfigValues {
  double inbreeding = 1.0;
  double promiscuity = 1.0;
  double kinship = 0.0;           // theta
  int max_generations = 5;        // -1: no limit
  double generation_parameter = 1.0;
  int display_prior = 1;
  int display_posterior = 1;
  int display_lr = 1;
  int display_likelihood = 1;
  int extra_females = 0;          // both extra-person counts of the record
  int extra_males = 0;            // read and not used
};

// Reads the keys from a stream. A value that cannot be read as a number ends the reading: that
// key and the later ones keep their defaults. A value that reads but cannot be used (a negative
// parameter or count, a theta of 1 or more) leaves that key at its default.
ConfigValues ParseConfig(std::istream& in);

// Where the program looks for "config.ini": the current directory first, then the program's
// own folder (`program_dir`, empty for none).
std::vector<std::string> ConfigCandidates(const std::string& program_dir);

// Reads the first file of ConfigCandidates that opens (all defaults when none does) and stores
// the values, with the fixed typing error 0.001, dropout 0.1, drop-in 0.01, case DNA on and
// the D12S391/vWA theta 0.5, in the holder (making its record when it has none). The file is
// read as every text file is (text_file.h): the result is what the user is to be told (a file
// that is no text, bytes read as Windows-1252), empty when nothing.
std::string ReadConfigFile(CalculationParametersHolder& holder, const std::string& program_dir);
void StoreConfig(const ConfigValues& values, CalculationParametersHolder& holder);
