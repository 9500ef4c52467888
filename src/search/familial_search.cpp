#include "search/familial_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <thread>
#include <type_traits>

#include "core/project/allele_system.h"
#include "core/project/lr_value.h"
#include "core/project/memory_budget.h"
#include "core/project/mutation_matrix.h"
#include "core/project/packed_dna.h"
#include "core/project/person_typings.h"
#include "core/project/pairwise_likelihood.h"
#include "core/project/pairwise_table.h"
#include "core/project/project_data.h"
#include "core/project/system_mutation_matrix.h"
#include "core/runtime/worker_pool.h"
#include "search/blind_scan.h"

namespace {

constexpr std::uint8_t kUsedFlag = 1;
constexpr std::uint8_t kExcludingFlag = 2;
constexpr std::uint8_t kLowFlag = 4;

// Candidates per unit of work: small enough that Cancel is noticed within milliseconds, and that
// their genotype codes (8192 x 2 bytes a marker, or 4 for wide codes) stay in a core's cache for a
// group of profiles.
constexpr int kBlock = 8192;
constexpr std::size_t kProfileGroup = 8;

// Scores one comparison marker by marker: how the scan prices a candidate its table rows cannot
// look up, and what a viewed match shows, so that both give the same LR and counts.
MatchDetail ScoreMarkers(const FamilialSearchModel& model, FamilialRelationship relationship,
                         const FamilialAlleles& a, const FamilialAlleles& b, bool profile_mixture,
                         bool candidate_mixture, bool profile_female) {
    MatchDetail detail;
    const int markers = model.MarkerCount();
    detail.values.assign(static_cast<size_t>(markers), 1.0);
    detail.used.assign(static_cast<size_t>(markers), false);
    detail.excluding.assign(static_cast<size_t>(markers), false);
    LrProduct product;
    for (int m = 0; m < markers && m < static_cast<int>(a.size()) && m < static_cast<int>(b.size()); ++m) {
        const std::vector<int>* typing = &b[static_cast<size_t>(m)];
        // The search reads an ordinary candidate typing in ascending order.
        std::vector<int> ascending;
        if (!candidate_mixture && typing->size() == 2 && (*typing)[1] < (*typing)[0]) {
            ascending = {(*typing)[1], (*typing)[0]};
            typing = &ascending;
        }
        const MarkerOutcome o = model.Score(relationship, m, a[static_cast<size_t>(m)], *typing, profile_mixture,
                                            candidate_mixture, profile_female);
        detail.values[static_cast<size_t>(m)] = o.value;
        detail.used[static_cast<size_t>(m)] = o.used;
        detail.excluding[static_cast<size_t>(m)] = o.excluding;
        if (o.value == -1.0) continue;  // no value: the product stays as it is
        product.Multiply(o.value);
        if (relationship == FamilialRelationship::DirectMatch && o.used && o.value < 1.0) ++detail.direct_low_count;
    }
    detail.SetLr(product);
    return detail;
}

}  // namespace

FamilialSearchSettings ReadFamilialSearchSettings(const ProjectData& project, int markers) {
    FamilialSearchSettings settings;
    settings.relationship_names = project.relation_names;
    settings.versus_code = project.versus_code;
    settings.threshold = project.lr_threshold;
    if (const CalculationParameters* params = project.GetParameters()) {
        settings.theta = params->theta;
        settings.typing_error = params->typing_error;
        settings.dropout = params->dropout;
        settings.drop_in = params->drop_in;
    }
    settings.markers = markers;
    return settings;
}

std::vector<FamilialRelationship> FamilialRelationships(const FamilialSearchSettings& settings) {
    std::vector<FamilialRelationship> out;
    for (const std::string& name : settings.relationship_names) {
        FamilialRelationship r;
        if (FamilialRelationshipFromName(name, r)) out.push_back(r);
    }
    return out;
}

bool FamilialCoefficients(FamilialRelationship relationship, IbdCoefficients& k) {
    switch (relationship) {
        case FamilialRelationship::Siblings: k = kSiblings; return true;
        case FamilialRelationship::HalfSiblings: k = kHalfSiblings; return true;
        case FamilialRelationship::Cousins: k = kCousins; return true;
        case FamilialRelationship::DoubleCousins: k = kDoubleCousins; return true;
        default: return false;
    }
}

