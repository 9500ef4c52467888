#pragma once
// A cheap, order-sensitive 64-bit hash (FNV-1a style) of what a result was computed from. The match
// lists keep one so that a result is never shown as current once its data changed: a stamp only has
// to notice an edit, it is no protection against a forger.
//
// The record hashes below take every member of their record by name (a structured binding), so a
// member added to a person, a typing or an allele system does not compile here until the hash takes
// it or says why no result reads it: a stamp cannot forget an input that a computation learns to read.

#include <cstdint>
#include <cstring>
#include <string>

class ProjectData;
struct AlleleSystem;
struct PersonRecord;
struct RelationRecord;
template <class T>
class ItemList;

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

// Whether a person hash takes the position of the database the person's typings name. The case
// reads its persons' typings in the active database whichever position they name, and its windows
// set that position as they open: the case leaves it out.
enum class PersonDatabase { kHashed, kLeftOut };

// Everything of a person that a likelihood may read: name, sex, year of birth, the flags, every
// typing with its peak heights (logistic dropout reads them), the packed typings and the known
// contributors, and (unless left out) the database position.
void HashPerson(DataHasher& hasher, const PersonRecord& person,
                PersonDatabase database_position = PersonDatabase::kHashed);

// Whether a hash of allele systems takes their included flags. The case's results are reworked for
// a new choice of included systems without a new computation, so the case keeps that choice apart.
enum class SystemInclusion { kHashed, kLeftOut };

// Everything of an allele system that a likelihood may read: alleles and frequencies, silent and
// minimum frequencies, both sides' mutation settings and user matrices, dropout probability, and
// (unless left out) the included flag.
void HashAlleleSystem(DataHasher& hasher, const AlleleSystem& system,
                      SystemInclusion inclusion = SystemInclusion::kHashed);

// The active database as the likelihoods read it: whether the minimum frequency is forced, and
// every system (HashAlleleSystem). 0 without an active database.
std::uint64_t HashActiveDatabase(const ProjectData& project, SystemInclusion inclusion = SystemInclusion::kHashed);

// A list of parent-child links as the pedigrees hold them: count, then parent, child and the
// identity flag of each, in order.
void HashRelations(DataHasher& hasher, const ItemList<RelationRecord>& relations);
