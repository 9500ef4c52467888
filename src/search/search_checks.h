#pragma once
// Checks the search windows make before any scan, so that a search the likelihood engine would
// refuse is refused in the same way, with a message, instead of running on values it never
// computes (a zero allele frequency gives 0/0 in the pair tables and silently loses matches).

#include <string>

class ProjectData;

// Empty when the engine takes every allele system of the active database; otherwise the refusal
// as the DVI search words it ("Allele system X cannot be entered into the search engine"), with
// the reason where the system names one (an allele of frequency 0, a mutation matrix the model
// cannot build), followed by "Nothing was searched."
std::string CheckSearchDatabase(const ProjectData& project);

// What the windows say when a typed theta is 1 or more: the engine takes theta in [0, 1).
inline constexpr const char* kThetaBelowOneMessage =
    "Theta (Fst) must be below 1.0: the likelihood engine refuses a theta of 1 or more, for which the "
    "allele probabilities are not defined";