FamilialAlleles PersonAlleles(const PersonRecord& person, int count) {
    FamilialAlleles out(static_cast<size_t>(std::max(count, 0)));
    ForEachCountedTyping(person, [&](int system, std::span<const int> alleles) {
        if (system < 1 || system > count) return;
        out[static_cast<size_t>(system - 1)].assign(alleles.begin(), alleles.end());
    });
    return out;
}

// ---- The model ----

FamilialSearchModel FamilialSearchModel::Build(const ProjectData& project, const FamilialSearchSettings& settings) {
    FamilialSearchModel model;
    model.has_values_ = VersusCoefficients(settings.versus_code, model.versus_);
    model.errors_ = ObservationErrors{settings.typing_error, settings.dropout, settings.drop_in};
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (systems == nullptr) return model;
    std::vector<MutationRows> male, female;
    BuildMutationMatricesForSex(project, male, 1);
    BuildMutationMatricesForSex(project, female, 2);
    int m = 0;
    for (const AlleleSystem& system : *systems) {
        if (m >= settings.markers) break;
        Marker marker;
        marker.pair = MakePairMarker(system, settings.theta, marker.storage, PairMinimumFrequency(project, system));
        const int n = marker.pair.AlleleCount();
        if (static_cast<size_t>(m) < male.size()) marker.male = std::move(male[static_cast<size_t>(m)]);
        if (static_cast<size_t>(m) < female.size()) marker.female = std::move(female[static_cast<size_t>(m)]);
        marker.male_ok = MutationRowsCover(marker.male, n);
        marker.female_ok = MutationRowsCover(marker.female, n);
        model.markers_.push_back(std::move(marker));
        ++m;
    }
    // Moving a vector keeps its buffer, but make each marker's view point at its own storage all
    // the same.
    for (Marker& marker : model.markers_) marker.pair.freq = marker.storage;
    return model;
}

MarkerOutcome FamilialSearchModel::Score(FamilialRelationship relationship, int m, const std::vector<int>& a,
                                         const std::vector<int>& b, bool profile_mixture, bool candidate_mixture,
                                         bool profile_female) const {
    MarkerOutcome out;
    if (m < 0 || m >= MarkerCount()) return out;
    const Marker& marker = markers_[static_cast<size_t>(m)];
    const PairMarker& pm = marker.pair;
    const PairTypings t = ResolvePairTypings(nullptr, nullptr, m + 1, 1, a, b, profile_mixture ? 1 : 0,
                                             candidate_mixture ? 1 : 0, pm.AlleleCount());
    if (t.kind == PairTypings::Kind::Unusable) return out;
    const bool ordinary = t.kind == PairTypings::Kind::Ordinary;

    std::optional<double> l;
    switch (relationship) {
        case FamilialRelationship::ParentChild: {
            const bool ok = profile_female ? marker.female_ok : marker.male_ok;
            const MutationRows& rows = profile_female ? marker.female : marker.male;
            if (!ok) break;
            l = ordinary ? std::optional<double>(ParentChildPair(pm, rows, t.a1, t.a2, t.b1, t.b2))
                         : ParentChildMixturePair(pm, rows, t.Mixture(), t.a1, t.a2);
            break;
        }
        case FamilialRelationship::DirectMatch:
            l = ordinary ? std::optional<double>(DirectMatchPair(pm, errors_, false, t.a1, t.a2, t.b1, t.b2))
                         : DirectMatchMixturePair(pm, errors_, t.Mixture(), t.a1, t.a2);
            break;
        default: {
            IbdCoefficients k;
            if (!FamilialCoefficients(relationship, k)) break;
            l = ordinary ? std::optional<double>(IbdPair(pm, t.a1, t.a2, t.b1, t.b2, k))
                         : IbdMixturePair(pm, t.Mixture(), t.a1, t.a2, k);
            break;
        }
    }
    if (!l) return out;  // the form cannot be evaluated: no evidence either way
    out.used = true;
    if (relationship == FamilialRelationship::ParentChild) {
        out.excluding = SharesNoAllele(a[0], a[1], b[0], b[1]);
    } else if (relationship == FamilialRelationship::DirectMatch) {
        const bool same = (a[0] == b[0] && a[1] == b[1]) || (a[0] == b[1] && a[1] == b[0]);
        out.excluding = !same;
    }
    if (!has_values_) {
        out.value = -1.0;
        return out;
    }
    const double v = ordinary ? IbdPair(pm, t.a1, t.a2, t.b1, t.b2, versus_)
                              : IbdMixturePair(pm, t.Mixture(), t.a1, t.a2, versus_).value_or(1.0);
    out.value = *l / v;
    return out;
}

