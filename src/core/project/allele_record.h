#pragma once
// AlleleRecord: one allele of an allele system.

#include <string>

struct AlleleRecord {
    AlleleRecord(std::string allele_name, double allele_frequency)
        : name(std::move(allele_name)), frequency(allele_frequency) {}

    std::string GetName() const { return name; }

    std::string name;         // as shown and as stored in files
    double frequency = 0.0;   // frequency in the database
    int work_number = -1;     // free for code that builds or edits an allele list
};
