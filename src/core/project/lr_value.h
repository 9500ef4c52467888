#pragma once
// Likelihood ratios that may lie beyond the range of a double.
//
// A product over many informative systems (a direct reference typed at a few hundred markers)
// passes 10^308, and a product of many small values passes 10^-308: a plain product of doubles
// then reads inf or 0, and every posterior computed from it is NaN or 0. The searches keep their
// products in an LrProduct, store an LR as a double where it fits and by its natural log where
// it does not, compute posteriors from logs, and write every LR through LrText.

#include <cmath>
#include <string>

// A product of factors kept as mantissa x 2^exponent. Scaling by powers of two is exact, so where
// the plain product of doubles stays in range, Value() is that product bit for bit.
class LrProduct {
public:
    void Multiply(double factor) {
        mantissa_ *= factor;
        if (mantissa_ > kHigh || (mantissa_ < kLow && mantissa_ > 0.0)) Rescale();
    }
    void Multiply(const LrProduct& other) {
        mantissa_ *= other.mantissa_;
        exponent_ += other.exponent_;
        if (mantissa_ > kHigh || (mantissa_ < kLow && mantissa_ > 0.0)) Rescale();
    }
    // The product a hot loop kept itself as mantissa x 2^exponent (see RescaleIfFar).
    static LrProduct FromParts(double mantissa, long long exponent) {
        LrProduct product;
        product.mantissa_ = mantissa;
        product.exponent_ = exponent;
        return product;
    }
    // For a loop that multiplies plain doubles and rescales now and then: moves mantissa back to
    // [0.5, 1) (adding to exponent) when it has left [2^-512, 2^512].
    static void RescaleIfFar(double& mantissa, long long& exponent) {
        if (mantissa > kHigh || (mantissa < kLow && mantissa > 0.0)) {
            int e = 0;
            mantissa = std::frexp(mantissa, &e);
            exponent += e;
        }
    }
    // How many factors whose binary exponents are at most max_exponent in size (std::ilogb) such a
    // loop may multiply between two RescaleIfFar calls and stay where scaling is exact.
    static int FactorsBetweenRescales(int max_exponent) {
        return max_exponent < 0 || max_exponent >= 509 ? 1 : 509 / (max_exponent + 1);
    }
    // The product as a double: inf or 0 beyond the double's range.
    double Value() const { return exponent_ == 0 ? mantissa_ : ScaledValue(); }
    // ln of the product; -inf for 0, NaN for a NaN factor.
    double Log() const;
    // True when Value() is the product itself (finite, and 0 only when a factor was 0).
    bool InRange() const;

private:
    static constexpr double kHigh = 0x1p+512;
    static constexpr double kLow = 0x1p-512;
    void Rescale();
    double ScaledValue() const;
    double mantissa_ = 1.0;
    long long exponent_ = 0;
};

// True when lr itself is the LR (not an overflowed inf or an underflowed 0 standing for a value
// that ln_lr holds). ln_lr NaN: no log kept, lr is the LR.
bool LrFits(double lr, double ln_lr);
// ln LR from the pair (lr, ln_lr) a record keeps.
double LrLog(double lr, double ln_lr);

// The limits and thresholds of the searches (DVI match limit and Apply threshold, blind search,
// familial searching and its subsets, the DVI quick scan) compare an LR with a typed number. An
// LR that equals the number in exact arithmetic often comes out a few units in the last place off
// it: two equal likelihoods computed along different paths give a ratio of 1 - 2^-52, a product
// over markers carries one rounding per factor. So every such test counts an LR within a relative
// kLrLimitTolerance of the limit as equal to it. 1e-12 lies far above the rounding of any product
// or ratio the searches form (a few hundred roundings of 1.1e-16 each) and far below any difference
// that the six digits of a list show, so no LR that is meant to differ from the limit is moved
// across it.
inline constexpr double kLrLimitTolerance = 1e-12;

// The lowest and highest values a double LR may take and still count as equal to `limit`.
inline double LrLimitFloor(double limit) {
    return limit > 0.0 ? limit * (1.0 - kLrLimitTolerance) : limit * (1.0 + kLrLimitTolerance);
}
inline double LrLimitCeiling(double limit) {
    return limit > 0.0 ? limit * (1.0 + kLrLimitTolerance) : limit * (1.0 - kLrLimitTolerance);
}
// An LR at or above the limit, up to rounding (DVI match limit, familial searching). inf meets every
// finite limit; NaN meets none.
inline bool LrMeetsLimit(double lr, double limit) { return lr >= LrLimitFloor(limit); }
// An LR strictly above the limit, beyond rounding (blind search, the DVI quick scan): an LR that
// equals the limit up to rounding does not exceed it.
inline bool LrExceedsLimit(double lr, double limit) { return lr > LrLimitCeiling(limit); }
// The same for an LR kept as the pair (lr, ln_lr) of a record: where lr does not hold the LR, its
// log is compared with the limit's, the tolerance then being absolute on the log scale.
bool LrMeetsLimit(double lr, double ln_lr, double limit);
bool LrExceedsLimit(double lr, double ln_lr, double limit);
// True when LR a is strictly above LR b.
bool LrGreater(double lr_a, double ln_a, double lr_b, double ln_b);

// The one text of an LR in every tool's lists and reports: printf's "%.<digits>g" where the LR
// fits a double, else its mantissa and decimal exponent from ln LR in the same form
// ("3.1622777e+400"). ln_lr NaN: lr is written as it is.
std::string LrText(double lr, double ln_lr, int digits);

// ln(exp(ln_rest) + sum of exp(ln_values[i])) without forming an exp that could overflow
// (log-sum-exp): a posterior is then exp(ln weight - this). ln_rest = -inf: no other weight.
double LogSumExp(const double* ln_values, int count, double ln_rest);
