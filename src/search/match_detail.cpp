#include "search/match_detail.h"

#include "core/project/pedigree_record.h"

void FillMatchRecord(const MatchDetail& detail, PedigreeRecord& record) {
    const int markers = static_cast<int>(detail.values.size());
    record.ResetSystemResults(markers);
    for (int m = 0; m < markers; ++m) {
        const double v = detail.values[static_cast<size_t>(m)];
        if (v != -1.0) {
            record.system_likelihoods[static_cast<size_t>(m)] = v;
            record.system_lrs[static_cast<size_t>(m)] = v;
        }
        if (detail.used[static_cast<size_t>(m)]) record.MarkSystemUsed(m);
        if (detail.excluding[static_cast<size_t>(m)]) record.MarkSystemExcluding(m);
    }
    record.direct_match_count = detail.direct_low_count;
}
