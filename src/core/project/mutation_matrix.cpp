#include "core/project/mutation_matrix.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "core/project/allele_record.h"
#include "core/project/item_list.h"
#include "core/project/mutation_model.h"

MutationMatrix::MutationMatrix(int size)
    : size_(size > 0 ? size : 0), cells_(static_cast<size_t>(size_) * size_, 0.0) {
    LinkRows();
}

MutationMatrix::MutationMatrix(const MutationMatrix& other) : size_(other.size_), cells_(other.cells_) { LinkRows(); }

MutationMatrix& MutationMatrix::operator=(const MutationMatrix& other) {
    if (this != &other) {
        size_ = other.size_;
        cells_ = other.cells_;
        LinkRows();
    }
    return *this;
}

void MutationMatrix::LinkRows() {
    rows_.resize(static_cast<size_t>(size_));
    for (int i = 0; i < size_; ++i) rows_[i] = Row(i);
}

std::vector<std::vector<double>> MutationMatrix::ToRows() const {
    std::vector<std::vector<double>> rows;
    rows.reserve(static_cast<size_t>(size_));
    for (int i = 0; i < size_; ++i) rows.emplace_back(Row(i), Row(i) + size_);
    return rows;
}

namespace {

// r^k by repeated multiplication, as the engine computes it: 0 for k below 0, 1 for k = 0.
double IntPower(double r, int k) {
    if (k < 0) return 0.0;
    double result = 1.0;
    for (int i = 0; i < k && result != 0.0; ++i) result *= r;  // once 0 it stays 0
    return result;
}

bool IsProbability(double x) { return std::isfinite(x) && x >= 0.0 && x <= 1.0; }

// Two allele values closer than this to a whole number of repeats are that many steps apart
// (5.2 and 8.2 differ by slightly less than 3 in binary floating point).
constexpr double kStepTolerance = 1e-7;

// How the extended stepwise model sees target j from row allele i.
struct TargetKind {
    bool step = false;  // whole number of repeats apart, both names numeric
    int steps = 0;      // that number (1 or more) when step
};

TargetKind ClassifyTarget(double vi, double vj) {
    TargetKind kind;
    if (vi == 0.0 || vj == 0.0) return kind;  // a non-numeric name: jump
    const double diff = vi - vj;
    const double whole = std::round(diff);
    // The same value under another name (10 and 10.0) is a jump target, not a step of 0 repeats:
    // that keeps its share of the row's mass instead of losing it.
    if (whole == 0.0 || std::fabs(diff - whole) > kStepTolerance) return kind;
    // A distance no int holds ("3000000000" against "15") is no stepwise mutation anyone could observe:
    // a jump, never converted (the conversion of such a value is undefined).
    if (std::fabs(whole) > static_cast<double>(std::numeric_limits<int>::max())) return kind;
    kind.step = true;
    kind.steps = static_cast<int>(std::fabs(whole));
    return kind;
}

std::vector<double> NumericValues(std::span<const MutationAllele> alleles) {
    std::vector<double> values;
    values.reserve(alleles.size());
    for (const MutationAllele& allele : alleles) values.push_back(AlleleNumericValue(allele.name));
    return values;
}

void FillEqual(MutationMatrix& m, int n, double a) {
    if (n == 1) {  // nothing to mutate to
        m.At(0, 0) = 1.0;
        return;
    }
    const double off = a / (n - 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m.At(i, j) = (i == j) ? 1.0 - a : off;
}

void FillIdentity(MutationMatrix& m, int n) {
    for (int i = 0; i < n; ++i) m.At(i, i) = 1.0;
}

void FillProportional(MutationMatrix& m, std::span<const MutationAllele> alleles, double a) {
    const int n = static_cast<int>(alleles.size());
    if (a == 0.0) return FillIdentity(m, n);
    double s = 0.0;
    for (const MutationAllele& allele : alleles) s += allele.frequency * (1.0 - allele.frequency);
    if (s <= 0.0) {  // one allele of frequency 1: nothing to mutate to (other cases are refused)
        for (int i = 0; i < n; ++i) m.At(i, i) = 1.0;
        return;
    }
    const double k = a / s;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m.At(i, j) = (i == j) ? 1.0 - k + k * alleles[i].frequency : k * alleles[j].frequency;
}

void FillStepwise(MutationMatrix& m, int n, double a, double r) {
    if (n == 1 || a == 0.0) return FillIdentity(m, n);  // nothing mutates: the range is not used
    for (int i = 0; i < n; ++i) {
        // Normalises the geometric weights r^|i-j| of row i over both sides of the diagonal.
        const double k = (1.0 - r) * a / r / (2.0 - IntPower(r, i) - IntPower(r, n - 1 - i));
        for (int j = 0; j < n; ++j) m.At(i, j) = (i == j) ? 1.0 - a : k * IntPower(r, std::abs(i - j));
    }
}

void FillStepwiseStationary(MutationMatrix& m, std::span<const MutationAllele> alleles, double a, double r) {
    const int n = static_cast<int>(alleles.size());
    if (n == 1 || a == 0.0) return FillIdentity(m, n);
    const double big_k = 0.5 * a * (1.0 - r) * (1.0 - r) / r / (n - n * r - 1.0 + IntPower(r, n));
    for (int i = 0; i < n; ++i) {
        double off = 0.0;
        for (int j = 0; j < n; ++j) {
            if (j == i) continue;
            m.At(i, j) = big_k * IntPower(r, std::abs(i - j)) / alleles[i].frequency;
            off += m.At(i, j);
        }
        m.At(i, i) = 1.0 - off;  // p_i M_ij = K r^|i-j| is symmetric: the frequencies are stationary
    }
}

// Step and jump targets of row i of the extended stepwise model.
struct RowTargets {
    std::vector<TargetKind> kinds;
    double step_weight = 0.0;  // S_i: sum of r^k over the step targets
    int jumps = 0;             // J_i
};

RowTargets ClassifyRow(const std::vector<double>& values, int i, double r) {
    const int n = static_cast<int>(values.size());
    RowTargets row;
    row.kinds.resize(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        if (j == i) continue;
        row.kinds[j] = ClassifyTarget(values[i], values[j]);
        if (row.kinds[j].step)
            row.step_weight += IntPower(r, row.kinds[j].steps);
        else
            ++row.jumps;
    }
    return row;
}

void FillExtended(MutationMatrix& m, std::span<const MutationAllele> alleles, double a, double r, double c, bool dvi) {
    const int n = static_cast<int>(alleles.size());
    const std::vector<double> values = NumericValues(alleles);
    for (int i = 0; i < n; ++i) {
        const RowTargets row = ClassifyRow(values, i, r);
        const double ai = (row.jumps == n - 1) ? 0.0 : a;
        const double ci = (row.jumps == 0) ? 0.0 : c;
        m.At(i, i) = 1.0 - ai - ci;
        if (!dvi) {
            for (int j = 0; j < n; ++j) {
                if (j == i) continue;
                // With a = 0 no step mass exists and the range is never used.
                m.At(i, j) = row.kinds[j].step ? (ai == 0.0 ? 0.0 : ai * IntPower(r, row.kinds[j].steps) / row.step_weight)
                                               : ci / row.jumps;
            }
            continue;
        }
        // The DVI variant shares the row's total rate between steps and jumps as (1 - c) S_i : c.
        const double w = row.jumps > 0 ? (1.0 - c) * row.step_weight + c : row.step_weight;
        if (w == 0.0) continue;  // no target can receive mass: the row keeps it on the diagonal
        for (int j = 0; j < n; ++j) {
            if (j == i) continue;
            m.At(i, j) = row.kinds[j].step ? (ai + ci) * (1.0 - ci) * IntPower(r, row.kinds[j].steps) / w
                                           : (ai + ci) * ci / (w * row.jumps);
        }
    }
}

MutationMatrixResult Build(const MutationParameters& params, std::span<const MutationAllele> alleles, bool silent,
                           bool dvi) {
    MutationMatrixResult result;
    result.error = CheckMutationParameters(params, alleles);
    if (!result.Ok()) return result;
    const int n = static_cast<int>(alleles.size());
    result.matrix = MutationMatrix(silent ? n + 1 : n);
    MutationMatrix& m = result.matrix;
    switch (params.model) {
        case 1: FillEqual(m, n, params.rate); break;
        case 2: FillProportional(m, alleles, params.rate); break;
        case 3: FillStepwise(m, n, params.rate, params.range); break;
        case 4: FillStepwiseStationary(m, alleles, params.rate, params.range); break;
        case 5: FillExtended(m, alleles, params.rate, params.range, params.second_rate, dvi); break;
        default: break;  // a user matrix or unknown model: nothing to build
    }
    // A high rate against rare alleles (models 2 and 4) can push an entry outside [0, 1].
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (!(m.At(i, j) >= 0.0 && m.At(i, j) <= 1.0)) {
                result.matrix = MutationMatrix();
                result.error = "The mutation rate is too high for the frequency of allele " +
                               std::string(alleles[i].name) + ": a mutation probability falls outside 0..1.";
                return result;
            }
    if (silent) m.At(n, n) = 1.0;
    return result;
}

}  // namespace

double AlleleNumericValue(std::string_view name) {
    size_t i = 0;
    while (i < name.size() && std::isspace(static_cast<unsigned char>(name[i]))) ++i;
    bool negative = false;
    if (i < name.size() && (name[i] == '+' || name[i] == '-')) {
        negative = name[i] == '-';
        ++i;
    }
    if (i >= name.size() || !(std::isdigit(static_cast<unsigned char>(name[i])) || name[i] == '.')) return 0.0;
    double v = 0.0;
    auto [end, ec] = std::from_chars(name.data() + i, name.data() + name.size(), v, std::chars_format::general);
    if (ec != std::errc() || !std::isfinite(v)) return 0.0;
    return negative ? -v : v;
}

std::string CheckMutationParameters(const MutationParameters& params, std::span<const MutationAllele> alleles) {
    const int model = params.model;
    if (model < 1 || model > 5) return "";  // nothing is built from the parameters
    const int n = static_cast<int>(alleles.size());
    if (!IsProbability(params.rate)) return "The mutation rate must lie between 0 and 1.";
    // Only the models proportional to frequency and stationary stepwise read the frequencies; the
    // others are built alike from frequencies not yet normalised (a reload normalises afterwards).
    if (model == 2 || model == 4)
        for (const MutationAllele& allele : alleles)
            if (!IsProbability(allele.frequency)) return "An allele frequency is not between 0 and 1.";
    if (n <= 1) return "";  // at most one allele: nothing mutates
    if (model == 5 && !IsProbability(params.second_rate)) return "The second mutation rate must lie between 0 and 1.";
    if (model == 5 && params.rate + params.second_rate > 1.0) return "The two mutation rates together exceed 1.";
    if (params.rate == 0.0) return "";  // nothing mutates stepwise: range and frequencies are not used
    switch (model) {
        case 2: {
            double s = 0.0;
            for (const MutationAllele& allele : alleles) s += allele.frequency * (1.0 - allele.frequency);
            if (s <= 0.0)
                return "The model proportional to frequency needs at least two alleles with a frequency above 0.";
            return "";
        }
        case 3:
            if (!(params.range > 0.0 && params.range < 1.0)) return "The mutation range must lie strictly between 0 and 1.";
            return "";
        case 4: {
            if (!(params.range > 0.0 && params.range < 1.0)) return "The mutation range must lie strictly between 0 and 1.";
            for (const MutationAllele& allele : alleles)
                if (allele.frequency <= 0.0)
                    return "The stationary stepwise model needs every allele frequency above 0 (allele " +
                           std::string(allele.name) + ").";
            return "";
        }
        case 5:
            if (!(params.range > 0.0 && params.range <= 1.0)) return "The mutation range must lie above 0 and at most 1.";
            return "";
        default: return "";
    }
}

MutationMatrixResult BuildMutationMatrix(const MutationParameters& params, std::span<const MutationAllele> alleles,
                                         bool silent) {
    return Build(params, alleles, silent, false);
}

MutationMatrixResult BuildDviMutationMatrix(const MutationParameters& params, std::span<const MutationAllele> alleles,
                                            bool silent) {
    return Build(params, alleles, silent, true);
}

void AppendCumulativeRows(const MutationMatrix& m, int allele_count, bool silent, std::vector<std::vector<double>>& out) {
    const int n = allele_count;
    for (int i = 0; i < n; ++i) {
        std::vector<double> row(static_cast<size_t>(silent ? n + 1 : n));
        double sum = 0.0;
        for (int j = 0; j < n; ++j) {
            sum += m.At(i, j);
            row[j] = sum;
        }
        if (silent) row[n] = 1.0;
        out.push_back(std::move(row));
    }
    if (silent) {
        std::vector<double> last(static_cast<size_t>(n + 1), 0.0);
        last[n] = 1.0;
        out.push_back(std::move(last));
    }
}

std::vector<MutationAllele> AllelesOf(const ItemList<AlleleRecord>& list) {
    std::vector<MutationAllele> alleles;
    for (const AlleleRecord& allele : list) alleles.push_back({allele.name, allele.frequency});
    return alleles;
}

MutationMatrixResult BuildMutationMatrix(double rate, double range, double second_rate,
                                         const ItemList<AlleleRecord>& alleles, bool silent, int model) {
    return BuildMutationMatrix({rate, range, second_rate, model}, AllelesOf(alleles), silent);
}

MutationMatrixResult BuildDviMutationMatrix(const ItemList<AlleleRecord>& alleles, bool silent, double rate,
                                            double range, double second_rate, int model) {
    return BuildDviMutationMatrix({rate, range, second_rate, model}, AllelesOf(alleles), silent);
}
