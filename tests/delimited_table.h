#pragma once
// Helpers of the tests that check what the program writes for other programs and for readers: a
// strict reader of tables separated by ';' or TAB as RFC 4180 reads them, the same check by Python's
// csv module where a Python 3 is found, the names that break a careless writer, and a check that
// the columns of a fixed-width report line up by the characters a reader sees.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/project/text_columns.h"

namespace names_in_files {

struct DelimitedTable {
    std::vector<std::vector<std::string>> rows;
    std::string error;  // empty when the text is a well-formed table
};

// Reads the text as RFC 4180 does with the given separator: a field in double quotes may hold the
// separator, line breaks and doubled quotes; a quote anywhere else, text after a closing quote or an
// unclosed quote is an error. A record ends at LF or CR LF; an empty line is a record without fields
// (as Python's reader gives it). With `quoting` off every character is taken as written (a table
// without quoting, such as the program's own DNA table).
inline DelimitedTable ReadDelimited(std::string_view text, char separator, bool quoting = true) {
    DelimitedTable table;
    std::vector<std::string> row;
    std::string field;
    bool in_row = false;
    std::size_t i = 0;
    auto end_row = [&] {
        if (in_row) row.push_back(field);
        table.rows.push_back(row);
        row.clear();
        field.clear();
        in_row = false;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (quoting && c == '"' && field.empty()) {
            // A quoted field: up to the closing quote, doubled quotes standing for one.
            ++i;
            for (;;) {
                if (i >= text.size()) return {{}, "a quoted field that is never closed"};
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            in_row = true;
            if (i < text.size() && text[i] != separator && text[i] != '\n' && text[i] != '\r')
                return {{}, "text after a closing quote"};
            continue;
        }
        if (c == separator) {
            row.push_back(field);
            field.clear();
            in_row = true;
            ++i;
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            end_row();
            i += c == '\r' ? 2 : 1;
        } else if (c == '\r') {
            return {{}, "a carriage return inside a field"};
        } else {
            if (quoting && c == '"') return {{}, "a quote inside a field"};
            field += c;
            in_row = true;
            ++i;
        }
    }
    if (in_row) end_row();
    return table;
}

// The tables a test wrote, checked by Python's csv module (strict, UTF-8) at the test's end (Check),
// where a Python 3 can be run: every file must read, with the rows the strict reader found. One
// Python for all the files of a test, as starting one costs more than reading them.
class PythonCsvCheck {
public:
    void Add(const std::string& path, char separator, std::vector<std::size_t> lengths) {
        files_.push_back({path, separator, std::move(lengths)});
    }
    void Check() {
        if (files_.empty()) return;
        std::string command =
            "python3 -c 'import csv, sys\n"
            "for path, separator in zip(sys.argv[1::2], sys.argv[2::2]):\n"
            "    print(\"file\")\n"
            "    with open(path, newline=\"\", encoding=\"utf-8\") as f:\n"
            "        for row in csv.reader(f, delimiter=\"\\t\" if separator == \"tab\" else \";\", strict=True):\n"
            "            print(len(row))'";
        for (const File& file : files_)
            command += " '" + file.path + "' " + (file.separator == '\t' ? "tab" : "semicolon");
        FILE* pipe = popen((command + " 2>&1").c_str(), "r");
        if (pipe == nullptr) return;
        std::string output;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        const int status = pclose(pipe);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return;  // no Python 3 here
        ASSERT_EQ(status, 0) << "Python's csv reader refused a table:\n" << output;
        std::vector<std::vector<std::size_t>> read;
        std::size_t start = 0;
        for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = output.substr(start, end - start);
            if (line == "file") read.emplace_back();
            else if (!read.empty()) read.back().push_back(std::stoul(line));
        }
        ASSERT_EQ(read.size(), files_.size()) << output;
        for (std::size_t i = 0; i < files_.size(); ++i) EXPECT_EQ(read[i], files_[i].lengths) << files_[i].path;
    }

private:
    struct File {
        std::string path;
        char separator;
        std::vector<std::size_t> lengths;
    };
    std::vector<File> files_;
};

// The field counts of the table's rows.
inline std::vector<std::size_t> RowLengths(const DelimitedTable& table) {
    std::vector<std::size_t> lengths;
    for (const auto& row : table.rows) lengths.push_back(row.size());
    return lengths;
}

// Names that break a careless writer, each with what it holds.
struct HardName {
    const char* what;
    std::string name;
};

inline const std::string kZwnj = "\xE2\x80\x8C";
// Persian "mikhaham" with its zero-width non-joiner, and "Tehran".
inline const std::string kPersian = "\xD9\x85\xDB\x8C" + kZwnj + "\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85";
inline const std::string kTehran = "\xD8\xAA\xD9\x87\xD8\xB1\xD8\xA7\xD9\x86";
// "Renée" with é as e and a combining accent, "Zoë" with ë as one character.
inline const std::string kReneeDecomposed = "Rene\xCC\x81" "e";
inline const std::string kZoe = "Zo\xC3\xAB";

inline std::vector<HardName> HardNames() {
    return {
        {"a tab and a line break", "Anna\tB\nC"},
        {"a carriage return", "Bert\r"},
        {"only control characters", "\x01\x02\x1B"},
        {"300 characters", std::string(299, 'L') + "9"},
        {"bytes that are not UTF-8", "M\xFCller\xC3"},
        {"a right-to-left override", "Eve\xE2\x80\xAE" "gnirts"},
        {"a leading quote", "\"Quoted"},
        {"a separator", "Semi;colon"},
        {"Persian with a joiner", kPersian},
        {"an accent written apart", kReneeDecomposed},
    };
}

// Names whose first 20 characters agree.
inline const std::string kBody1 = "Unidentified remains, site 12, body 0001 (left femur)";
inline const std::string kBody2 = "Unidentified remains, site 12, body 0002 (left femur)";

// The display column (as the reader sees it) at which `needle` starts in `line`, or npos.
inline std::size_t ColumnOf(const std::string& line, const std::string& needle) {
    const std::size_t at = line.find(needle);
    return at == std::string::npos ? at : TextColumns(line.substr(0, at));
}

// The line from the given display column on (as the reader sees it); empty past its end.
inline std::string FromColumn(const std::string& line, std::size_t column) {
    std::size_t at = 0;
    for (const TextCluster& cluster : TextClusters(line)) {
        if (at >= column) return line.substr(cluster.begin);
        at += cluster.columns;
    }
    return {};
}

// The lines of a text.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace names_in_files
