#pragma once
// The stamp of the case's results: what Calculate read when it computed them. The results are
// current only while a stamp taken now equals the one taken when they were stored, so no edit, by
// whatever window or import, can leave them standing for data they were not computed from.
//
// The stamp takes what the calculation reads: the active database (frequencies, minimum
// frequencies and whether they are forced, mutation settings and user matrices, dropout
// probabilities) with its name (the LR table writes it), the calculation parameters that reach a
// likelihood or a prior, every case person (sex, year of birth, flags, typings with their peak
// heights), the known relations, every case pedigree's persons, links and relationship, and the
// logistic dropout model and the sweep where a person is marked for dropout. The included flags of
// the systems are kept apart: the included-systems window reworks the results for a new choice
// without a new computation. Records are hashed member by member, so a member added to them must
// be taken into the stamp or left out on purpose.

#include <cstdint>

class ProjectData;

struct CaseResultsStamp {
    std::uint64_t inputs = 0;     // all the calculation reads but the systems' included flags
    std::uint64_t inclusion = 0;  // the included flags of the active database's systems
    bool operator==(const CaseResultsStamp&) const = default;
};

// The stamp of the case as it stands now.
CaseResultsStamp StampCaseResults(const ProjectData& project);
