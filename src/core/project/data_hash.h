#pragma once
// A cheap, order-sensitive 64-bit hash (FNV-1a style) of what a result was computed from. The match
// lists keep one so that a result is never shown as current once its data changed: a stamp only has
// to notice an edit, it is no protection against a forger.

#include <cstdint>
#include <cstring>
#include <string>

struct PersonRecord;

struct DataHasher {
    std::uint64_t h = 1469598103934665603ull;
    void Byte(unsigned char b) {
        h ^= b;
        h *= 1099511628211ull;
    }
    // A whole word at a time: a database of a million persons is stamped in a fraction of a second.
    void Int(long long v) {
        h ^= static_cast<std::uint64_t>(v);
        h *= 1099511628211ull;
        h ^= h >> 29;
    }
    void Double(double v) {
        long long bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Int(bits);
    }
    void Text(const std::string& s) {
        Int(static_cast<long long>(s.size()));
        for (char c : s) Byte(static_cast<unsigned char>(c));
    }
};

// Everything of a person that a likelihood reads: name, sex, year of birth, the flags and every
// typing (mixture alleles included).
void HashPerson(DataHasher& hasher, const PersonRecord& person);
