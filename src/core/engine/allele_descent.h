#pragma once

// The likelihood of one allele system by following each observed allele up to the founder allele
// it descends from. Every allele a person carries is a copy of one of a parent's two alleles (1/2
// each) passed through that parent's mutation matrix, or a founder allele. Once it is fixed which
// parental allele each allele on the way up from the observations copies (a descent), each founder
// allele that reaches an observation carries a function of its value: the mutation chains down to
// the observed alleles, multiplied over its lines of descent. Alleles that reach no observation sum
// to 1 and drop out. Under theta the founder alleles' joint probability depends only on how many of
// each were drawn, so the reached founder alleles are summed over the partitions into blocks of
// equal alleles, each block one sum over its common allele, without touching the rest of the
// pedigree. The cost follows the number of descents times the typed persons' phases, which stays
// small where few persons are typed however many untyped persons and founders link them.

#include <vector>

#include "core/engine/allele_elimination.h"
#include "core/engine/computation_stop.h"

// Rough cost in nanoseconds (the unit of the other methods' estimates), or infinity where the
// method does not apply (an uncertain observation, a mutation matrix whose rows do not sum to 1,
// more reached founder alleles than the partition sum can take) or would cost more than cost_limit.
// `stop` is looked at every few descents (throws computation_stopped).
double descent_cost(const std::vector<allele_person>& persons, const allele_model& model, double cost_limit,
                    const computation_stop& stop = {});

// The likelihood by descents. False (value untouched) where the method does not apply. `stop` is
// looked at before each descent and each combination of the typed persons' phases.
bool descent_likelihood(const std::vector<allele_person>& persons, const allele_model& model, double theta,
                        double& value, const computation_stop& stop = {});
