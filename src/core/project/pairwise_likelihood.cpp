#include "core/project/pairwise_likelihood.h"

#include "core/project/allele_system.h"
#include "core/project/project_data.h"

namespace {

// One person's typing at one system, 1-based positions, read in place.
struct TypingView {
    bool found = false;
    int first = 0, second = 0;           // the two alleles
    const int* all = nullptr;            // every allele, for a typing of more than two
    int size = 0;                        // number of alleles

    int At(int k) const { return all ? all[k] : (k == 0 ? first : second); }
};

// List form: the first observation of the system; its allele vector when it holds more than two
// alleles, else its two alleles.
TypingView FindTyping(const ItemList<DnaObservation>* dna, int system) {
    TypingView view;
    if (dna == nullptr) return view;
    for (const DnaObservation& obs : *dna) {
        if (obs.system != system) continue;
        view.found = true;
        view.first = obs.allele1;
        view.second = obs.allele2;
        view.size = 2;
        if (obs.alleles.size() > 2) {
            view.all = obs.alleles.data();
            view.size = static_cast<int>(obs.alleles.size());
        }
        return view;
    }
    return view;
}

TypingView PackedTyping(const AlleleVector& alleles) {
    TypingView view;
    view.found = true;
    view.all = alleles.data();
    view.size = static_cast<int>(alleles.size());
    return view;
}

// Every position names an allele of the system.
bool ValidPositions(const TypingView& t, int allele_count) {
    for (int k = 0; k < t.size; ++k) {
        const int position = t.At(k);
        if (position < 1 || position > allele_count) return false;
    }
    return true;
}

struct MarkerData {
    std::vector<double> storage;
    PairMarker marker;
};

// The marker of the active database's system s, or false when there is none.
bool LoadMarker(const ProjectData& project, const ProjectData& parameters_project, int system, MarkerData& data) {
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    const AlleleSystem* found = systems ? systems->GetAt(system) : nullptr;
    const CalculationParameters* params = parameters_project.GetParameters();
    if (found == nullptr || params == nullptr) return false;
    data.marker = MakePairMarker(*found, params->theta, data.storage, PairMinimumFrequency(project, *found));
    return data.marker.AlleleCount() > 0;
}

ObservationErrors ErrorsOf(const ProjectData& project) {
    const CalculationParameters* p = project.GetParameters();
    return p ? ObservationErrors{p->typing_error, p->dropout, p->drop_in} : ObservationErrors{};
}

void SetUsed(bool* used, bool value) {
    if (used) *used = value;
}

double Finish(const std::optional<double>& value, bool* used) {
    SetUsed(used, value.has_value());
    return value.value_or(1.0);
}

}  // namespace

PairMarker MakePairMarker(const AlleleSystem& system, double theta, std::vector<double>& storage, double minimum) {
    // Always the allele list itself: a cached frequency vector of the right length can still hold
    // frequencies from before an edit, and a stale frequency would give a wrong value silently.
    storage.clear();
    for (const AlleleRecord& allele : system.alleles) storage.push_back(allele.frequency);
    return PairMarker{storage, theta, system.silent_frequency, minimum};
}

double PairMinimumFrequency(const ProjectData& project, const AlleleSystem& system) {
    return project.force_minor_allele_frequency ? system.minor_allele_frequency : 0.0;
}

PairTypings ResolvePairTypings(const ItemList<DnaObservation>* dna1, const ItemList<DnaObservation>* dna2, int system,
                               unsigned char packed, const AlleleVector& alleles1, const AlleleVector& alleles2,
                               unsigned char mixture1, unsigned char mixture2, int allele_count) {
    PairTypings out;
    const TypingView x = packed ? PackedTyping(alleles1) : FindTyping(dna1, system);
    const TypingView y = packed ? PackedTyping(alleles2) : FindTyping(dna2, system);
    if (!x.found || !y.found || x.size < 2 || y.size < 2) return out;
    if (!ValidPositions(x, allele_count) || !ValidPositions(y, allele_count)) return out;
    bool first_mix = x.size > 2, second_mix = y.size > 2;
    if (packed) {
        // Both vectors long, or both flagged: two mixtures. Otherwise person 1 first.
        if ((x.size > 2 && y.size > 2) || (mixture1 && mixture2)) return out;
        first_mix = first_mix || mixture1;
        second_mix = !first_mix && (second_mix || mixture2);
    } else if (first_mix && second_mix) {
        return out;
    }
    if (!first_mix && !second_mix) {
        out.kind = PairTypings::Kind::Ordinary;
        out.a1 = x.At(0) - 1, out.a2 = x.At(1) - 1, out.b1 = y.At(0) - 1, out.b2 = y.At(1) - 1;
        return out;
    }
    const TypingView& mix = first_mix ? x : y;
    const TypingView& other = first_mix ? y : x;
    if (mix.size > kMaxMixtureAlleles) return out;  // more than the forms cover: not evaluable
    out.kind = first_mix ? PairTypings::Kind::FirstMixture : PairTypings::Kind::SecondMixture;
    out.mixture_size = mix.size;
    for (int k = 0; k < mix.size; ++k) out.mixture_alleles[k] = mix.At(k) - 1;
    out.a1 = other.At(0) - 1, out.a2 = other.At(1) - 1;
    return out;
}

