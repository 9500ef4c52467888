// LRs beyond the range of a double: the scaled product, the comparisons and the one text every
// tool writes, against values worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/project/lr_value.h"

namespace {
const double kNoLog = std::nan("");
const double kInf = std::numeric_limits<double>::infinity();
}  // namespace

TEST(LrProduct, InRangeItIsThePlainProductBitForBit) {
    // Factors that force a rescale on the way (2^600 x 2^-600 x ...) and others that do not.
    const double factors[] = {0x1p+300, 0x1p+300, 3.7, 0x1p-300, 0x1p-299, 1.0 / 3.0, 1e-5, 12345.678};
    LrProduct product;
    double plain = 1.0, running = 1.0;
    for (double f : factors) {
        product.Multiply(f);
        running *= f;
    }
    plain = running;
    EXPECT_TRUE(product.InRange());
    EXPECT_EQ(product.Value(), plain);
    EXPECT_NEAR(product.Log(), std::log(plain), 1e-12);
}

TEST(LrProduct, BeyondTheRangeTheLogIsKept) {
    LrProduct big, small, zero;
    for (int s = 0; s < 200; ++s) {
        big.Multiply(100.0);     // 10^400
        small.Multiply(0.01);    // 10^-400
    }
    zero.Multiply(5.0);
    zero.Multiply(0.0);
    EXPECT_FALSE(big.InRange());
    EXPECT_EQ(big.Value(), kInf);
    EXPECT_NEAR(big.Log(), 400 * std::log(10.0), 1e-10);
    EXPECT_FALSE(small.InRange());
    EXPECT_EQ(small.Value(), 0.0);
    EXPECT_NEAR(small.Log(), -400 * std::log(10.0), 1e-10);
    EXPECT_TRUE(zero.InRange());  // a true 0 is an LR of 0, not an underflow
    EXPECT_EQ(zero.Log(), -kInf);
}

TEST(LrText, PrintfInRangeMantissaAndExponentBeyond) {
    const double ln10 = std::log(10.0);
    struct Case {
        double lr, ln_lr;
        int digits;
        const char* text;
    } cases[] = {
        {97.66, kNoLog, 8, "97.66"},
        {2500.0, kNoLog, 6, "2500"},
        {1.5e12, kNoLog, 6, "1.5e+12"},
        {0.0, kNoLog, 8, "0"},
        {0.0, -kInf, 8, "0"},                                  // a true 0
        {kInf, 400 * ln10, 8, "1e+400"},
        {kInf, 400 * ln10 + std::log(3.1622777), 8, "3.1622777e+400"},
        {0.0, -400 * ln10 + std::log(2.5), 6, "2.5e-400"},
        {kInf, 1000 * ln10 + std::log(9.9999999999), 6, "1e+1001"},  // the mantissa rounds up to 10
    };
    for (const Case& c : cases) EXPECT_EQ(LrText(c.lr, c.ln_lr, c.digits), c.text) << c.text;
}