// ---- Candidates ----

const FamilialCandidates::Special* FamilialCandidates::FindSpecial(int candidate) const {
    auto it = std::lower_bound(special.begin(), special.end(), static_cast<std::uint32_t>(candidate),
                               [](const Special& s, std::uint32_t c) { return s.candidate < c; });
    return it != special.end() && it->candidate == static_cast<std::uint32_t>(candidate) ? &*it : nullptr;
}

FamilialCandidates MakeFamilialCandidates(const FamilialSearchModel& model, const ItemList<PersonRecord>& database) {
    FamilialCandidates data;
    const int markers = model.MarkerCount();
    data.markers = markers;
    // The untyped slot of each marker; a marker of more than 361 alleles has more slots than 16
    // bits number, and every code of the search is then 32 bits wide.
    std::vector<std::uint32_t> untyped(static_cast<size_t>(markers));
    for (int m = 0; m < markers; ++m) {
        const long long slots = static_cast<long long>(PairwiseTable::GenotypeCount(model.AlleleCount(m))) + 1;
        untyped[static_cast<size_t>(m)] = static_cast<std::uint32_t>(slots - 1);
        if (slots > FamilialCandidates::kNarrowSlots) data.wide = true;
    }
    auto fill = [&](auto& codes) {
        using Code = typename std::remove_reference_t<decltype(codes)>::value_type;
        std::vector<std::uint8_t> seen(static_cast<size_t>(markers));
        for (const PersonRecord& person : database) {
            const size_t base = codes.size();
            for (std::uint32_t slot : untyped) codes.push_back(static_cast<Code>(slot));
            std::fill(seen.begin(), seen.end(), 0);
            bool special = person.IsMixture();
            if (!special)
                ForEachCountedTyping(person, [&](int system, std::span<const int> alleles) {
                    if (system < 1 || system > markers) return;
                    const size_t m = static_cast<size_t>(system - 1);
                    if (seen[m] || alleles.size() > 2) special = true;  // typings that add up: marker by marker
                    seen[m] = 1;
                    if (alleles.size() != 2) return;
                    const int n = model.AlleleCount(system - 1);
                    const int x = alleles[0], y = alleles[1];
                    if (x < 1 || x > n || y < 1 || y > n) return;  // allele 0 or unknown: untyped
                    codes[base + m] = static_cast<Code>(PairwiseTable::GenotypeIndex(x - 1, y - 1));
                });
            std::uint8_t traits = person.GetSex(1) == 2 ? FamilialCandidates::kFemale : 0;
            if (special) {
                traits |= FamilialCandidates::kSpecial;
                for (size_t m = 0; m < untyped.size(); ++m) codes[base + m] = static_cast<Code>(untyped[m]);
                data.special.push_back({static_cast<std::uint32_t>(data.count), person.IsMixture(),
                                        PersonAlleles(person, markers)});
            }
            data.traits.push_back(traits);
            ++data.count;
        }
    };
    if (data.wide)
        fill(data.wide_codes);
    else
        fill(data.codes);
    return data;
}

// ---- One profile's rows ----

