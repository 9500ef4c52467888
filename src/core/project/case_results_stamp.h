#pragma once
// The stamp of the case's results: what Calculate read when it computed them (StampCaseResults,
// case_inputs_hash.h). The project keeps the stamp taken when the results were stored or reworked;
// they are current only while a stamp taken now equals it, so no edit, by whatever window or import,
// can leave them standing for data they were not computed from. The included flags of the systems
// are kept apart: the included-systems window reworks the results for a new choice of systems
// without a new computation.

#include <cstdint>

struct CaseResultsStamp {
    std::uint64_t inputs = 0;     // all the calculation reads but the systems' included flags
    std::uint64_t inclusion = 0;  // the included flags of the active database's systems
    bool operator==(const CaseResultsStamp&) const = default;
};
