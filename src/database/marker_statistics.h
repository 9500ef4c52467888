#pragma once
// Allele frequencies and forensic statistics of the markers of database creation, computed from
// the allele counts and the typed samples, and the tab-separated table they are written as.

#include <ostream>
#include <string>
#include <vector>

#include "core/project/item_list.h"

struct AlleleSystem;
struct PersonRecord;

struct MarkerStatistics {
    std::vector<double> p;  // per allele of the marker, in its order: count / sum of counts
    int n = 0;              // observed-allele number
    double ho = 0.0;        // observed heterozygosity h / t
    double he = 0.0;        // (1 - sum p^2) N / (N - 1)
    double pic = 0.0;       // 1 - sum p^2 - 2 sum_{k<l} p_k^2 p_l^2
    double pe = 0.0;        // Ho^2 (1 - 2 Ho (1 - Ho)^2)
    double pd = 0.0;        // power of discrimination: 1 - sum over genotypes of their frequency squared
    double pi_typical = 0.0;  // 1 / (2 (1 - Ho))
};

// One entry per marker. t and h come from the first typing of each marker in each sample (the
// samples are packed: entries {marker, allele 1, allele 2}).
std::vector<MarkerStatistics> ComputeMarkerStatistics(const ItemList<AlleleSystem>& markers,
                                                      const ItemList<PersonRecord>& samples);

// The allele lines of the table: the first marker's alleles, then every other allele name placed
// before the first entry that sorts after it (numbers as numbers, else text), each name once.
std::vector<std::string> StatisticsAlleleNames(const ItemList<AlleleSystem>& markers);

// Writes the table: "Alleles" and the marker names, one line per allele name, then N, Ho, He, PIC,
// PE, PD and PItypical; every field followed by a TAB, numbers in the stream's default format.
void WriteMarkerStatisticsTable(std::ostream& out, const ItemList<AlleleSystem>& markers,
                                const ItemList<PersonRecord>& samples);