FamilialProfileRows::FamilialProfileRows(const FamilialSearchModel& model, const FamilialAlleles& alleles,
                                         bool mixture, bool female,
                                         const std::vector<FamilialRelationship>& relationships)
    : model_(model), alleles_(alleles), mixture_(mixture), female_(female), relationships_(relationships) {
    const size_t relationship_count = relationships_.size();
    for (int m = 0; m < model.MarkerCount() && m < static_cast<int>(alleles.size()); ++m) {
        const std::vector<int>& a = alleles[static_cast<size_t>(m)];
        if (a.size() < 2) continue;  // untyped: every value 1
        const int n = model.AlleleCount(m);
        const int genotypes = PairwiseTable::GenotypeCount(n);
        Row row{m, genotypes, std::vector<double>(static_cast<size_t>(genotypes + 1) * relationship_count, 1.0),
                std::vector<std::uint8_t>(static_cast<size_t>(genotypes + 1) * relationship_count, 0)};
        bool informative = false;
        for (size_t r = 0; r < relationship_count; ++r) {
            const FamilialRelationship relationship = relationships_[r];
            std::vector<int> b(2);
            const std::vector<double> values = PairwiseTable::BuildRow(n, 0, 0, [&](int, int, int b1, int b2) {
                b[0] = b1 + 1;
                b[1] = b2 + 1;
                const MarkerOutcome o = model.Score(relationship, m, a, b, mixture_, false, female_);
                std::uint8_t flags = 0;
                if (o.used) flags |= kUsedFlag;
                if (o.excluding) flags |= kExcludingFlag;
                if (relationship == FamilialRelationship::DirectMatch && o.value != -1.0 && o.value < 1.0)
                    flags |= kLowFlag;
                row.flags[static_cast<size_t>(PairwiseTable::GenotypeIndex(b1, b2)) * relationship_count + r] = flags;
                if (flags != 0) informative = true;
                return o.value;
            });
            for (int g = 0; g < genotypes; ++g) {
                // A marker without a value (-1.0) leaves the product as it is.
                const double v = values[static_cast<size_t>(g)];
                row.values[static_cast<size_t>(g) * relationship_count + r] = v == -1.0 ? 1.0 : v;
                if (v != 1.0) informative = true;
            }
        }
        if (informative) rows_.push_back(std::move(row));
    }
    int max_exponent = 0;
    for (const Row& row : rows_)
        for (double v : row.values)
            if (v != 0.0) max_exponent = std::max(max_exponent, std::isfinite(v) ? std::abs(std::ilogb(v)) : 1024);
    chunk_ = static_cast<std::size_t>(LrProduct::FactorsBetweenRescales(max_exponent));
    // The scan reads every row from one table, and a kept match its marks from another.
    if (rows_.size() >= (std::size_t{1} << 21)) throw std::length_error("The profile's table rows are too large.");
    for (Row& row : rows_) {
        if (table_.size() > UINT32_MAX) throw std::length_error("The profile's table rows are too large.");
        lookups_.push_back({static_cast<std::uint32_t>(table_.size()), static_cast<std::uint32_t>(row.marker)});
        table_.insert(table_.end(), row.values.begin(), row.values.end());
        flags_.insert(flags_.end(), row.flags.begin(), row.flags.end());
        std::vector<double>().swap(row.values);
        std::vector<std::uint8_t>().swap(row.flags);
    }
}

template <class Code>
FamilialMatch FamilialProfileRows::Make(const FamilialCandidates& candidates, const Code* code, int c, int r,
                                        const LrProduct& lr, std::uint32_t profile) const {
    const size_t relationship_count = relationships_.size();
    FamilialMatch match;
    match.SetLr(lr);
    match.profile = profile;
    match.candidate = static_cast<std::uint32_t>(c + 1);
    match.relationship = static_cast<std::uint8_t>(relationships_[static_cast<size_t>(r)]);
    match.gender = (candidates.traits[static_cast<size_t>(c)] & FamilialCandidates::kFemale) ? 2 : 1;
    // The three marks of a row, each counted in its own 21 bits of one sum (the rows are fewer than
    // 2^21, as their building checks).
    static constexpr std::uint64_t kSpread[8] = {0, 1, 1ull << 21, 1 + (1ull << 21), 1ull << 42, 1 + (1ull << 42),
                                                 (1ull << 21) + (1ull << 42), 1 + (1ull << 21) + (1ull << 42)};
    static_assert(kUsedFlag == 1 && kExcludingFlag == 2 && kLowFlag == 4);
    std::uint64_t marks = 0;
    const std::uint8_t* const flags = flags_.data() + r;
    for (const Lookup& lookup : lookups_)
        marks += kSpread[flags[lookup.offset + static_cast<size_t>(code[lookup.marker]) * relationship_count]];
    constexpr std::uint64_t kField = (1ull << 21) - 1;
    match.overlapping = static_cast<std::uint16_t>(marks & kField);
    match.excluding = static_cast<std::uint16_t>((marks >> 21) & kField);
    match.direct_low = static_cast<std::uint16_t>(marks >> 42);
    return match;
}

