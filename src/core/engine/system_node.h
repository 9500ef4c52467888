#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/engine/engine_code.h"
#include "core/engine/person_positions.h"

struct person_node;

// One genotype of an uncertain observation with the probability of the observation given it.
struct genotype_weight {
    int allele1 = 0;
    int allele2 = 0;
    double weight = 0.0;
};

// One observed genotype: an unordered pair of allele positions of the system, held smaller first
// however it was given. An uncertain observation (soft evidence) holds instead a weight for each
// genotype it may have come from; the pair then repeats the first of them.
struct genotype_node {
    person_node* person = nullptr;
    int allele1 = 0;
    int allele2 = 0;
    std::vector<genotype_weight> weights;  // empty for an observed genotype
    // Working data of an uncertain observation: working_count^2 weights over ordered working pairs
    // (paternal, maternal), each genotype read as an observed one is (a/a may hide the silent allele).
    std::vector<double> working_weights;
};

// A square matrix handed over by the caller for mutation models 4 and 5; the engine keeps its own copy,
// so the caller's array may go away as soon as the call returns.
struct caller_matrix {
    int size = 0;
    std::vector<double> values;  // row-major: [parent allele * size + child allele]
};

// Mutation parameters of both sides, as the caller gives them.
struct mutation_parameters {
    int female_model = 0;
    int male_model = 0;
    double female_rate = 0.0;
    double male_rate = 0.0;
    double female_range = 0.1;
    double male_range = 0.1;
    bool operator==(const mutation_parameters&) const = default;
};

// Everything the working matrices were last built from, so that a rebuild that would give the
// same matrices (a new genotype under mutation, say) keeps them.
struct matrix_inputs {
    int female = 0, male = 0;  // models in effect
    mutation_parameters mutation;
    bool lumped = false;
    int silent_working = -1, silent_table = -1;
    std::vector<double> working_frequencies, table;
    std::vector<double> female_caller, male_caller;
};

struct cached_matrices {
    matrix_inputs from;
    std::vector<double> female, male;
};

// Frequencies above this table sum are refused (rounded frequencies may overshoot 1 a little).
constexpr double kFrequencySumLimit = 1.001;

// One allele system with its frequency table, observed genotypes and working data.
class system_node {
public:
    std::string id;
    mutation_parameters mutation;
    int full_allele_count = 0;  // overwritten with the allele count by each build; J of model 0
    double theta = 0.0;
    double minimum_frequency = 0.0;  // floor of the observed and silent alleles' (and a lump's) working frequencies

    std::vector<std::string> allele_ids;  // in allele order
    std::vector<double> frequencies;      // frequency of each allele
    bool has_silent = false;
    int silent_position = 0;
    std::vector<genotype_node> genotypes;  // in the order first entered

    double likelihood = 1.0;  // value of the last evaluation of this system

    // Working data, valid while rebuild is false.
    int working_count = 0;
    std::vector<int> working_map;              // working allele of each allele
    std::vector<double> working_frequencies;   // one per working allele
    std::vector<double> female_matrix;         // working_count^2, row = parent's allele
    std::vector<double> male_matrix;
    std::vector<cached_matrices> matrix_cache;  // matrices of recent builds with what they were built from
    std::vector<char> working_marks;  // scratch of a build, kept so that a build allocates nothing
    bool rebuild = true;

    // Matrices handed over for models 4 and 5 (copies); empty size when none was given.
    caller_matrix female_caller;
    caller_matrix male_caller;

    int allele_count() const { return static_cast<int>(allele_ids.size()); }
    int find_allele(std::string_view allele_id) const;

    // Replaces the mutation parameters, theta and full_allele_count when a parameter that matters
    // differs (a range counts only on a side whose model is stepwise); returns true when replaced.
    bool update_parameters(const mutation_parameters& m, double new_theta, int full_count);

    // Frequency table operations; each refusal leaves the table as it was.
    Code set_frequency(std::string_view allele_id, double frequency);
    Code set_silent(std::string_view allele_id);
    Code remove_allele(std::string_view allele_id);
    double frequency_sum() const;

    // Genotypes: returns true when something changed (the system is then marked for rebuilding).
    bool set_genotype(person_node* person, int allele1, int allele2);
    // Replaces the person's genotype or weights by these weights (not empty).
    bool set_genotype_weights(person_node* person, std::vector<genotype_weight> weights);
    bool remove_genotype(const person_node* person);
    const genotype_node* genotype_of(const person_node* person) const;
    // Replaces every genotype at once, in the order given; cannot fail.
    void replace_genotypes(std::vector<genotype_node> replacement) noexcept;

private:
    // Position in `genotypes` of each person's genotype, so that entering the typings of a case of
    // many persons stays linear. It stands for the vector whose storage and length it recorded;
    // when `genotypes` was replaced or changed from outside it is built again before use. A
    // genotype removed is taken out of it in place, so that a search entering and removing one
    // person after another neither rebuilds it nor allocates.
    person_positions genotype_position_;
    const genotype_node* indexed_storage_ = nullptr;
    bool index_valid() const {
        return indexed_storage_ == genotypes.data() && genotype_position_.size() == genotypes.size();
    }
    // The position of the person's genotype, or genotypes.size() when it has none.
    std::size_t position_of(const person_node* person);
    void append_genotype(genotype_node g);
};

// Range of an argument check shared by adding a system and changing its alleles: a side whose rate is 0
// takes the range 0.1 before its range is checked.
Code check_mutation_parameters(mutation_parameters& m);
