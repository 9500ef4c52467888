#pragma once
// Mutation matrices of one allele system.
//
// Row i is the parent's allele (mutated from), column j the allele passed to the child. Alleles
// are numbered in the order of the system's allele list; the stepwise models measure distance by
// that position, the extended stepwise model by the alleles' numeric names. When the system has a
// silent allele it is the last row and column: 0 everywhere except 1.0 in the corner (a silent
// allele neither mutates nor is mutated to).

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct AlleleRecord;
template <class T>
class ItemList;

// A square matrix of doubles with stable row pointers, so that the engine, which keeps a pointer to
// the rows and never frees them, can be handed RowPointers() while this object lives.
class MutationMatrix {
public:
    MutationMatrix() = default;
    explicit MutationMatrix(int size);  // size x size, filled with 0.0
    MutationMatrix(const MutationMatrix& other);
    MutationMatrix& operator=(const MutationMatrix& other);
    MutationMatrix(MutationMatrix&&) noexcept = default;  // moving keeps the row buffers
    MutationMatrix& operator=(MutationMatrix&&) noexcept = default;

    int Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    double& At(int row, int col) { return cells_[static_cast<size_t>(row) * size_ + col]; }
    double At(int row, int col) const { return cells_[static_cast<size_t>(row) * size_ + col]; }
    const double* Row(int row) const { return cells_.data() + static_cast<size_t>(row) * size_; }
    double* Row(int row) { return cells_.data() + static_cast<size_t>(row) * size_; }
    // One pointer per row, for engine_set_mutation_matrix; valid until this matrix is destroyed
    // or assigned to.
    double** RowPointers() { return rows_.data(); }

    // Rows as vectors, the form the pairwise likelihoods and the simulation take.
    std::vector<std::vector<double>> ToRows() const;

private:
    void LinkRows();
    int size_ = 0;
    std::vector<double> cells_;
    std::vector<double*> rows_;
};

// One allele as the builders see it.
struct MutationAllele {
    std::string_view name;  // its numeric reading drives the extended stepwise model
    double frequency = 0.0;
};

// The parameters of one sex. Model numbers as allele systems store them (1..5, see mutation_model.h).
struct MutationParameters {
    double rate = 0.0;         // a: the probability that a transmitted allele mutates
    double range = 0.1;        // r: ratio of the probabilities of k+1 and k steps (models 3..5)
    double second_rate = 1e-6; // c: the rate of non-stepwise jumps (model 5)
    int model = 1;
};

// The outcome of a build: the matrix, or an empty matrix and the reason the parameters were refused.
struct MutationMatrixResult {
    MutationMatrix matrix;
    std::string error;  // empty on success
    bool Ok() const { return error.empty(); }
};

// The numeric value of an allele name as atof reads its leading part, locale-independently
// ("9.3" is 9.3, "OL" and "X" are 0). An allele whose value is 0 counts as non-numeric.
double AlleleNumericValue(std::string_view name);

// Checks the parameters of one model against an allele list: rates within [0, 1], a range the
// model's formula can use, frequencies that the model can divide by. Returns "" when they are usable.
std::string CheckMutationParameters(const MutationParameters& params, std::span<const MutationAllele> alleles);

// The full matrix (n or n + 1 rows) for models 1..5; a model number outside 1..5 gives the zero
// matrix with only the silent corner set. Parameters that would divide by zero, give NaN or a
// negative probability are refused (empty matrix, error set) rather than built.
// Model 5 treats an allele whose name has the same numeric value as the row's (10 and 10.0) as a
// jump target, so that every row sums to 1.
MutationMatrixResult BuildMutationMatrix(const MutationParameters& params, std::span<const MutationAllele> alleles,
                                         bool silent);

// As BuildMutationMatrix, except that model 5 shares the total rate a_i + c_i between the step
// and jump targets in the ratio (1 - c) S_i : c (the DVI module's variant).
MutationMatrixResult BuildDviMutationMatrix(const MutationParameters& params, std::span<const MutationAllele> alleles,
                                            bool silent);

// Cumulative rows for drawing mutated alleles: row i entry j = M[i][0] + ... + M[i][j]; with a silent
// allele every allele row ends with 1.0 and a last row of n zeros and 1.0 follows. Appended to out.
void AppendCumulativeRows(const MutationMatrix& m, int allele_count, bool silent, std::vector<std::vector<double>>& out);

// The names and frequencies of an allele list, as the builders take them.
std::vector<MutationAllele> AllelesOf(const ItemList<AlleleRecord>& list);

// The forms over an allele system's allele list (model numbers 1..5 as allele systems store them).
MutationMatrixResult BuildMutationMatrix(double rate, double range, double second_rate,
                                         const ItemList<AlleleRecord>& alleles, bool silent, int model);
MutationMatrixResult BuildDviMutationMatrix(const ItemList<AlleleRecord>& alleles, bool silent, double rate,
                                            double range, double second_rate, int model);
