#pragma once
// Likelihoods of a case when some persons may have lost an allele (dropout).
//
// Persons marked "consider dropout" may show a homozygote a/a that truly is a/j. For every allele
// system that needs it, the engine's likelihood is summed over every true genotype of every
// dropout person, weighted by the probability that the observation arises from it: a heterozygote
// only as observed, with (1 - D)^2; a homozygote a/a as a/a with 1 - D^2 and as each a/j with
// D (1 - D). D comes from a dropout range the user sweeps, from the logistic model on the peak
// height (Beta0, Beta1) for a homozygote, or from the allele system.
//
// A sweep writes one line per dropout value to the project's dropout output file: the header
// "Probability\tLR", then the value, a tab and the LR of the first pedigree against the second.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/project/item_list.h"

class ProjectData;
struct PersonRecord;
struct PedigreeRecord;
struct kinship_engine;
struct DnaObservation;

// Result codes of the computation under dropout.
enum DropoutCode : int {
    kDropoutOk = 0,
    kDropoutBadArgument = 1,   // no dropout person, a position or array out of line, a refused range
    kDropoutEngineFailed = 2,  // an engine operation or likelihood pass failed: nothing was summed
    kDropoutFileFailed = 3,    // the LR table of the sweep could not be written
    kDropoutCancelled = 4,     // the caller's watch stopped it: nothing is delivered, no table written
};

// D of the logistic model for a peak height h: 1 / (1 + exp(-(beta0 + beta1 ln h))); 0 for h <= 0.
double LogisticDropout(double beta0, double beta1, double height);

// The dropout values of a sweep from lower to higher by step: lower + k step for whole k, the last
// exactly the higher limit when the range is a whole number of steps (0 to 0.3 by 0.1: 4 values).
// Empty when lower is above higher. Returns false (values empty) for a step that is not above 0 or
// not finite, or limits outside 0..1.
bool DropoutSweepValues(double lower, double higher, double step, std::vector<double>& values);

// LR of the first pedigree against the second over the systems of the table (pedigree-major,
// S systems per pedigree). Systems not included, and systems where either likelihood is exactly 1
// or above 1, do not count. A counted system with the first likelihood 0 (the second's 0 or not)
// makes the LR 0; otherwise one with the second likelihood 0 makes it infinite.
double DropoutSweepLr(const std::vector<double>& likelihoods, int system_count, const std::vector<bool>& included);

// The weights of the dropout model for an observation with dropout probability d: a heterozygote
// is what it shows with (1 - d)^2; a homozygote a/a is truly a/a with 1 - d^2 and each a/j with
// d (1 - d); at d = 1 they are 1 (heterozygote), 1 (a/a) and 1/2 (a/j). The case computation and
// the simulation both weigh with these.
double DropoutHeterozygoteWeight(double d);
double DropoutHomozygoteWeight(double d, bool j_is_a);

// The options of one computation.
struct DropoutRequest {
    int reference_family = -1;            // 1-based family in DVI mode; -1 for the standard case
    std::vector<bool> dropout_systems;    // one flag per allele system of the active database
    bool dvi = false;
    int dna_list_flag = 0;                // passed to PersonRecord::GetDnaList
    std::vector<int> dropout_persons;     // 1-based positions in the person list; at least one
    // DVI mode: the engine that holds the family and the unidentified person (null: the project's
    // second engine) and that person's engine position (-1: right after the family's members).
    kinship_engine* engine = nullptr;
    int engine_person = -1;
    // Called on the computing thread before each allele system of each dropout value (value index,
    // 0-based system, systems done so far, systems in all); true stops the computation. The engine's
    // genotypes are the observations again at every call.
    std::function<bool(int value, int system, long long done, long long total)> watch;
};

// Sums the per-pedigree, per-system likelihoods into `likelihoods` (pedigree p, system s at
// p * S + s; grown to P * S when shorter; the caller sets it to 0 and the sums are added to it),
// with `priors` receiving the priors of the last engine pass. In DVI mode P is 2 (reference pedigree and
// hypothesis) and the unidentified person follows the family's members in the second engine.
// Every dropout person's engine genotypes are its observations again afterwards, also on failure.
// Returns a DropoutCode; `message` (when given) receives the text to show for a failure.
int ComputePedigreeLikelihoods(const ProjectData& project, const DropoutRequest& request, std::vector<double>& likelihoods,
                               std::vector<double>& priors, std::string* message = nullptr);

// The state of one computation, shared by the enumeration over the dropout persons.
struct DropoutContext {
    kinship_engine* engine = nullptr;
    const ItemList<PersonRecord>* persons = nullptr;
    std::vector<int> dropout_persons;   // 1-based positions in persons
    std::vector<int> engine_positions;  // 0-based engine person of each dropout person
    int dna_list_flag = 0;
    // Per dropout person, the typings that count (the last one of each system, as the engine holds
    // them); a person without an entry is read from its DNA list (dna_list_flag).
    std::vector<std::unique_ptr<ItemList<DnaObservation>>> typings;
    int system_count = 0;               // S
    int pedigree_count = 0;             // P accumulated
    int engine_pedigrees = 0;           // pedigrees the engine computes
    int allele_count = 0;               // alleles of the current system, silent allele excluded
    double generation = 0, inbreeding = 0, promiscuity = 0, theta = 0;
    int max_generations = -1;
    bool logistic = false;
    double beta0 = 0, beta1 = 0;
    double system_dropout = 0;          // the current system's own dropout probability
    std::vector<double>* likelihoods = nullptr;
    std::vector<double> work;           // engine_pedigrees * S: what each engine pass writes
    std::vector<double>* priors = nullptr;
    long evaluations = 0;               // engine passes run
    std::string error;
};

// The enumeration for dropout person k (0-based among the dropout persons) and those after it in
// system s, with accumulated weight F and the sweep's dropout value d (-1.0 without a sweep).
int EnumerateDropoutGenotypes(DropoutContext& ctx, int k, int s, double weight, double d);

// The same sum in one engine pass: every dropout person's homozygote enters the engine as weights
// over its candidate genotypes. Only where engine_weights_equal_genotype_sum holds for system s.
int ComputeDropoutWeighted(DropoutContext& ctx, int s, double d);

// The observation of a dropout person in system s (1-based), or null when it has none or it names
// no allele (an allele position 0 is no observation, not a homozygote).
const DnaObservation* DropoutObservation(const ItemList<DnaObservation>* dna, int s);

// The typings of dropout person k (0-based among the dropout persons) that the enumeration reads.
const ItemList<DnaObservation>* DropoutTypings(const DropoutContext& ctx, std::size_t k);
