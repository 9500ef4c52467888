#include "core/project/pairwise_likelihood.h"

#include "core/project/allele_system.h"
#include "core/project/project_data.h"

namespace {

// The typing of one person at one system (1-based positions), false when it has none: the allele
// vector of a mixture, else the observation's two alleles.
bool FindTyping(const ItemList<DnaObservation>* dna, int system, std::vector<int>& out) {
    if (dna == nullptr) return false;
    for (const DnaObservation& obs : *dna) {
        if (obs.system != system) continue;
        if (obs.alleles.size() > 2)
            out = obs.alleles;
        else
            out = {obs.allele1, obs.allele2};
        return true;
    }
    return false;
}

// 1-based positions to 0-based alleles; false when a position is not an allele of the system.
bool ToAlleles(const std::vector<int>& positions, int allele_count, std::vector<int>& out) {
    out.clear();
    for (int position : positions) {
        if (position < 1 || position > allele_count) return false;
        out.push_back(position - 1);
    }
    return true;
}

// The marker of the active database's system, or false when there is none.
struct MarkerData {
    std::vector<double> freq;
    PairMarker marker;
};

bool LoadMarker(const ProjectData& project, const ProjectData& parameters_project, int system, MarkerData& data) {
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    const AlleleSystem* found = systems ? systems->GetAt(system) : nullptr;
    const CalculationParameters* params = parameters_project.GetParameters();
    if (found == nullptr || params == nullptr) return false;
    data.marker = MakePairMarker(*found, params->theta, data.freq);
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

PairMarker MakePairMarker(const AlleleSystem& system, double theta, std::vector<double>& storage) {
    // The cached frequency vector is used when it is current; otherwise read the allele list,
    // so that a stale cache can never give a wrong likelihood.
    const int n = system.alleles.GetCount();
    if (static_cast<int>(system.frequency_vector.size()) == n) {
        storage = system.frequency_vector;
    } else {
        storage.clear();
        for (const AlleleRecord& allele : system.alleles) storage.push_back(allele.frequency);
    }
    return PairMarker{storage, theta, system.silent_frequency};
}

PairTypings ResolvePairTypings(const ItemList<DnaObservation>* dna1, const ItemList<DnaObservation>* dna2, int system,
                               unsigned char packed, const AlleleVector& alleles1, const AlleleVector& alleles2,
                               unsigned char mixture1, unsigned char mixture2, int allele_count) {
    PairTypings out;
    std::vector<int> listed1, listed2;
    const std::vector<int>* t1 = packed ? &alleles1 : (FindTyping(dna1, system, listed1) ? &listed1 : nullptr);
    const std::vector<int>* t2 = packed ? &alleles2 : (FindTyping(dna2, system, listed2) ? &listed2 : nullptr);
    if (t1 == nullptr || t2 == nullptr || t1->size() < 2 || t2->size() < 2) return out;
    std::vector<int> x, y;
    if (!ToAlleles(*t1, allele_count, x) || !ToAlleles(*t2, allele_count, y)) return out;
    bool first_mix = x.size() > 2, second_mix = y.size() > 2;
    if (packed) {
        first_mix = first_mix || mixture1;
        second_mix = second_mix || mixture2;
        // Both typings long, or both flagged: two mixtures. One long and the other flagged: the
        // long one is the mixture.
        if ((x.size() > 2 && y.size() > 2) || (mixture1 && mixture2)) return out;
        if (first_mix) second_mix = false;
    } else if (first_mix && second_mix) {
        return out;
    }
    if (first_mix) {
        out.kind = PairTypings::Kind::FirstMixture;
        out.mixture = std::move(x);
        out.a1 = y[0], out.a2 = y[1];
    } else if (second_mix) {
        out.kind = PairTypings::Kind::SecondMixture;
        out.mixture = std::move(y);
        out.a1 = x[0], out.a2 = x[1];
    } else {
        out.kind = PairTypings::Kind::Ordinary;
        out.a1 = x[0], out.a2 = x[1], out.b1 = y[0], out.b2 = y[1];
    }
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
        default: return Finish(DirectMatchMixturePair(data.marker, err, t.mixture, t.a1, t.a2), used);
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
    // Every allele named must have its row and column in the matrix.
    const auto in_matrix = [&](int allele) {
        return allele < static_cast<int>(mutation.size()) && allele < static_cast<int>(mutation[allele].size());
    };
    const int n = data.marker.AlleleCount();
    for (int i = 0; i < n; ++i)
        if (!in_matrix(i)) return 1.0;
    if (t.kind == PairTypings::Kind::Ordinary) {
        SetUsed(used, true);
        return ParentChildPair(data.marker, mutation, t.a1, t.a2, t.b1, t.b2);
    }
    // The mixture person takes the parent's place, whichever of the two it is.
    return Finish(ParentChildMixturePair(data.marker, mutation, t.mixture, t.a1, t.a2), used);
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
        default: return Finish(IbdMixturePair(data.marker, t.mixture, t.a1, t.a2, k), used);
    }
}