double DirectMatchPairLikelihood(const ProjectData& project, const ProjectData& parameters_project,
                                 const ItemList<DnaObservation>* dna1, const ItemList<DnaObservation>* dna2,
                                 int system, unsigned char packed, const AlleleVector& alleles1,
                                 const AlleleVector& alleles2, unsigned char mixture1, unsigned char mixture2,
                                 unsigned char closed_form, bool* used) {
    SetUsed(used, false);
    MarkerData data;
    if (!LoadMarker(project, parameters_project, system, data)) return 1.0;
    const PairTypings t = ResolvePairTypings(dna1, dna2, system, packed, alleles1, alleles2, mixture1, mixture2,
                                             data.marker.AlleleCount());
    const ObservationErrors err = ErrorsOf(parameters_project);
    switch (t.kind) {
        case PairTypings::Kind::Unusable: return 1.0;
        case PairTypings::Kind::Ordinary:
            SetUsed(used, true);
            return DirectMatchPair(data.marker, err, closed_form != 0, t.a1, t.a2, t.b1, t.b2);
        default: return Finish(DirectMatchMixturePair(data.marker, err, t.Mixture(), t.a1, t.a2), used);
    }
}

double ParentChildPairLikelihood(const ProjectData& project, const ProjectData& parameters_project,
                                 const ItemList<DnaObservation>* dna1, const ItemList<DnaObservation>* dna2,
                                 int system, unsigned char packed, const AlleleVector& alleles1,
                                 const AlleleVector& alleles2, unsigned char mixture1, unsigned char mixture2,
                                 const MutationRows& mutation, bool* used) {
    SetUsed(used, false);
    MarkerData data;
    if (!LoadMarker(project, parameters_project, system, data)) return 1.0;
    const PairTypings t = ResolvePairTypings(dna1, dna2, system, packed, alleles1, alleles2, mixture1, mixture2,
                                             data.marker.AlleleCount());
    if (t.kind == PairTypings::Kind::Unusable) return 1.0;
    // The matrix must cover the system's alleles (a matrix of another system is refused, not read past).
    const size_t n = static_cast<size_t>(data.marker.AlleleCount());
    if (mutation.size() < n) return 1.0;
    for (size_t i = 0; i < n; ++i)
        if (mutation[i].size() < n) return 1.0;
    if (t.kind == PairTypings::Kind::Ordinary) {
        SetUsed(used, true);
        return ParentChildPair(data.marker, mutation, t.a1, t.a2, t.b1, t.b2);
    }
    // The mixture person takes the parent's place, whichever of the two it is.
    return Finish(ParentChildMixturePair(data.marker, mutation, t.Mixture(), t.a1, t.a2), used);
}

double IbdPairLikelihood(const ProjectData& project, const ProjectData& parameters_project,
                         const ItemList<DnaObservation>* dna1, const ItemList<DnaObservation>* dna2, int system,
                         unsigned char packed, const AlleleVector& alleles1, const AlleleVector& alleles2,
                         unsigned char mixture1, unsigned char mixture2, double k0, double k1, double k2, bool* used) {
    SetUsed(used, false);
    MarkerData data;
    if (!LoadMarker(project, parameters_project, system, data)) return 1.0;
    const PairTypings t = ResolvePairTypings(dna1, dna2, system, packed, alleles1, alleles2, mixture1, mixture2,
                                             data.marker.AlleleCount());
    const IbdCoefficients k{k0, k1, k2};
    switch (t.kind) {
        case PairTypings::Kind::Unusable: return 1.0;
        case PairTypings::Kind::Ordinary:
            SetUsed(used, true);
            return IbdPair(data.marker, t.a1, t.a2, t.b1, t.b2, k);
        default: return Finish(IbdMixturePair(data.marker, t.Mixture(), t.a1, t.a2, k), used);
    }
}
