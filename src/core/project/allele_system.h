#pragma once
// AlleleSystem: one marker of a frequency database, with its alleles and mutation settings.
//
// Mutation models are numbered 1..5 here ("Equal probability (Simple)" .. "Extended stepwise"),
// 6 for a matrix the user supplied, 0 while none is set (treated as 1 when handed to an engine).

#include <memory>
#include <string>
#include <vector>

#include "core/project/allele_record.h"
#include "core/project/item_list.h"
#include "core/project/mutation_matrix.h"

// A matrix kept with a system; shared by copies of the system and rebuilt, never edited in place.
using SharedMatrix = std::shared_ptr<MutationMatrix>;

struct AlleleSystem {
    explicit AlleleSystem(std::string system_name);
    // Takes over the given alleles.
    AlleleSystem(std::string system_name, ItemList<AlleleRecord>&& allele_list, int size,
                 double silent);
    // A deep copy: the copy has its own alleles; the two matrices are shared (they are immutable
    // once built).
    AlleleSystem(const AlleleSystem& other);
    AlleleSystem& operator=(const AlleleSystem&) = delete;

    std::string GetName() const { return name; }
    int AlleleCount() const { return alleles.GetCount(); }
    bool HasSilentAllele() const { return silent_frequency > 0.0; }

    // Refills the frequency vector from the alleles, in list order.
    void RebuildFrequencyVector();

    // 1-based position of the first allele whose name equals the given one exactly, or 0.
    int FindAllele(const std::string& allele_name) const;
    // The same, ignoring letter case: the allele of exactly that name where there is one (a system read
    // from an older file can hold "X" and "x"), else the first whose name differs only in letter case.
    int FindAlleleIgnoringCase(const std::string& allele_name) const;

    std::string name;
    double female_rate = 0.0;
    double male_rate = 0.0;
    int female_model = 0;             // 0 until set; 1..5, or 6 for a user matrix
    int male_model = 0;
    double female_range = 0.1;        // stepwise models
    double male_range = 0.1;
    double male_second_rate = 1e-6;   // extended stepwise model
    double female_second_rate = 1e-6;
    SharedMatrix male_matrix;         // user matrix (model 6) or one built by the DVI module
    SharedMatrix female_matrix;
    int engine_index = -1;            // 0-based position in both engines; -1 before mirroring
    double dropout_probability = 0.0;
    int database_size = 2500;         // N of the "5/N" and "1/N" proposals
    ItemList<AlleleRecord> alleles;
    double silent_frequency = 0.0;    // 0: the system has no silent allele
    bool included = true;             // takes part in the case calculation
    double minor_allele_frequency = 0.0;
    std::vector<double> frequency_vector;  // cache of the allele frequencies
};

// Rescales the system's frequencies (its silent allele's among them) to sum to 1, each held as a project
// file gives it back (RescaleAsWritten), and refills the frequency vector. False, with nothing
// changed, when they sum to no positive number.
bool RescaleFrequenciesAsWritten(AlleleSystem& system);
