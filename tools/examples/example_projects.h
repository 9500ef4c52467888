#pragma once
// The example projects of examples/, one per tool, each built in memory from the example
// population with a fixed seed; make_examples writes them through the program's own writers.

#include <memory>
#include <string>

class ProjectData;

namespace examples {

// blind_search.gnr: 30 samples of one batch; Sample 07 and Sample 23 are one person typed twice
// (Sample 23 from a degraded sample), Sample 12 is the father of Sample 28.
std::unique_ptr<ProjectData> MakeBlindSearchExample();

// familial_search.gnr: a database of 300 profiles and the reference profile "Crime stain 117";
// DB-0089 is a full brother of the stain's donor and DB-0213 his father.
std::unique_ptr<ProjectData> MakeFamilialSearchExample();

// dvi.gnr: six unidentified persons and four reference families (typed parents and a sister;
// a mother and a toothbrush of the missing person; a father, a brother and a sister; a
// half-brother only).
std::unique_ptr<ProjectData> MakeDviExample();

// missing_person.gnr: a mother and a sister typed, the father and the missing son not; the
// pedigrees "Missing person is a son" and "Unrelated", for the simulation.
std::unique_ptr<ProjectData> MakeMissingPersonExample();

// database_samples.txt: the case persons of this project are 200 typed population samples (one
// of them typed twice under two ids, two with a failed marker), for database creation.
std::unique_ptr<ProjectData> MakeTypedSamplesExample();

}  // namespace examples
