#pragma once
// What a project file holds, as plain values: the writer renders it and the parser fills it, so the text
// grammar can be written and tested without a project object or an engine. Indices follow the project's
// records (1-based system and allele positions, 0 = none; 0-based person indices in case relations;
// 1-based family positions with -1 for a missing person in family relations) and mutation models are
// numbered as in AlleleSystem (1 to 5, 6 for a user matrix); the text layer does the file's "minus one".

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace project_file {

struct Observation {
    int system = 0;            // 1-based position in the active database
    int allele1 = 0;           // 1-based position in that system's allele list
    int allele2 = 0;
    std::vector<int> alleles;  // every allele position (a mixture holds more than two)
    double peak1 = 0.0;
    double peak2 = 0.0;
    int line = 0;              // where the file gives it (0: not read from a file), for messages
};

struct Person {
    std::string name;
    int year = -1;             // -1: not given
    bool consider_dropout = false;
    bool is_child = false;
    int sex = 0;               // 1 male
    bool mixture = false;
    std::vector<Observation> dna;
    int line = 0;              // where the file gives it (0: not read from a file), for messages
};

// The familial-search database's profiles, packed: a database holds up to millions of them, so a
// typing costs a few integers in a shared array instead of an observation with a list of its own.
// The profiles are kept in blocks of a few thousand, each with its own array, so that the blocks
// already turned into records can be given back while the rest are (ReleaseBefore).
class PackedProfiles {
public:
    static constexpr std::size_t kBlockProfiles = 4096;

    struct Profile {
        std::string name;
        int sex = 0;            // 1 male
        bool mixture = false;   // marked a mixture in the file
        std::size_t first = 0;  // where its typings start in its block's array
    };

    std::size_t size() const {
        return blocks_.empty() ? 0 : (blocks_.size() - 1) * kBlockProfiles + blocks_.back().profiles.size();
    }
    bool empty() const { return size() == 0; }
    const Profile& operator[](std::size_t i) const { return blocks_[i / kBlockProfiles].profiles[i % kBlockProfiles]; }
    void clear();

    // Starts a profile; the typings added next belong to it.
    void Add(std::string name, int sex, bool mixture);
    // A typing of the last profile added: its system and every allele position (two or more).
    void AddTyping(int system, std::span<const int> alleles);
    void Add(const Person& person);
    // Of the last profile's typings of one system, keeps the last one read; the others are dropped.
    void KeepLastTypingPerSystem();
    // Room for this many profiles and allele positions (a guess; more can still be added).
    void Reserve(std::size_t profiles, std::size_t values);
    // Gives back the memory of the blocks that hold only profiles before i: those are not looked at
    // again (size() stays; the others keep their positions).
    void ReleaseBefore(std::size_t i);

    // Calls visit(system, alleles) for each typing of profile i, in the order they were added.
    template <class Visit>
    void ForEachTyping(std::size_t i, Visit&& visit) const {
        const Block& block = blocks_[i / kBlockProfiles];
        const std::size_t j = i % kBlockProfiles;
        const std::size_t end = j + 1 < block.profiles.size() ? block.profiles[j + 1].first : block.values.size();
        for (std::size_t at = block.profiles[j].first; at < end;) {
            const auto count = static_cast<std::size_t>(block.values[at]);
            visit(block.values[at + 1], std::span<const int>(block.values).subspan(at + 2, count));
            at += 2 + count;
        }
    }
    std::size_t TypingCount(std::size_t i) const;
    Person PersonAt(std::size_t i) const;

private:
    struct Block {
        std::vector<Profile> profiles;
        std::vector<int> values;  // per typing: the number of alleles k, the system, then the k alleles
    };
    std::vector<Block> blocks_;
    std::size_t first_values_ = 0;     // room for the first block's array (Reserve)
    std::size_t released_blocks_ = 0;  // blocks given back by ReleaseBefore
};

struct Relation {
    int parent = 0;
    int child = 0;
    bool direct = false;
    int line = 0;              // where the file gives it (0: not read from a file), for messages
};

struct Pedigree {
    std::string name;
    int extra_females = 0;
    int extra_males = 0;
    std::vector<Relation> relations;
    int line = 0;              // where the file gives it (0: not read from a file), for messages
    bool confirmed = false;    // a family's template that a confirmed match settled (the search passes it by)
};

struct Allele {
    std::string name;
    double frequency = 0.0;
};

// A square matrix over a system's alleles (silent allele last), row = parent's allele.
using Matrix = std::vector<std::vector<double>>;

struct System {
    std::string name;
    double female_rate = 0.0, male_rate = 0.0;
    int female_model = 1, male_model = 1;                     // 1..6 as in AlleleSystem
    double female_range = 0.1, male_range = 0.1;
    double female_rate2 = 1e-05, male_rate2 = 1e-05;
    double silent_frequency = 0.0;
    int database_size = 2500;
    double dropout_probability = 0.0;
    double minor_allele_frequency = 0.0;
    bool has_minor_allele_frequency = false;                   // the file gave a value in (0, 1]
    std::vector<Allele> alleles;
    Matrix female_matrix, male_matrix;                         // user matrices (model 6); empty when none
    int line = 0;              // where the file gives its name (0: not read from a file), for messages
};

// In "[Databases]", where no line of its own is given to it, a system's minimum allele frequency
// follows its dropout probability in this note: "DropoutProbability= 0.05\t(Minor allele frequency =
// 0.002 )". Readers that know nothing of the note pass over it with the rest of the line.
inline constexpr std::string_view kMinorAlleleFrequencyNote = "(Minor allele frequency = ";

struct Database {
    std::string name;
    double theta = 0.0;
    std::vector<System> systems;
};

struct Family {
    std::string name;
    std::vector<Person> persons;
    std::vector<Pedigree> pedigrees;                           // the first is the reference pedigree
};

// Project modes as the project object numbers them.
enum Mode : int { kModeUnspecified = 0, kModeCase = 1, kModeDvi = 2, kModeFamilial = 3 };

struct Content {
    std::string version = "3.1.9.2";
    int mode = kModeCase;          // what the writer writes / what the reader found (1, 2 or 3)
    std::string notes;
    bool has_notes = false;        // older files have no notes line
    bool peak_heights = false;     // logistic dropout switch: DNA lines carry peak heights
    bool theta_given = false;      // the database line gave a theta
    double theta = 0.0;            // the calculation parameters' theta
    std::vector<Person> persons;   // the person block: case persons, or the DVI unidentified persons in mode 2
    std::vector<Relation> known_relations;
    std::vector<Pedigree> pedigrees;
    std::vector<Database> databases;  // the active database (the case part's) first, then the others in order
    int active_database = 1;          // writer: which of `databases` is active (1-based); reader: always 1
    // DVI
    std::vector<Family> families;
    bool prior_read = false;
    bool dvi_use_list = true;
    int dvi_case_size = 0;
    // Familial searching
    PackedProfiles familial_database;
    std::vector<Person> familial_profiles;
};

}  // namespace project_file
