#pragma once
// Reading a calculation's stored results back for display. The stored convention keeps -1.0 in a
// per-system likelihood both for a system the calculation did not use and for one whose likelihood
// was zero, and keeps an ln likelihood of 0.0 for a pedigree with a zero likelihood. A report or a
// list must not show either as the value 1 (ln 0): these helpers tell the cases apart.

#include <string>
#include <vector>

#include "core/project/item_list.h"

class ProjectData;
struct PedigreeRecord;
struct PersonRecord;

// Per allele system of the active database: whether the case calculation used it (DNA data in use,
// the system included, and some person of the list typed at it).
std::vector<bool> CalculatedSystems(const ProjectData& project, const ItemList<PersonRecord>& persons);

// Whether the stored results say that system j (0-based) has likelihood zero under the pedigree:
// results computed, the system used (by `used`, or marked used in the record) and its likelihood
// the -1.0 mark.
bool IsZeroSystemLikelihood(const PedigreeRecord& pedigree, int j, const std::vector<bool>& used);
// Whether the pedigree's likelihood over the used systems is zero.
bool IsZeroLikelihood(const PedigreeRecord& pedigree, const std::vector<bool>& used);
// Number of systems the calculation used.
int CountCalculatedSystems(const std::vector<bool>& used);

// The text shown for a zero likelihood's logarithm.
inline constexpr const char* kMinusInfinityText = "-inf";
