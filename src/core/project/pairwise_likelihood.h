#pragma once
// Pairwise kinship likelihoods of two persons at one allele system of the active database, over
// the project's records. The formulas are in pairwise_model.h; callers that score one profile
// against many should build a PairMarker per system once (MakePairMarker) and, for ordinary typings,
// precompute a PairwiseTable per marker (pairwise_table.h) instead of calling these per pair.
//
// Common arguments, in this order: the project (its active database), the project again (its
// calculation parameters: theta, typing error, dropout, drop-in; callers pass the same project),
// the DNA lists of persons 1 and 2 (list form; may be null in the packed form), the system position
// (1-based in the active database), the packed switch (when set the two allele vectors are used:
// that person's 1-based allele positions at this system, more than two for a mixture), the two
// allele vectors, the two mixture flags (packed form: a set flag marks the typing as a mixture).
//
// While the project forces its minimum allele frequency, the alleles the two typings show are
// raised to it, as the engines raise the alleles of the case.
//
// A system without usable data gives 1.0, so a product of per-system factors is unchanged by it:
// a missing typing, an allele position 0 or beyond the allele list (or the mutation matrix), two
// mixtures, or a mixture larger than the forms cover. `used`, when given, is set to whether the
// system took part.

#include <array>
#include <span>
#include <vector>

#include "core/project/dna_observation.h"
#include "core/project/item_list.h"
#include "core/project/pairwise_model.h"

class ProjectData;
struct AlleleSystem;

using AlleleVector = std::vector<int>;

double DirectMatchPairLikelihood(const ProjectData& project, const ProjectData& parameters_project,
                                 const ItemList<DnaObservation>* dna1, const ItemList<DnaObservation>* dna2,
                                 int system, unsigned char packed, const AlleleVector& alleles1,
                                 const AlleleVector& alleles2, unsigned char mixture1, unsigned char mixture2,
                                 unsigned char closed_form, bool* used = nullptr);

// Person 1 is the parent; `mutation` is the parent's matrix for this system (as from
// BuildMutationMatricesForSex), read only.
double ParentChildPairLikelihood(const ProjectData& project, const ProjectData& parameters_project,
                                 const ItemList<DnaObservation>* dna1, const ItemList<DnaObservation>* dna2,
                                 int system, unsigned char packed, const AlleleVector& alleles1,
                                 const AlleleVector& alleles2, unsigned char mixture1, unsigned char mixture2,
                                 const MutationRows& mutation, bool* used = nullptr);

double IbdPairLikelihood(const ProjectData& project, const ProjectData& parameters_project,
                         const ItemList<DnaObservation>* dna1, const ItemList<DnaObservation>* dna2, int system,
                         unsigned char packed, const AlleleVector& alleles1, const AlleleVector& alleles2,
                         unsigned char mixture1, unsigned char mixture2, double k0, double k1, double k2,
                         bool* used = nullptr);

// The marker data of one allele system: its frequencies in list order, the given theta, its
// silent-allele frequency and the minimum allele frequency (PairMinimumFrequency). The frequencies
// are copied from the allele list into `storage` (never taken from the system's cached frequency
// vector, which may be stale), which must outlive the marker.
PairMarker MakePairMarker(const AlleleSystem& system, double theta, std::vector<double>& storage,
                          double minimum);

// The minimum allele frequency that the project's engines use for this system: its minor allele
// frequency while the project forces it, else 0. Callers that build markers themselves pass it to
// MakePairMarker, so that their values agree with the engine's and with the forms below.
double PairMinimumFrequency(const ProjectData& project, const AlleleSystem& system);

// Two persons' typings at one system, resolved from either form: who is the mixture (if any) and
// the 0-based alleles. Exposed so that callers can do this once per person and system.
// A mixture larger than the forms cover (kMaxMixtureAlleles) is Unusable.
struct PairTypings {
    enum class Kind { Unusable, Ordinary, FirstMixture, SecondMixture };
    Kind kind = Kind::Unusable;
    int a1 = 0, a2 = 0, b1 = 0, b2 = 0;  // 0-based; for a mixture a1/a2 are the other person's typing
    std::array<int, kMaxMixtureAlleles> mixture_alleles{};  // 0-based mixture alleles
    int mixture_size = 0;
    std::span<const int> Mixture() const { return {mixture_alleles.data(), static_cast<size_t>(mixture_size)}; }
};
PairTypings ResolvePairTypings(const ItemList<DnaObservation>* dna1, const ItemList<DnaObservation>* dna2, int system,
                               unsigned char packed, const AlleleVector& alleles1, const AlleleVector& alleles2,
                               unsigned char mixture1, unsigned char mixture2, int allele_count);
