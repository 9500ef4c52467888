// Names in messages are cut after 40 characters, never inside a character: a name of "x" and thirty
// "Å" (61 bytes) is shown whole, and a longer one ends at a character boundary before "...".

#include "core/project/message_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Times(int n, const std::string& piece) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

}  // namespace

TEST(MessageName, CutsAfterFortyCharactersAtACharacterBoundary) {
    struct Case {
        const char* what;
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        {"short", "Father", "Father"},
        {"x and thirty Å (61 bytes, 31 characters)", "x" + Times(30, "Å"), "x" + Times(30, "Å")},
        {"forty Å", Times(40, "Å"), Times(40, "Å")},
        {"forty-one Å", Times(41, "Å"), Times(40, "Å") + "..."},
        {"x and fifty Å", "x" + Times(50, "Å"), "x" + Times(39, "Å") + "..."},
        {"three-byte characters", Times(45, "€"), Times(40, "€") + "..."},
        {"four-byte characters", Times(41, "\xF0\x9F\x98\x80"), Times(40, "\xF0\x9F\x98\x80") + "..."},
        {"thirty-nine ASCII and a two-byte character", std::string(39, 'a') + "Å" + "b",
         std::string(39, 'a') + "Å..."},
        {"control characters shown as ?", "a\tb\x7F" "c", "a?b?c"},
        {"fifty ASCII", std::string(50, 'z'), std::string(40, 'z') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageName(c.name), c.shown);
        EXPECT_EQ(QuotedMessageName(c.name), "\"" + c.shown + "\"");
    }
}
