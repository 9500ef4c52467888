/*
 * Checks how allele names read from any source are brought to one held form, and how the changes
 * this makes are reported. HeldAlleleName maps each read text to its held form, and
 * IsHeldAlleleName accepts every result. AlleleNameChanges collects notes tagged with a FileLine
 * and turns them into one message. CollapsedAlleleMessage builds a separate message, and the tests
 * check that it is short and stays on one line.
 */
#include "core/project/allele_name.h"

#include <gtest/gtest.h>

#include <string>

// The table shows the rules: a comma becomes a point ("17,2" to "17.2"), a trailing zero fraction
// goes ("16.0" to "16"), large numbers are held to six significant digits ("1234567" to
// "1.23457e+06"), and non-numeric text is trimmed but otherwise kept.
TEST(AlleleName, HeldFormOfNamesFromEveryDoor) {
    const struct { const char* read; const char* held; } cases[] = {
        {"16", "16"},          {"16.0", "16"},     {"9.30", "9.3"},      {"15a", "15"},
        {"9.9.9", "9.9"},      {"3000000000", "3e+09"}, {"17,2", "17.2"}, {"1,2,3", "1.2"},
        {"07", "07"},          {"0,5", "0.5"},     {"0", "0"},           {"-1", "-1"},
        {"-1.0", "-1"},        {"+5", "5"},        {" 16", "16"},        {".5", "0.5"},
        {"-1a", "-1"},         {"-1e0", "-1"},     {"OL ", "OL"},        {" OL\t", "OL"},
        {"OL\r", "OL"},        {"16 ", "16"},      {" ", " "},           {"Q R", "Q R"},
        {"OL", "OL"},          {"a,b", "a.b"},     {"X", "X"},           {"", ""},
        {"1e999", "1e999"},    {"inf", "inf"},     {"1234567", "1.23457e+06"}, {"<8", "<8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HeldAlleleName(c.read), c.held) << c.read;
        // Held once is held: the reader keeps what every other door gave the project.
        EXPECT_EQ(HeldAlleleName(HeldAlleleName(c.read)), HeldAlleleName(c.read)) << c.read;
        // Every held form is accepted as held, including "" and " ".
        EXPECT_TRUE(IsHeldAlleleName(c.held)) << c.held;
    }
}

TEST(AlleleName, ChangesAreListedWithFileAndLineAndCut) {
    AlleleNameChanges changes;
    EXPECT_TRUE(changes.Empty());
    // 22 notes go in, and the message lists only the first 20, then "... and 2 more" for the
    // remaining 22 − 20.
    for (int line = 1; line <= 22; ++line) changes.Note(FileLine("f.txt", line), "vWA", "16.0", "16");
    const std::string message = changes.Message();
    EXPECT_NE(message.find("f.txt, line 1: allele \"16.0\" of \"vWA\" is held as \"16\""), std::string::npos);
    EXPECT_NE(message.find("line 20:"), std::string::npos);
    EXPECT_EQ(message.find("line 21:"), std::string::npos);
    EXPECT_NE(message.find("... and 2 more"), std::string::npos);
    // With an empty file name, only the line number is given.
    EXPECT_EQ(FileLine("", 4), "line 4");
}

TEST(AlleleName, ALongNameIsQuotedShortInEveryMessage) {
    // A file can hold a name of any length; a message quotes its start, never the whole of it.
    const std::string long_name(200000, 'A');
    const std::string accented = std::string(39, 'a') + "\xC3\xA9\xC3\xA9";  // 41 characters, 43 bytes
    AlleleNameChanges changes;
    changes.Note(FileLine("f.txt", 2), "vWA", long_name + "1", "held");
    changes.NoteKept(FileLine("f.txt", 3), long_name, "x", long_name);
    changes.Note(FileLine("f.txt", 4), "vWA", accented, "a");
    const std::string message = changes.Message() + CollapsedAlleleMessage("f.txt, line 5", "vWA", long_name, "X");
    // Names of 200000 characters still give a message under 1000 bytes, because each quote is cut
    // short.
    EXPECT_LT(message.size(), 1000u);
    // The long name appears as its first 40 characters followed by "...".
    EXPECT_NE(message.find("allele \"" + std::string(40, 'A') + "...\" of \"vWA\""), std::string::npos) << message;
    // Cut after 40 characters, not inside the second byte of one.
    EXPECT_NE(message.find("\"" + std::string(39, 'a') + "\xC3\xA9...\""), std::string::npos);
    // A newline inside a name must not break the message across lines.
    EXPECT_EQ(CollapsedAlleleMessage("w", "S", "a\nb", "a\nb").find('\n'), std::string::npos);
}
