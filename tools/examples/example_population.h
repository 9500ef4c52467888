#pragma once
// The population the example projects are drawn from: fifteen autosomal STR markers with
// plausible allele frequencies (shaped like published tables of European populations, but our
// own numbers: every marker's frequencies sum to exactly 1 in four decimals, so that a reader
// can redo the guide's sums by hand), and the random draws that make persons and families.
//
// The draws use only the raw output of std::mt19937_64, which the standard fixes, so a seed
// gives the same persons with every compiler and library.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

class ProjectData;
struct FrequencyDatabase;
struct PersonRecord;

namespace examples {

struct ExampleAllele {
    const char* name;
    double frequency;
};

struct ExampleMarker {
    const char* name;
    std::vector<ExampleAllele> alleles;  // in the order the program sorts them (by repeat number)
};

// The fifteen markers, in the database order of every example.
const std::vector<ExampleMarker>& ExampleMarkers();

inline constexpr char kExampleDatabaseName[] = "Example population";

// A database of the fifteen markers: no mutation (rates 0, "Equal probability (Simple)"), no
// silent allele, database size 1000.
std::unique_ptr<FrequencyDatabase> MakeExampleDatabase();

// A new project holding the example database as its only, active database, with the given
// case notes and project mode (1 case, 2 DVI, 3 familial searching).
std::unique_ptr<ProjectData> NewExampleProject(const std::string& notes, int mode);

// A typing per marker: two 1-based allele positions, smaller first; {0, 0} where not typed.
struct Typing {
    int allele1 = 0;
    int allele2 = 0;
    bool Typed() const { return allele1 != 0; }
};
using Profile = std::vector<Typing>;  // one entry per marker, in database order

class ExampleRandom {
public:
    explicit ExampleRandom(std::uint64_t seed) : engine_(seed) {}
    // Uniform in [0, 1).
    double Unit();
    // Uniform in 0 .. n - 1.
    int Below(int n);
    // An allele position of marker m drawn by its frequencies.
    int Allele(int m);

private:
    std::mt19937_64 engine_;
};

// A person drawn from the population.
Profile RandomProfile(ExampleRandom& random);

// Persons of a batch, drawn from the population one after the other: profile, then sex.
struct Sample {
    Profile profile;
    int sex = 0;  // 1 male, 0 female
};
std::vector<Sample> RandomSamples(ExampleRandom& random, int count);
// A child of the two: one allele of each parent, each chosen with probability 1/2.
Profile ChildOf(ExampleRandom& random, const Profile& mother, const Profile& father);
// The profile with the named markers untyped (a degraded sample, a failed marker).
Profile WithoutMarkers(Profile profile, const std::vector<std::string>& markers);

// prefix followed by n with at least `digits` digits: NumberedName("DB-", 4, 89) is "DB-0089".
std::string NumberedName(const std::string& prefix, int digits, int n);

// A person record holding the profile (sex 1 male, 0 female).
std::unique_ptr<PersonRecord> MakePerson(const std::string& name, int sex, const Profile& profile);

}  // namespace examples
