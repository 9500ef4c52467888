// A file's text decoded a piece at a time is the text decoded whole: the same characters, the same
// notice naming the same lines, the same refusal, wherever the pieces end (inside a UTF-8 sequence,
// inside the byte-order mark, between a CR and its LF).
#include "io/text/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

struct Pieced {
    std::string text;
    std::string notice;
    std::string refusal;
};

Pieced DecodeInPieces(std::string_view bytes, std::size_t piece, TextCheck check) {
    TextDecoder decoder("f.gnr", check);
    Pieced out;
    bool going = true;
    std::size_t at = 0;
    do {
        const std::string_view part = bytes.substr(at, piece);
        at += part.size();
        going = decoder.Feed(part, at >= bytes.size(), &out.text);
    } while (going && at < bytes.size());
    if (!going) return Pieced{{}, {}, decoder.refusal()};
    out.notice = decoder.Notice();
    return out;
}

const std::string kInputs[] = {
    "",
    "\xEF\xBB\xBF",
    "\xEF\xBB",
    "\xEF\xBB\xBF\"Output\"\nline\n",
    "\xFF\xFE" "a\0b\0",
    "plain\r\ntext\r\n",
    "M\xc3\xbcller\nJ\xf6rg\n\xe2\x82\xac and \xf0\x9f\x98\x80\n",  // UTF-8, one Windows-1252 byte, 3 and 4 bytes
    "cut \xe2\x82",                                                 // a sequence cut by the end of the file
    "\xc3\n\xc3\xa9\xe9\n\x80\x81\n\n\n\xff\n\xf6\n\xe4",           // fallbacks on many lines
    std::string("late \xe9\nNUL\0here\n", 15),
    "esc \x1b[0m and \x7f\n",                                        // control characters
    "\xed\xa0\x80 surrogate, \xc0\xaf overlong, \xf4\x90\x80\x80 beyond\n",
};

TEST(TextDecoder, PiecesGiveWhatTheWholeGives) {
    for (const std::string& bytes : kInputs) {
        for (TextCheck check : {TextCheck::kNoNul, TextCheck::kNames}) {
            const DecodedText whole = DecodeText(bytes, "f.gnr", check);
            for (std::size_t piece = 1; piece <= 9; ++piece) {
                SCOPED_TRACE(testing::Message() << "input \"" << bytes << "\", piece " << piece);
                const Pieced pieced = DecodeInPieces(bytes, piece, check);
                EXPECT_EQ(pieced.text, whole.text);
                EXPECT_EQ(pieced.notice, whole.notice);
                EXPECT_EQ(pieced.refusal, whole.refusal);
            }
        }
    }
}

TEST(TextDecoder, AFileCheckedAndStreamedAsWhenReadWhole) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("genarium_decoder_" + std::to_string(::getpid()) + ".gnr");
    for (const std::string& bytes : kInputs) {
        std::ofstream(path, std::ios::binary) << bytes;
        const TextFile whole = ReadTextFile(path, TextCheck::kNoNul);
        std::size_t size = 0;
        const TextFile checked = CheckTextFile(path, TextCheck::kNoNul, &size);
        EXPECT_EQ(checked.status, whole.status);
        EXPECT_EQ(checked.notice, whole.notice);
        EXPECT_EQ(checked.refusal, whole.refusal);
        EXPECT_TRUE(checked.text.empty());
        EXPECT_EQ(size, bytes.size());
        for (std::size_t piece : {1, 2, 5, 4096}) {
            DecodedFileBuffer buffer(path, TextCheck::kNoNul, piece);
            std::istream in(&buffer);
            const std::string streamed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(buffer.failed(), whole.status == TextFileStatus::kRefused);
            EXPECT_EQ(buffer.refusal(), whole.refusal);
            // A refused file gives no text past the refusal; an accepted one gives all of it.
            if (whole.status == TextFileStatus::kRead) { EXPECT_EQ(streamed, whole.text); }
        }
    }
    std::filesystem::remove(path);
    const TextFile missing = CheckTextFile(path, TextCheck::kNoNul);
    EXPECT_EQ(missing.status, TextFileStatus::kUnreadable);
}

}  // namespace