template <class Keep>
void FamilialProfileRows::VisitSpecial(const FamilialCandidates& candidates, int c, double threshold,
                                       std::uint32_t profile, Keep& keep) const {
    const FamilialCandidates::Special* s = candidates.FindSpecial(c);
    if (s == nullptr) return;
    for (size_t r = 0; r < relationships_.size(); ++r) {
        const FamilialRelationship relationship = relationships_[r];
        const MatchDetail detail = ScoreMarkers(model_, relationship, alleles_, s->alleles, mixture_, s->mixture, female_);
        if (!LrMeetsLimit(detail.lr, threshold)) continue;  // inf above every threshold, 0 below
        keep([&] {
            FamilialMatch match;
            if (LrFits(detail.lr, detail.ln_lr)) {
                match.lr = detail.lr;
            } else {
                match.lr = detail.ln_lr;
                match.log_scale = 1;
            }
            match.profile = profile;
            match.candidate = static_cast<std::uint32_t>(c + 1);
            match.relationship = static_cast<std::uint8_t>(relationship);
            match.gender = (candidates.traits[static_cast<size_t>(c)] & FamilialCandidates::kFemale) ? 2 : 1;
            const auto marked = [](const std::vector<bool>& marks) {
                return static_cast<std::uint16_t>(std::count(marks.begin(), marks.end(), true));
            };
            match.overlapping = marked(detail.used);
            match.excluding = marked(detail.excluding);
            match.direct_low = static_cast<std::uint16_t>(detail.direct_low_count);
            return match;
        });
    }
}

// The scan with the relationship count R known when compiled: the products stay in registers and
// the loop over the relationships unrolls. Where no rescaling is needed, two candidates go through
// the rows together, so that their products' chains of multiplications overlap. Each candidate's
// product takes the same multiplications in the same order as with any other count or pairing, so
// the same bits, and the matches come in candidate order.
template <int R, class Code, class Keep>
void FamilialProfileRows::VisitFixed(const FamilialCandidates& candidates, const Code* codes, int first, int last,
                                     double threshold, std::uint32_t profile, Keep& keep) const {
    const size_t markers = static_cast<size_t>(candidates.markers);
    const size_t rows = lookups_.size();
    const double* const table = table_.data();
    const Lookup* const lookups = lookups_.data();
    const std::uint8_t* const traits = candidates.traits.data();
    const bool rescale = chunk_ < rows;
    auto special = [traits](int c) { return (traits[static_cast<size_t>(c)] & FamilialCandidates::kSpecial) != 0; };
    // inf beyond the range is above every threshold, 0 below every one; NaN is never kept
    auto emit = [&](int c, const std::array<double, R>& mantissa, const std::array<long long, R>& exponent) {
        for (int r = 0; r < R; ++r) {
            const LrProduct lr =
                LrProduct::FromParts(mantissa[static_cast<size_t>(r)], exponent[static_cast<size_t>(r)]);
            if (LrMeetsLimit(lr.Value(), threshold)) {
                const Code* code = codes + static_cast<size_t>(c) * markers;
                keep([&] { return Make(candidates, code, c, r, lr, profile); });
            }
        }
    };
    const std::array<long long, R> unscaled{};
    for (int c = first; c < last;) {
        if (special(c)) {
            VisitSpecial(candidates, c, threshold, profile, keep);
            ++c;
            continue;
        }
        const Code* code = codes + static_cast<size_t>(c) * markers;
        if (!rescale && c + 1 < last && !special(c + 1)) {
            const Code* next = code + markers;
            std::array<double, R> one, two;
            one.fill(1.0);
            two.fill(1.0);
            for (size_t k = 0; k < rows; ++k) {
                const double* row = table + lookups[k].offset;
                const double* v = row + static_cast<size_t>(code[lookups[k].marker]) * R;
                const double* w = row + static_cast<size_t>(next[lookups[k].marker]) * R;
#pragma GCC unroll 8
                for (int r = 0; r < R; ++r) {
                    one[static_cast<size_t>(r)] *= v[r];
                    two[static_cast<size_t>(r)] *= w[r];
                }
            }
            emit(c, one, unscaled);
            emit(c + 1, two, unscaled);
            c += 2;
            continue;
        }
        std::array<double, R> mantissa;
        mantissa.fill(1.0);
        std::array<long long, R> exponent{};
        // Plain products, rescaled every chunk_ rows: exact.
        for (size_t k = 0; k < rows;) {
            const size_t end = std::min(rows, k + chunk_);
            for (; k < end; ++k) {
                const double* v = table + lookups[k].offset + static_cast<size_t>(code[lookups[k].marker]) * R;
#pragma GCC unroll 8
                for (int r = 0; r < R; ++r) mantissa[static_cast<size_t>(r)] *= v[r];
            }
            if (end < rows)
                for (int r = 0; r < R; ++r)
                    LrProduct::RescaleIfFar(mantissa[static_cast<size_t>(r)], exponent[static_cast<size_t>(r)]);
        }
        emit(c, mantissa, exponent);
        ++c;
    }
}

