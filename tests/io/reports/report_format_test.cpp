#include "io/reports/report_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

TEST(PadSpaces, GivesAtLeastOneBlank) {
    EXPECT_EQ(PadSpaces(3), "   ");
    EXPECT_EQ(PadSpaces(1), " ");
    EXPECT_EQ(PadSpaces(0), " ");
    EXPECT_EQ(PadSpaces(-5), " ");
}

TEST(SimplePosteriorText, EdgeFormats) {
    struct Case { double posterior; const char* text; };
    const Case cases[] = {
        {0.999999, "1"},            // exactly the limit: "%.4g"
        {0.99995, "0.999950"},      // between 0.9999 and 0.999999: "%f"
        {0.9999995, ">0.999999"},   // above the limit
        {0.9999999, ">0.999999"},
        {0.9999, "0.9999"},         // not above 0.9999: "%.4g"
        {0.5, "0.5"},
        {0.123456, "0.1235"},
        {0.0, "0"},
        {1.0, ">0.999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posterior);
        EXPECT_EQ(SimplePosteriorText(c.posterior), c.text);
    }
}

TEST(DetailedPosteriorText, NinesWhenTheRestIsBelowOneUnit) {
    EXPECT_EQ(DetailedPosteriorText(1.0 - 1e-12, 10), ">0.9999999999");
    EXPECT_EQ(DetailedPosteriorText(1.0, 10), ">0.9999999999");
    EXPECT_EQ(DetailedPosteriorText(0.5, 10), "0.5");
    EXPECT_EQ(DetailedPosteriorText(0.25, 3), "0.25");
    EXPECT_EQ(DetailedPosteriorText(0.9995, 3), ">0.999");  // 1000 x 0.0005 = 0.5
    EXPECT_EQ(DetailedPosteriorText(1.0 / 3.0, 4), "0.3333");
    // The number itself takes the report stream's precision, which other reports may set apart.
    EXPECT_EQ(DetailedPosteriorText(1.0 / 3.0, 4, 6), "0.333333");
    EXPECT_EQ(DetailedPosteriorText(0.99995, 4, 6), ">0.9999");
}

TEST(LrFileText, WindowsExponentFormWithoutLeadingZeros) {
    struct Case { double lr; const char* text; };
    const Case cases[] = {
        {5.0, "         5"},
        {1.5e12, "  1.5E+12"},
        {5e-7, "    5E-7"},
        {1e100, "    1E+100"},
        {123456.789, "123456.789"},
        {2.5e-10, "  2.5E-10"},
        {1234567890123.0, "1.23456789E+12"},
        {-1.0, "        -1"},
        {0.0, "         0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lr);
        EXPECT_EQ(LrFileText(c.lr), c.text);
    }
}

TEST(MarkerRatio, SentinelsAndZeros) {
    EXPECT_EQ(MarkerRatio(0.02, 0.01), 2.0);
    EXPECT_EQ(MarkerRatio(-1.0, -1.0), 1.0);          // neither pedigree used the marker
    EXPECT_FALSE(MarkerRatio(-1.0, 0.01).has_value()); // zero likelihood under the compared one
    EXPECT_FALSE(MarkerRatio(0.01, -1.0).has_value()); // zero likelihood under the reference
    EXPECT_FALSE(MarkerRatio(0.01, 0.0).has_value());  // never a division by zero
    EXPECT_FALSE(MarkerRatio(0.0, 0.0).has_value());
    EXPECT_EQ(MarkerRatio(0.0, 0.5), 0.0);
    EXPECT_FALSE(MarkerRatio(std::numeric_limits<double>::quiet_NaN(), 0.5).has_value());
}

TEST(NowText, CtimeFormInLocalTime) {
    // A fixed moment in a fixed zone: Thursday 5 March 2026, 09:04:03 UTC.
    const char* old = std::getenv("TZ");
    std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(NowText(1772701443), "Thu Mar  5 09:04:03 2026\n");
    EXPECT_EQ(NowText(1772701443 + 10 * 86400), "Sun Mar 15 09:04:03 2026\n");
    setenv("TZ", "CET-1", 1);
    tzset();
    EXPECT_EQ(NowText(1772701443), "Thu Mar  5 10:04:03 2026\n");  // local, not UTC
    if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
    EXPECT_EQ(NowText().size(), 25u);
}
