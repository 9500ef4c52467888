// Frequency databases against those the file gives back: the file holds the active database in its
// case part and the others after it, real numbers to six significant digits until the first
// frequency and to ten from there on, so a mutation rate or an allele frequency can come back changed.
#include <algorithm>
#include <vector>

#include "core/project/import_options.h"
#include "core/project/message_name.h"
#include "core/project/mutation_matrix.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_change_list.h"
#include "io/project_file/project_file_changes_parts.h"
#include "io/project_file/project_file_number.h"

namespace project_file {
namespace {

// The databases in the order the file gives them back: the active one first, then the others.
std::vector<const FrequencyDatabase*> FileOrder(const ProjectData& project) {
    std::vector<const FrequencyDatabase*> order;
    const int count = project.databases.GetCount();
    const int active = project.active_database >= 1 && project.active_database <= count ? project.active_database : 1;
    if (count > 0) order.push_back(project.databases.GetAt(active));
    int position = 0;
    for (const FrequencyDatabase& db : project.databases)
        if (++position != active) order.push_back(&db);
    return order;
}

// How a database's systems are named: "D3S1358's" in the active database, "D3S1358's (database
// "Other")" in another, so that the item says where.
struct SystemWords {
    std::string database;  // empty for the active database

    std::string Of(const AlleleSystem& system) const {
        return MessageName(system.name) + "'s" + (database.empty() ? "" : " (database " + database + ")");
    }
    std::string Where() const { return database.empty() ? "the active database" : "database " + database; }
};

void CompareNumber(const std::string& what, double now, double then, const AlleleSystem& system,
                   const SystemWords& words, ChangeList& changes) {
    if (now == then) return;
    changes.Add(words.Of(system) + " " + what + " " + ExactNumberText(now) + " (" + GivenBackText(now, then) + ")");
}

// A range or second rate that the system's model does not use: the file writes a fixed value in its
// place, and a user who takes up a model that uses it again finds that value instead. The value the
// program itself gives such a field (a new system's, a model switch's) is not the user's and is not
// named; any other is (one typed for a model used before, an older file's 1e-05), counted, since a
// database can hold one on every system.
void CompareUnused(const std::string& what, double now, double then, double program_default,
                   const AlleleSystem& system, const SystemWords& words, ChangeList& changes) {
    if (now == then || now == program_default) return;
    changes.Add({"", "mutation parameters that their models do not use in " + words.Where()}, [&] {
        return words.Of(system) + " " + what + " " + ExactNumberText(now) + ", which its model does not use (" +
               GivenBackText(now, then) + ")";
    });
}

void CompareInteger(const std::string& what, int now, int then, const AlleleSystem& system, const SystemWords& words,
                    ChangeList& changes) {
    if (now == then) return;
    changes.Add(words.Of(system) + " " + what + " " + std::to_string(now) + " (the file gives " +
                std::to_string(then) + ")");
}

bool SameMatrix(const SharedMatrix& a, const SharedMatrix& b) {
    if (!a || !b) return !a && !b;
    return a->ToRows() == b->ToRows();
}

// The mutation parameters of one sex: the range from the second model on and the second rate from the
// fourth as the file writes them; for the models before, the fixed values the file writes instead.
void CompareMutation(const char* sex, int model, int model_back, double rate, double rate_back, double range,
                     double range_back, double rate2, double rate2_back, const SharedMatrix& matrix,
                     const SharedMatrix& matrix_back, const AlleleSystem& system, const SystemWords& words,
                     ChangeList& changes) {
    const std::string side(sex);
    CompareNumber(side + " mutation rate", rate, rate_back, system, words, changes);
    // A model not yet set is written as the first, which is what the engine takes it for.
    CompareInteger(side + " mutation model", std::max(model, 1), std::max(model_back, 1), system, words, changes);
    const DefaultMutationSettings program;
    if (model >= 2) CompareNumber(side + " mutation range", range, range_back, system, words, changes);
    else CompareUnused(side + " mutation range", range, range_back, program.range, system, words, changes);
    if (model >= 4) {
        CompareNumber(side + " second mutation rate", rate2, rate2_back, system, words, changes);
    } else {
        CompareUnused(side + " second mutation rate", rate2, rate2_back,
                      side == "male" ? program.male_second_rate : program.female_second_rate, system, words, changes);
    }
    if (model == 6 && !SameMatrix(matrix, matrix_back))
        changes.Add(words.Of(system) + " " + side + " user mutation matrix (the file gives another)");
}

void CompareAlleles(const AlleleSystem& system, const AlleleSystem& back, const SystemWords& words,
                    ChangeList& changes) {
    const ChangeKind frequencies{"the frequencies of", "alleles in " + words.Where()};
    for (const AlleleRecord& allele : system.alleles) {
        const AlleleRecord* found = nullptr;
        for (const AlleleRecord& b : back.alleles)
            if (b.name == allele.name) found = &b;
        const std::string named = words.Of(system) + " allele " + QuotedMessageName(allele.name);
        if (found == nullptr) {
            changes.Add(named + " (the file leaves it out)");
        } else if (found->frequency != allele.frequency) {
            changes.Add(frequencies, [&] {
                return named + " frequency " + ExactNumberText(allele.frequency) + " (" +
                       GivenBackText(allele.frequency, found->frequency) + ")";
            });
        }
    }
    for (const AlleleRecord& b : back.alleles) {
        bool held = false;
        for (const AlleleRecord& allele : system.alleles) held = held || allele.name == b.name;
        if (!held) changes.Add(words.Of(system) + " allele " + QuotedMessageName(b.name) + " (the file adds it)");
    }
}

void CompareSystem(const AlleleSystem& system, const AlleleSystem& back, const SystemWords& words,
                   ChangeList& changes) {
    if (system.name != back.name)
        changes.Add("the name of the allele system " + QuotedMessageName(system.name) + " of " + words.Where() +
                    " (the file gives " + QuotedMessageName(back.name) + ")");
    CompareMutation("female", system.female_model, back.female_model, system.female_rate, back.female_rate,
                    system.female_range, back.female_range, system.female_second_rate, back.female_second_rate,
                    system.female_matrix, back.female_matrix, system, words, changes);
    CompareMutation("male", system.male_model, back.male_model, system.male_rate, back.male_rate, system.male_range,
                    back.male_range, system.male_second_rate, back.male_second_rate, system.male_matrix,
                    back.male_matrix, system, words, changes);
    CompareNumber("silent allele frequency", system.silent_frequency, back.silent_frequency, system, words, changes);
    CompareInteger("database size", system.database_size, back.database_size, system, words, changes);
    CompareNumber("dropout probability", system.dropout_probability, back.dropout_probability, system, words,
                  changes);
    CompareNumber("minimum allele frequency", system.minor_allele_frequency, back.minor_allele_frequency, system,
                  words, changes);
    CompareAlleles(system, back, words, changes);
}

void CompareDatabase(const FrequencyDatabase& db, const FrequencyDatabase& back, bool active, ChangeList& changes) {
    const SystemWords words{active ? std::string() : QuotedMessageName(db.name)};
    if (db.name != back.name)
        changes.Add("the name of " + (active ? "the active database " : std::string("database ")) +
                    QuotedMessageName(db.name) + " (the file gives " + QuotedMessageName(back.name) + ")");
    // The active database's theta is the calculation's, which the settings name.
    if (!active && db.theta != back.theta)
        changes.Add("the theta of database " + QuotedMessageName(db.name) + " " + ExactNumberText(db.theta) + " (" +
                    GivenBackText(db.theta, back.theta) + ")");
    auto system = back.systems.begin();
    for (const AlleleSystem& s : db.systems) {
        if (system == back.systems.end()) {
            changes.Add("the allele system " + QuotedMessageName(s.name) + " of " + words.Where() +
                        " (the file leaves it out)");
            continue;
        }
        CompareSystem(s, *system, words, changes);
        ++system;
    }
    for (; system != back.systems.end(); ++system)
        changes.Add("the allele system " + QuotedMessageName(system->name) + " of " + words.Where() +
                    " (the file adds it)");
}

// The file writes the active database first: with another one active, the list comes back in
// another order (and the same database active, now the first).
void CompareOrder(const ProjectData& project, const std::vector<const FrequencyDatabase*>& file_order,
                  ChangeList& changes) {
    std::vector<const FrequencyDatabase*> order;
    for (const FrequencyDatabase& db : project.databases) order.push_back(&db);
    if (order == file_order) return;
    auto names = [](const std::vector<const FrequencyDatabase*>& list) {
        std::string text;
        for (const FrequencyDatabase* db : list) text += (text.empty() ? "" : ", ") + QuotedMessageName(db->name);
        return text;
    };
    changes.Add("the order of the databases " + names(order) + " (the file gives " + names(file_order) +
                ": the active database first)");
}

}  // namespace

void CompareDatabases(const ProjectData& project, const ProjectData& reopened, ChangeList& changes) {
    const std::vector<const FrequencyDatabase*> now = FileOrder(project);
    CompareOrder(project, now, changes);
    const std::vector<const FrequencyDatabase*> then = FileOrder(reopened);
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (i >= then.size()) {
            changes.Add("the database " + QuotedMessageName(now[i]->name) + " (the file leaves it out)");
            continue;
        }
        CompareDatabase(*now[i], *then[i], i == 0, changes);
    }
}

}  // namespace project_file
