#pragma once

// The likelihood of one allele system when every person is typed: what a parent passes on does not
// depend on the parent's phase (either allele with 1/2), so the sum over all phases falls apart
// into one small sum per person, and under theta the founder alleles' probability depends only on
// how many of each were drawn. A person with an uncertain observation (weights) whose relatives
// are all certain is one sum over its genotypes with its children's factors. No enumeration.

#include <vector>

#include "core/engine/allele_elimination.h"

// False (value untouched) when some person is untyped, when an observed homozygote may hide the
// silent allele, when two uncertain persons are parent and child or parents of one child, or under
// theta above 0 when a person has exactly one parent (the phase would then decide which allele is a
// founder allele) or an uncertain person is a founder.
bool typed_pedigree_likelihood(const std::vector<allele_person>& persons, const allele_model& model, double theta,
                               double& value);
