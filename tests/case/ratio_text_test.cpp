// Products beyond the range of a double shown from their logarithms, in the form "%g" gives.

#include "case/ratio_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(RatioText, FromTheLogarithmAsPrintfWouldWriteIt) {
  const double ln10 = std::log(10.0);
  struct Row {
    double ln_value;
    int precision;
    const char* text;
  };
  const std::vector<Row> rows{
      {60 * std::log(5e5), 10, "8.67361738e+341"},         // 5^60 x 10^300
      {-60 * std::log(5e5), 10, "1.152921505e-342"},       // 2^60 / 10^360
      {std::log(9.9996) + 400 * ln10, 4, "1e+401"},        // the mantissa rounds up to 10
      {std::log(2.5) + 5 * ln10, 3, "2.5e+05"},            // two exponent digits at least
      {std::log(1.5) - 3 * ln10, 6, "1.5e-03"},
  };
  for (const Row& r : rows) EXPECT_EQ(RatioTextFromLog(r.ln_value, r.precision), r.text) << r.text;
}

TEST(RatioText, AProductLeavesTheDoubleRangeOnlyWhenItsLogarithmDoesNot) {
  LogProduct big;
  for (int i = 0; i < 60; ++i) big.Multiply(5e5);
  EXPECT_TRUE(big.OutOfRange());
  EXPECT_EQ(ProductText(big, 10, [](double) { return std::string("in range"); }), "8.67361738e+341");
  LogProduct small;
  for (int i = 0; i < 30; ++i) small.Multiply(5e5);
  EXPECT_FALSE(small.OutOfRange());
  EXPECT_NEAR(small.Value(), std::pow(5e5, 30), 1e-6 * std::pow(5e5, 30));
  LogProduct zero = big;
  zero.Multiply(0.0);
  EXPECT_FALSE(zero.OutOfRange());
  EXPECT_EQ(zero.Value(), 0.0);
}

}  // namespace
