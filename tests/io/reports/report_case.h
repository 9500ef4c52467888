#pragma once
// A small computed case for the report and export tests: a paternity trio (mother, child and
// alleged father) with three pedigrees (paternity, unrelated, maternal half siblings) at two
// markers. The results are set into the records as computed by hand (theta 0, no mutation):
//
//   D3S1358 (15 .25, 16 .35, 17 .40): Mother 15/16, Child 15/17, Alleged father 17/17
//     Paternity      P(M) P(AF) P(C|M,AF) = .175 x .16 x .5             = 0.014
//     Unrelated      P(M) P(AF) P(C|M)    = .175 x .16 x (.5 x .4)      = 0.0056
//     Half siblings  the mother cannot pass 17 to the alleged father    = 0  (stored -1)
//   vWA (14 .1, 17 .3, 18 .6): Mother 17/18, Child 17/18, Alleged father 18/18
//     Paternity      .36 x .36 x .5                                     = 0.0648
//     Unrelated      .36 x .36 x (.5 x .6 + .5 x .3)                    = 0.05832
//     Half siblings  P(M) P(AF|M) P(C|M) = .36 x (.5 x .6) x .45        = 0.0486
//
// Reference: Unrelated (the first pedigree from position 2 on with a non-zero ln likelihood).
// LRs: Paternity 2.5 x 10/9 = 25/9; Unrelated 1; Half siblings 0 (zero at D3S1358).
// Priors 1/3 each; posteriors 25/34, 9/34, 0.

#include <array>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/project/project_data.h"

std::unique_ptr<ProjectData> MakeReportCase();

// Adds a person with its typings ({system, allele 1, allele 2}...) to a person list.
PersonRecord& AddPerson(ItemList<PersonRecord>& list, const std::string& name, int sex,
                        int year, bool child, std::initializer_list<std::array<int, 3>> typings);

// The content of a fixture file of tests/fixtures/reports.
std::string ReadFixture(const std::string& name);
// The content of any file ("" when it cannot be read).
std::string ReadWholeFile(const std::string& path);

// The text with the date of its "| Date: " line replaced by "MASKED".
std::string MaskDateLine(const std::string& text);

// A fresh empty folder for one test's output files.
std::string TestOutputFolder(const std::string& test_name);