// Every precision the reports offer, and logs that are no mantissa and exponent at all.
TEST(LrText, AnyPrecisionAndAnInfiniteLogGiveOneNumber) {
    const double ln10 = std::log(10.0);
    struct Case {
        double lr, ln_lr;
        int digits;
        const char* text;
    } cases[] = {
        {kInf, 400 * ln10 + std::log(9.6), 1, "1e+401"},   // at one digit 9.6 rounds to "1e+01"
        {kInf, 400 * ln10 + std::log(3.2), 1, "3e+400"},
        {0.0, -400 * ln10 + std::log(9.7), 1, "1e-399"},
        {kInf, 400 * ln10 + std::log(9.96), 2, "1e+401"},
        {kInf, 400 * ln10 + std::log(9.6), 0, "1e+401"},   // no digits: one, as printf's %.0g
        {kInf, kInf, 8, "inf"},                            // an infinite LR itself
        {kInf, kInf, 1, "inf"},
        {0.0, -kInf, 1, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(LrText(c.lr, c.ln_lr, c.digits), c.text) << c.text;
    // A log beyond the range of every integer type: the exponent is written as the whole number
    // it is, 10^300 / ln 10 = 4.342944819...e299.
    const std::string huge = LrText(kInf, 1e300, 6);
    EXPECT_EQ(huge.rfind("1e+434294481903", 0), 0u) << huge;
    EXPECT_EQ(huge.find_first_not_of("0123456789", 3), std::string::npos) << huge;
    EXPECT_EQ(huge.size(), 3u + 300u);
    const std::string tiny = LrText(0.0, -1e300, 6);
    EXPECT_EQ(tiny.rfind("1e-434294481903", 0), 0u) << tiny;
}

TEST(LrText, ComparisonsReadTheLogBeyondTheRange) {
    const double ln10 = std::log(10.0);
    EXPECT_TRUE(LrGreater(kInf, 401 * ln10, kInf, 400 * ln10));
    EXPECT_TRUE(LrGreater(kInf, 400 * ln10, 1e300, kNoLog));
    EXPECT_TRUE(LrGreater(1e-300, kNoLog, 0.0, -400 * ln10));
    EXPECT_TRUE(LrGreater(0.0, -400 * ln10, 0.0, -kInf));
    EXPECT_TRUE(LrMeetsLimit(kInf, 400 * ln10, 1e300));
    EXPECT_FALSE(LrMeetsLimit(0.0, -400 * ln10, 1e-300));
    EXPECT_TRUE(LrMeetsLimit(0.0, -400 * ln10, 0.0));
    EXPECT_FALSE(LrMeetsLimit(0.5, kNoLog, 1.0));
    EXPECT_TRUE(LrExceedsLimit(kInf, 400 * ln10, 1e300));
    EXPECT_FALSE(LrExceedsLimit(0.0, -400 * ln10, 1e-300));
    EXPECT_TRUE(LrExceedsLimit(0.0, -400 * ln10, 0.0));  // 10^-400 is above 0
    EXPECT_FALSE(LrExceedsLimit(0.0, -kInf, 0.0));
}

// A limit holds every LR equal to it up to the rounding of the last bits: the ratio of two equal
// likelihoods may come out 1 - 2^-53 or 1 + 2^-52. "At or above" keeps both, "strictly above"
// drops both; anything a printed digit could show stays on its side.
TEST(LrText, LimitsCountAnLrWithinRoundingAsEqual) {
    const double below = std::nextafter(1.0, 0.0), above = std::nextafter(1.0, 2.0);
    const double ln10 = std::log(10.0);
    struct Case {
        double lr, ln_lr, limit;
        bool meets, exceeds;
    } cases[] = {
        {1.0, kNoLog, 1.0, true, false},
        {below, kNoLog, 1.0, true, false},
        {above, kNoLog, 1.0, true, false},
        {0.3 * (1 - 4e-16), kNoLog, 0.3, true, false},
        {1.0 - 1e-9, kNoLog, 1.0, false, false},
        {1.0 + 1e-9, kNoLog, 1.0, true, true},
        {0.999999, kNoLog, 1.0, false, false},
        {0.0, kNoLog, 0.0, true, false},
        {1e-300, kNoLog, 0.0, true, true},
        {kInf, kNoLog, 1e6, true, true},
        {std::nan(""), kNoLog, 0.0, false, false},
        // Beyond the range the logs are compared, within the same tolerance.
        {kInf, 400 * ln10, 1e300, true, true},
        {0.0, -400 * ln10, 1e-300, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lr << " / " << c.limit);
        EXPECT_EQ(LrMeetsLimit(c.lr, c.ln_lr, c.limit), c.meets);
        EXPECT_EQ(LrExceedsLimit(c.lr, c.ln_lr, c.limit), c.exceeds);
        if (std::isnan(c.ln_lr)) {
            EXPECT_EQ(LrMeetsLimit(c.lr, c.limit), c.meets);
            EXPECT_EQ(LrExceedsLimit(c.lr, c.limit), c.exceeds);
        }
    }
}

TEST(LrText, LogSumExpGivesPosteriorsOfHugeWeights) {
    // Weights 10^400 and 10^399 beside a rest of 1: posteriors 10/11 and 1/11.
    const double ln10 = std::log(10.0);
    const double w[] = {400 * ln10, 399 * ln10};
    const double total = LogSumExp(w, 2, 0.0);
    EXPECT_NEAR(std::exp(w[0] - total), 10.0 / 11.0, 1e-12);
    EXPECT_NEAR(std::exp(w[1] - total), 1.0 / 11.0, 1e-12);
    const double none[] = {-kInf};
    EXPECT_NEAR(std::exp(-LogSumExp(none, 1, 0.0)), 1.0, 0.0);
}
