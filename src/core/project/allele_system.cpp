/*
 * Builds, copies and searches an allele system, and rescales its frequencies. Allele positions are
 * 1-based, with 0 meaning "not found". The silent allele has no record: its frequency sits in
 * silent_frequency and is rescaled last, after the listed alleles. frequency_vector mirrors the
 * records' frequencies in list order and is rebuilt whenever the rescaling changes them.
 */
#include "core/project/allele_system.h"

#include "core/project/text_compare.h"
#include "core/project/written_number.h"

AlleleSystem::AlleleSystem(std::string system_name) : name(std::move(system_name)) {}

AlleleSystem::AlleleSystem(std::string system_name, ItemList<AlleleRecord>&& allele_list, int size,
                           double silent)
    : name(std::move(system_name)),
      database_size(size),
      alleles(std::move(allele_list)),
      silent_frequency(silent) {}

AlleleSystem::AlleleSystem(const AlleleSystem& other)
    : name(other.name),
      female_rate(other.female_rate),
      male_rate(other.male_rate),
      female_model(other.female_model),
      male_model(other.male_model),
      female_range(other.female_range),
      male_range(other.male_range),
      male_second_rate(other.male_second_rate),
      female_second_rate(other.female_second_rate),
      male_matrix(other.male_matrix),
      female_matrix(other.female_matrix),
      engine_index(other.engine_index),
      dropout_probability(other.dropout_probability),
      database_size(other.database_size),
      silent_frequency(other.silent_frequency),
      included(other.included),
      minor_allele_frequency(other.minor_allele_frequency),
      frequency_vector(other.frequency_vector) {
    // Each allele becomes a new record of this system's own, so later edits to this copy's allele
    // records leave the other system's alleles as they were.
    for (const AlleleRecord& a : other.alleles) alleles.Append(new AlleleRecord(a));
}

void AlleleSystem::RebuildFrequencyVector() {
    frequency_vector.clear();
    // Holds only the listed alleles in list order; the silent frequency is not part of it.
    for (const AlleleRecord& a : alleles) frequency_vector.push_back(a.frequency);
}

// The first exact match wins when a name appears twice; 0 when the name is absent.
int AlleleSystem::FindAllele(const std::string& allele_name) const {
    int pos = 1;
    for (const AlleleRecord& a : alleles) {
        if (a.name == allele_name) return pos;
        ++pos;
    }
    return 0;
}

int AlleleSystem::FindAlleleIgnoringCase(const std::string& allele_name) const {
    // An exact match goes first: with "x" at 1 and "X" at 2, "X" finds 2, not 1.
    if (const int exact = FindAllele(allele_name); exact > 0) return exact;
    int pos = 1;
    for (const AlleleRecord& a : alleles) {
        if (EqualIgnoringCase(a.name, allele_name)) return pos;
        ++pos;
    }
    return 0;
}

bool RescaleFrequenciesAsWritten(AlleleSystem& system) {
    std::vector<double> frequencies;
    for (const AlleleRecord& a : system.alleles) frequencies.push_back(a.frequency);
    const bool silent = system.HasSilentAllele();
    if (silent) frequencies.push_back(system.silent_frequency);
    // On failure nothing has been written back, so the system keeps its old frequencies.
    if (!RescaleAsWritten(frequencies)) return false;
    std::size_t i = 0;
    for (AlleleRecord& a : system.alleles) a.frequency = frequencies[i++];
    if (silent) system.silent_frequency = frequencies.back();
    system.RebuildFrequencyVector();
    return true;
}
