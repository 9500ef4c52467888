#pragma once
// What the case's calculation reads, hashed into the stamp of its results (case_results_stamp.h):
// the active database (frequencies, minimum frequencies and whether they are forced, mutation
// settings and user matrices, dropout probabilities) with its name (the LR table writes it), the
// calculation parameters that reach a likelihood or a prior, every case person (name, sex, year of
// birth, flags, typings with their peak heights, but not the database position its typings name),
// the known relations, every case pedigree's persons, links and relationship, and the logistic
// dropout model and the sweep where a person is marked for dropout; apart from all that, the
// included flags of the systems. Records are hashed member by
// member, so a member added to them must be taken into the stamp or left out on purpose.

#include "core/project/case_results_stamp.h"

class ProjectData;

// The stamp of the case as it stands now.
CaseResultsStamp StampCaseResults(const ProjectData& project);
