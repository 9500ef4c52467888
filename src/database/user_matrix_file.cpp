#include "database/user_matrix_file.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/project/message_name.h"
#include "io/text/file_place.h"
#include "io/text/text_file.h"

namespace {

std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string current;
    for (char c : line) {
        if (c == '\t' || c == ' ' || c == '\r') {
            if (!current.empty()) fields.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) fields.push_back(current);
    return fields;
}

// The whole field as a finite number (a point as decimal mark), else false.
bool ReadWholeNumber(const std::string& field, double& value) {
    const char* begin = field.data();
    const char* end = begin + field.size();
    if (begin != end && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

std::string Where(const std::string& file_name, int line) {
    return file_name + ", line " + std::to_string(line) + ": ";
}

}  // namespace

UserMatrixRead ParseUserMatrix(const std::string& text, int n, const std::string& file_name) {
    UserMatrixRead result;
    if (n < 1) {
        result.message = "The allele system has no alleles: add its alleles before reading a mutation matrix";
        return result;
    }
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    while (!lines.empty() && SplitFields(lines.back()).empty()) lines.pop_back();

    auto matrix = std::make_shared<MutationMatrix>(n);
    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i) {
        const std::vector<std::string> fields = SplitFields(lines[i]);
        if (i >= n) {
            result.message = Where(file_name, i + 1) + "expected " + std::to_string(n) +
                             " rows, one per allele, found more";
            return result;
        }
        if (static_cast<int>(fields.size()) != n) {
            result.message = Where(file_name, i + 1) + "expected " + std::to_string(n) + " numbers, found " +
                             std::to_string(fields.size());
            return result;
        }
        double sum = 0.0;
        for (int j = 0; j < n; ++j) {
            double v = 0.0;
            if (!ReadWholeNumber(fields[j], v) || v < 0.0 || v > 1.0) {
                result.message =
                    Where(file_name, i + 1) + "expected a probability between 0 and 1, found " + QuotedMessageName(fields[j]);
                return result;
            }
            matrix->At(i, j) = v;
            sum += v;
        }
        if (std::fabs(sum - 1.0) > kUserMatrixRowTolerance) {
            result.message = "Row does not sum up to 1" + AtFileLine(file_name, i + 1);
            return result;
        }
    }
    if (count < n) {
        // Named by the line where the first missing row should stand.
        result.message = Where(file_name, count + 1) + "expected " + std::to_string(n) + " rows, one per allele, found " +
                         std::to_string(count);
        return result;
    }
    result.matrix = std::move(matrix);
    return result;
}

UserMatrixRead ReadUserMatrixFile(const std::string& path, int n) {
    const std::string name = std::filesystem::path(path).filename().string();
    const TextFile file = ReadTextFile(path, TextCheck::kNames);
    if (file.status != TextFileStatus::kRead) {
        UserMatrixRead result;
        result.message = file.status == TextFileStatus::kRefused ? file.refusal : "Could not open " + name;
        return result;
    }
    // A matrix holds numbers only: a byte read as Windows-1252 makes a number unreadable, which
    // the parser reports with its line.
    return ParseUserMatrix(file.text, n, name);
}

SharedMatrix WithSilentAllele(const SharedMatrix& named, bool silent) {
    if (!named || !silent) return named;
    const int n = named->Size();
    auto full = std::make_shared<MutationMatrix>(n + 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) full->At(i, j) = named->At(i, j);
    full->At(n, n) = 1.0;
    return full;
}

SharedMatrix MoveAlleleInMatrix(const SharedMatrix& matrix, int from, int to) {
    if (!matrix || from == to) return matrix;
    const int n = matrix->Size();
    if (from < 0 || from >= n || to < 0 || to >= n) return matrix;
    std::vector<int> order;  // new position -> old position
    for (int i = 0; i < n; ++i)
        if (i != from) order.push_back(i);
    order.insert(order.begin() + to, from);
    auto moved = std::make_shared<MutationMatrix>(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) moved->At(i, j) = matrix->At(order[i], order[j]);
    return moved;
}

SharedMatrix NamedAllelePart(const SharedMatrix& stored, int n) {
    if (!stored) return nullptr;
    if (stored->Size() == n) return stored;
    if (stored->Size() != n + 1) return nullptr;
    auto named = std::make_shared<MutationMatrix>(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) named->At(i, j) = stored->At(i, j);
    return named;
}