template <class Keep>
void FamilialProfileRows::Visit(const FamilialCandidates& candidates, int first, int last, double threshold,
                                std::uint32_t profile, Keep&& keep) const {
    if (candidates.wide)
        VisitCodes(candidates, candidates.wide_codes.data(), first, last, threshold, profile, keep);
    else
        VisitCodes(candidates, candidates.codes.data(), first, last, threshold, profile, keep);
}

template <class Code, class Keep>
void FamilialProfileRows::VisitCodes(const FamilialCandidates& candidates, const Code* codes, int first, int last,
                                     double threshold, std::uint32_t profile, Keep& keep) const {
    const int relationship_count = static_cast<int>(relationships_.size());
    switch (relationship_count) {
        case 0: return;
        case 1: return VisitFixed<1>(candidates, codes, first, last, threshold, profile, keep);
        case 2: return VisitFixed<2>(candidates, codes, first, last, threshold, profile, keep);
        case 3: return VisitFixed<3>(candidates, codes, first, last, threshold, profile, keep);
        case 4: return VisitFixed<4>(candidates, codes, first, last, threshold, profile, keep);
        case 5: return VisitFixed<5>(candidates, codes, first, last, threshold, profile, keep);
        case 6: return VisitFixed<6>(candidates, codes, first, last, threshold, profile, keep);
        default: break;  // a relationship named twice: the same loop with the count read as it runs
    }
    std::vector<double> mantissa(static_cast<size_t>(relationship_count));
    std::vector<long long> exponent(static_cast<size_t>(relationship_count));
    const size_t markers = static_cast<size_t>(candidates.markers);
    const size_t rows = lookups_.size();
    for (int c = first; c < last; ++c) {
        if (candidates.traits[static_cast<size_t>(c)] & FamilialCandidates::kSpecial) {
            VisitSpecial(candidates, c, threshold, profile, keep);
            continue;
        }
        std::fill(mantissa.begin(), mantissa.end(), 1.0);
        std::fill(exponent.begin(), exponent.end(), 0);
        const Code* code = codes + static_cast<size_t>(c) * markers;
        for (size_t k = 0; k < rows;) {
            const size_t end = std::min(rows, k + chunk_);
            for (; k < end; ++k) {
                const double* v = table_.data() + lookups_[k].offset +
                                  static_cast<size_t>(code[lookups_[k].marker]) * relationship_count;
                for (int r = 0; r < relationship_count; ++r) mantissa[static_cast<size_t>(r)] *= v[r];
            }
            if (end < rows)
                for (int r = 0; r < relationship_count; ++r)
                    LrProduct::RescaleIfFar(mantissa[static_cast<size_t>(r)], exponent[static_cast<size_t>(r)]);
        }
        for (int r = 0; r < relationship_count; ++r) {
            const LrProduct lr =
                LrProduct::FromParts(mantissa[static_cast<size_t>(r)], exponent[static_cast<size_t>(r)]);
            if (LrMeetsLimit(lr.Value(), threshold)) keep([&] { return Make(candidates, code, c, r, lr, profile); });
        }
    }
}

