#include "io/project_file/project_file_allele_order.h"

#include "io/project_file/project_file_number.h"

namespace project_file {

std::size_t SortedPlace(const std::vector<Allele>& alleles, const std::string& name) {
    const double v = LeadingNumber(name);
    for (std::size_t i = 0; i < alleles.size(); ++i) {
        const double w = LeadingNumber(alleles[i].name);
        if (v == 0.0 || w == 0.0) {
            if (alleles[i].name.compare(name) > 0) return i;
        } else if (v < w) {
            return i;
        }
    }
    return alleles.size();
}

bool SortedReadingKeepsOrder(const std::vector<Allele>& alleles) {
    // Read in order, allele k stays last exactly when no allele before it sorts after it.
    std::vector<Allele> read;
    read.reserve(alleles.size());
    for (const Allele& a : alleles) {
        if (SortedPlace(read, a.name) != read.size()) return false;
        read.push_back(a);
    }
    return true;
}

}  // namespace project_file
