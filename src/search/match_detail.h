#pragma once
// What a search knows of one kept comparison, recomputed when the match is viewed, and how the
// DNA comparison window is given it. Blind search and familial searching share both.

#include <cmath>
#include <vector>

#include "core/project/lr_value.h"

struct PedigreeRecord;

struct MatchDetail {
    std::vector<double> values;  // per marker; -1.0 where the scale-versus code names no relationship
    std::vector<bool> used;
    std::vector<bool> excluding;
    int direct_low_count = 0;    // a direct match's markers below 1; 0 for other relationships
    double lr = 1.0;             // the product of the values (inf or 0 beyond the double's range)
    double ln_lr = std::nan(""); // ln of the product where lr cannot hold it; NaN: lr is the LR
    // Sets lr and ln_lr from a product.
    void SetLr(const LrProduct& product) {
        lr = product.Value();
        ln_lr = product.InRange() ? std::nan("") : product.Log();
    }
};

// Writes the per-marker values and marks, and the direct match's count, into the record the
// comparison window shows (after resetting its per-marker results to the detail's markers).
void FillMatchRecord(const MatchDetail& detail, PedigreeRecord& record);