std::uint64_t FamilialProfileRows::Gather(const FamilialCandidates& candidates, int first, int last, double threshold,
                                          std::uint32_t profile, OrderedResults<FamilialMatch>::Writer& to) const {
    std::uint64_t count = 0;
    Visit(candidates, first, last, threshold, profile, [&](auto&& make) {
        to.Add(make());
        ++count;
    });
    return count;
}

std::uint64_t FamilialProfileRows::Count(const FamilialCandidates& candidates, int first, int last,
                                         double threshold) const {
    std::uint64_t count = 0;
    Visit(candidates, first, last, threshold, 0, [&count](auto&&) { ++count; });
    return count;
}

// ---- The search ----

namespace {

// One profile's rows during a run: built once by the first worker that takes up one of its blocks,
// shared by the workers on its other blocks, and released when its last block is done, so that
// only the profiles being searched hold rows.
struct SharedProfileRows {
    std::once_flag built;
    FamilialAlleles alleles;
    std::optional<FamilialProfileRows> rows;
    std::atomic<std::size_t> blocks_left{0};
};

}  // namespace

bool SearchFamilialDatabase(const FamilialSearchModel& model, const FamilialCandidates& candidates,
                            const ItemList<PersonRecord>& profiles, const FamilialSearchSettings& settings,
                            int threads, FamilialSearchControl* control, std::vector<FamilialMatch>& out) {
    const long long items = static_cast<long long>(profiles.GetCount()) * ((candidates.count + kBlock - 1) / kBlock);
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    WorkerPool pool(static_cast<int>(std::max<long long>(1, std::min<long long>(threads, items))));
    return SearchFamilialDatabase(model, candidates, profiles, settings, pool, control, out);
}

