#pragma once
// A mutation matrix the user supplies as a text file: one line per allele of the system, in the
// system's allele order, each with one probability per allele separated by tabs (or blanks);
// row i gives the probabilities that allele i is passed on as each allele.

#include <string>

#include "core/project/allele_system.h"

struct UserMatrixRead {
    SharedMatrix matrix;  // n x n over the named alleles; null when refused
    std::string message;  // why the file was refused (shown under "Error"); empty on success
};

// The tolerance of a row sum: floating sums of exact decimal rows (0.7 + 0.2 + 0.1) miss 1.0
// by an ulp or two.
inline constexpr double kUserMatrixRowTolerance = 1e-9;

// Reads exactly n rows of n numbers in [0, 1], each row summing to 1 within the tolerance; blank
// lines at the end are ignored. A row that does not sum to 1 gives "Row does not sum up to 1" with
// the file and line after it; anything else gives a message naming the file, the line, what was
// expected and what was found.
// Nothing is written anywhere.
UserMatrixRead ReadUserMatrixFile(const std::string& path, int n);
// The same over the file's text; `file_name` names it in messages.
UserMatrixRead ParseUserMatrix(const std::string& text, int n, const std::string& file_name);

// The matrix over every allele the engines see: the named alleles' matrix, plus, with a silent
// allele, a last row and column that are 0 except 1.0 in the corner. Null when named is null.
SharedMatrix WithSilentAllele(const SharedMatrix& named, bool silent);
// The matrix with the row and column of allele `from` moved to position `to` (0-based), the
// others keeping their order; the matrix itself when either position is outside it.
SharedMatrix MoveAlleleInMatrix(const SharedMatrix& matrix, int from, int to);
// The named alleles' part of a stored matrix of n named alleles (the silent row and column
// dropped when the stored one has them). Null when it fits neither n nor n + 1.
SharedMatrix NamedAllelePart(const SharedMatrix& stored, int n);
