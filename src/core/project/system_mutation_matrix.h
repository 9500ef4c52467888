#pragma once
// The mutation matrices of the project's allele systems: one side of one system, and every system of
// the active database, from the parameters the systems store.

#include <string>
#include <vector>

#include "core/project/mutation_matrix.h"

struct AlleleSystem;
class ProjectData;

// The one matrix of one side of an allele system (male set: the male parameters), the same for the
// engines, the pairwise likelihoods, the simulation and the R export: n rows and columns, n + 1 with
// a silent allele. Model 6 is the user's matrix, which must have exactly that size; the others are
// built from their formula (a model never set counts as equal probability; an extended stepwise
// side with rate 0 needs no usable range). Otherwise an empty matrix and the reason.
MutationMatrixResult SystemMutationMatrix(const AlleleSystem& system, bool male);

// Cumulative rows (as AppendCumulativeRows) of system s (1-based in the active database) with the
// parameters of one sex: 0 the male ones, any other value the female ones. Appended to out.
// A model never set (0) counts as equal probability; model 6 takes the system's user matrix.
// Returns "" or the reason nothing was appended (no such system, refused parameters).
std::string BuildSystemMutationMatrix(int s, std::vector<std::vector<double>>& out, const ProjectData& project,
                                      int sex);

// One matrix per allele system of the active database, in list order, appended to out (not cleared):
// n rows of n entries, plus a 0.0 column and a last row of n zeros and 1.0 when the system has a
// silent allele. sex 1: the male parameters; any other value the female ones. A system whose
// parameters are refused gets an empty matrix (no rows), so positions still line up with the
// systems; the returned text names the first such system ("" when all were built).
std::string BuildMutationMatricesForSex(const ProjectData& project,
                                        std::vector<std::vector<std::vector<double>>>& out, int sex);