bool SearchFamilialDatabase(const FamilialSearchModel& model, const FamilialCandidates& candidates,
                            const ItemList<PersonRecord>& profiles, const FamilialSearchSettings& settings,
                            WorkerPool& pool, FamilialSearchControl* control, std::vector<FamilialMatch>& out) {
    auto fail = [control](std::string why) {
        if (control) control->failure = std::move(why);
        return false;
    };
    if (control != nullptr && control->cancel.load()) return false;
    const std::vector<FamilialRelationship> relationships = FamilialRelationships(settings);
    const int n = candidates.count;
    const size_t blocks = static_cast<size_t>((n + kBlock - 1) / kBlock);
    const std::string no_memory = "There is not enough memory for the familial search of " +
                                  std::to_string(profiles.GetCount()) + " profiles against " + std::to_string(n) +
                                  " database elements. Nothing was changed.";

    // The calling thread watches: Cancel from the control, or from its watch.
    PoolWatch watch;
    if (control != nullptr)
        watch.poll = [control](long long) {
            const bool stop = control->watch ? control->watch() : false;
            if (stop) control->cancel = true;
            return stop || control->cancel.load();
        };
    std::mutex failure_mutex;
    std::string failure;  // the first failure in item order
    size_t failed_item = static_cast<size_t>(-1);
    auto record = [&](size_t item, std::string why) {
        std::lock_guard lock(failure_mutex);
        if (item < failed_item) {
            failed_item = item;
            failure = std::move(why);
        }
    };

    try {
        std::vector<const PersonRecord*> profile_list;
        for (const PersonRecord& profile : profiles) profile_list.push_back(&profile);
        const size_t profile_count = profile_list.size();
        const size_t cells = profile_count * blocks;
        const double most = control != nullptr && control->max_matches > 0
                                ? static_cast<double>(control->max_matches)
                                : ResultMemoryBudget() / sizeof(FamilialMatch);
        const std::size_t block_matches = control != nullptr && control->block_matches > 0
                                              ? control->block_matches
                                              : OrderedResults<FamilialMatch>::kBlockBytes / sizeof(FamilialMatch);
        // The matches of each profile and block of candidates, in that order whatever the order of
        // the items.
        OrderedResults<FamilialMatch> kept(pool.Threads(), cells, block_matches);
        std::atomic<std::uint64_t> found{0};  // kept or, past the most, only counted
        std::atomic<bool> keeping{true};

        const std::unique_ptr<SharedProfileRows[]> shared(new SharedProfileRows[profile_count]);
        for (size_t p = 0; p < profile_count; ++p) shared[p].blocks_left = blocks;
        const PoolResult result = pool.Run(cells, [&](int worker, size_t item) {
            // Items go group by group of kProfileGroup profiles, block by block within a group: a
            // block of candidates is read by every profile of the group while it is still in the
            // cache, and only the profiles of about one group hold rows at a time.
            const size_t group = item / (kProfileGroup * blocks);
            const size_t within = item % (kProfileGroup * blocks);
            const size_t group_size = std::min(kProfileGroup, profile_count - group * kProfileGroup);
            const size_t p = group * kProfileGroup + within % group_size;
            const size_t cell = p * blocks + within / group_size;
            try {
                SharedProfileRows& slot = shared[p];
                std::call_once(slot.built, [&] {
                    const PersonRecord& profile = *profile_list[p];
                    slot.alleles = PersonAlleles(profile, model.MarkerCount());
                    slot.rows.emplace(model, slot.alleles, profile.IsMixture(), profile.GetSex(1) == 2, relationships);
                });
                struct Done {  // the profile's last block releases its rows
                    SharedProfileRows& slot;
                    ~Done() {
                        if (slot.blocks_left.fetch_sub(1) == 1) slot.rows.reset();
                    }
                } done{slot};
                if (control) control->profile = static_cast<int>(p + 1);
                const FamilialProfileRows& rows = *slot.rows;
                const auto profile = static_cast<std::uint32_t>(p + 1);
                const int first = static_cast<int>(cell % blocks) * kBlock, last = std::min(n, first + kBlock);
                kept.Begin(worker, cell);
                for (int from = first; from < last; from += kFamilialProgressStep) {
                    if (pool.Stopping()) return true;  // the run reports why it stopped
                    const int to = std::min(last, from + kFamilialProgressStep);
                    const std::uint64_t count =
                        keeping.load(std::memory_order_relaxed)
                            ? rows.Gather(candidates, from, to, settings.threshold, profile, kept.For(worker))
                            : rows.Count(candidates, from, to, settings.threshold);
                    if (static_cast<double>(found.fetch_add(count, std::memory_order_relaxed) + count) > most)
                        keeping.store(false, std::memory_order_relaxed);
                    if (control) {
                        control->candidates_done.fetch_add(to - from, std::memory_order_relaxed);
                        if (control->step_done) control->step_done();
                    }
                }
                kept.End(worker, cell);
                return true;
            } catch (const std::bad_alloc&) {
                record(cell, no_memory);
            } catch (const std::exception& e) {
                record(cell, std::string("The familial search stopped: ") + e.what() + ". Nothing was changed.");
            }
            return false;
        }, watch);
        if (result.outcome == PoolOutcome::kFailed && failure.empty())
            failure = "The familial search stopped: " + result.message + " Nothing was changed.";
        if (result.outcome != PoolOutcome::kFinished) return failure.empty() ? false : fail(failure);

        const std::uint64_t total = found.load();
        if (static_cast<double>(total) > most)
            return fail("The familial search finds " + std::to_string(total) + " matches (" +
                        MemoryText(static_cast<double>(total) * sizeof(FamilialMatch)) + "), more than the " +
                        MemoryText(most * sizeof(FamilialMatch)) +
                        " it may keep. Raise the LR threshold or choose fewer relationships; nothing was changed.");
        out = kept.Take();
        return true;
    } catch (const std::bad_alloc&) {
        return fail(no_memory);
    }
}

void SortFamilialMatches(std::vector<FamilialMatch>& matches, double threshold) {
    std::erase_if(matches,
                  [threshold](const FamilialMatch& m) { return !LrMeetsLimit(m.Lr(), m.KeptLog(), threshold); });
    std::stable_sort(matches.begin(), matches.end(), [](const FamilialMatch& a, const FamilialMatch& b) {
        return LrGreater(a.Lr(), a.KeptLog(), b.Lr(), b.KeptLog());
    });
}

MatchDetail DescribeFamilialMatch(const FamilialSearchModel& model, const PersonRecord& profile,
                                  const PersonRecord& candidate, FamilialRelationship relationship) {
    const int markers = model.MarkerCount();
    return ScoreMarkers(model, relationship, PersonAlleles(profile, markers), PersonAlleles(candidate, markers),
                        profile.IsMixture(), candidate.IsMixture(), profile.GetSex(1) == 2);
}
