#pragma once
// The files the simulation results window writes: the LRs of a two-pedigree case row by row, and
// the simulation report (banner, included systems, persons, relations, and the LR statistics of
// every pair with every true pedigree).

#include <ostream>
#include <string>

class ProjectData;

// The LR file: per row of the first pedigree's table the LR of every pair (log10 LR when
// use_log10). Result 0, or -1 when the file could not be written (an old file at the path stays as
// it was; reason, when given, says why in words).
int WriteSimulationLrFile(const ProjectData& project, const std::string& path, bool use_log10,
                          std::string* reason = nullptr);
void WriteSimulationLrs(std::ostream& out, const ProjectData& project, bool use_log10);

// The report. Result 1 when written, -1 when the file could not be written (reason as above).
int WriteSimulationReport(const ProjectData& project, const std::string& path, bool use_log10,
                          std::string* reason = nullptr);
// The report's text; `date_line` is the date as ctime writes it, with its line break.
void WriteSimulationReportText(std::ostream& out, const ProjectData& project, bool use_log10,
                               const std::string& date_line);

// Its rule line: "*" and 70 hyphens.
extern const char* const kSimulationRuleLine;
