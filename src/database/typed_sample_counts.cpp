#include "database/typed_sample_counts.h"

#include <algorithm>
#include <cmath>

#include "core/project/allele_system.h"
#include "core/project/person_record.h"
#include "io/imports/typed_sample_stage.h"

namespace {

// The count of an allele as a whole number (counts are stored as doubles).
long long WholeCount(const AlleleRecord& allele) { return std::llround(allele.frequency); }

long long MarkerTotal(const AlleleSystem& marker) {
    long long total = 0;
    for (const AlleleRecord& allele : marker.alleles)
        if (WholeCount(allele) > 0) total += WholeCount(allele);
    return total;
}

void AddToAllele(AlleleSystem& marker, int allele, int amount) {
    AlleleRecord* record = marker.alleles.GetAt(allele);
    if (record == nullptr) return;
    const long long now = WholeCount(*record);
    const long long next = std::max(0LL, now + amount);
    record->frequency = static_cast<double>(next);
    marker.database_size += static_cast<int>(next - now);
    if (marker.database_size < 0) marker.database_size = 0;
}

}  // namespace

void CountTyping(ItemList<AlleleSystem>& markers, int marker, int allele1, int allele2) {
    AlleleSystem* m = markers.GetAt(marker);
    if (m == nullptr) return;
    if (allele1 > 0) AddToAllele(*m, allele1, 1);
    if (allele2 > 0) AddToAllele(*m, allele2, 1);
}

void TakeOffTyping(ItemList<AlleleSystem>& markers, int marker, int allele1, int allele2, bool single) {
    AlleleSystem* m = markers.GetAt(marker);
    if (m == nullptr) return;
    if (single) {
        AddToAllele(*m, allele1 > 0 ? allele1 : allele2, -1);
        return;
    }
    if (allele1 > 0) AddToAllele(*m, allele1, -1);
    if (allele2 > 0) AddToAllele(*m, allele2, -1);
}

void RemoveTypedSample(ItemList<PersonRecord>& samples, ItemList<AlleleSystem>& markers, SingleCountLedger& ledger,
                       int n) {
    PersonRecord* sample = samples.GetAt(n);
    if (sample == nullptr) return;
    std::vector<int> single_seen;  // a marker's ledger entry is used by one typing only
    for (const PackedTypings::Entry entry : sample->packed_entries) {
        if (entry.size() < 3) continue;
        bool single = false;
        if (ledger.Contains(sample, entry[0]) &&
            std::find(single_seen.begin(), single_seen.end(), entry[0]) == single_seen.end()) {
            single = true;
            single_seen.push_back(entry[0]);
        }
        TakeOffTyping(markers, entry[0], entry[1], entry[2], single);
    }
    for (const DnaObservation& o : sample->dna) TakeOffTyping(markers, o.system, o.allele1, o.allele2, false);
    ledger.Erase(sample);
    samples.RemoveAt(n);
}

void RemoveTypedMarker(ItemList<PersonRecord>& samples, ItemList<AlleleSystem>& markers, SingleCountLedger& ledger,
                       int m) {
    if (markers.GetAt(m) == nullptr) return;
    for (PersonRecord& sample : samples) {
        sample.packed_entries.Rewrite([m](std::span<int> entry) {
            if (entry[0] == m) return false;
            if (entry[0] > m) --entry[0];
            return true;
        });
    }
    ledger.RemoveMarker(m);
    markers.RemoveAt(m);
}

SampleEditSnapshot UnpackForEdit(PersonRecord& sample, const SingleCountLedger& ledger) {
    SampleEditSnapshot before;
    std::vector<int> single_seen;
    for (const PackedTypings::Entry entry : sample.packed_entries) {
        if (entry.size() < 3) continue;
        before.entries.push_back({entry[0], entry[1], entry[2]});
        bool single = false;
        if (ledger.Contains(&sample, entry[0]) &&
            std::find(single_seen.begin(), single_seen.end(), entry[0]) == single_seen.end()) {
            single = true;
            single_seen.push_back(entry[0]);
        }
        before.single.push_back(single);
        sample.dna.Append(std::make_unique<DnaObservation>(entry[0], entry[1], entry[2]));
    }
    sample.packed_entries.clear();
    sample.packed = false;
    return before;
}

void RepackAfterEdit(PersonRecord& sample, const SampleEditSnapshot& before, ItemList<AlleleSystem>& markers,
                     SingleCountLedger& ledger) {
    std::vector<std::vector<int>> after;
    for (const DnaObservation& o : sample.dna) after.push_back({o.system, o.allele1, o.allele2});
    // A position the packed form cannot store leaves the sample unpacked, its typings in the DNA
    // list (which the counts below and every reader handle as well).
    PackedTypings packed;
    const bool fits = packed.Assign(after);
    if (fits) {
        sample.dna.RemoveAll();
        sample.packed = true;
    }

    std::vector<bool> kept(before.entries.size(), false);
    std::vector<bool> matched(after.size(), false);
    for (std::size_t i = 0; i < after.size(); ++i)
        for (std::size_t j = 0; j < before.entries.size(); ++j)
            if (!kept[j] && before.entries[j] == after[i]) {
                kept[j] = true;
                matched[i] = true;
                break;
            }
    ledger.Erase(&sample);
    for (std::size_t j = 0; j < before.entries.size(); ++j) {
        const std::vector<int>& e = before.entries[j];
        if (!kept[j]) TakeOffTyping(markers, e[0], e[1], e[2], before.single[j]);
        else if (before.single[j]) ledger.Add(&sample, e[0]);
    }
    for (std::size_t i = 0; i < after.size(); ++i)
        if (!matched[i]) CountTyping(markers, after[i][0], after[i][1], after[i][2]);
    if (fits) sample.packed_entries = std::move(packed);
}

std::vector<std::string> MarkersWithoutCounts(const ItemList<AlleleSystem>& markers) {
    std::vector<std::string> names;
    for (const AlleleSystem& marker : markers)
        if (MarkerTotal(marker) == 0) names.push_back(marker.name);
    return names;
}

ItemList<AlleleSystem> DatabaseFromCounts(const ItemList<AlleleSystem>& markers,
                                          const std::unordered_set<const AlleleSystem*>& edited) {
    ItemList<AlleleSystem> systems;
    for (const AlleleSystem& marker : markers) {
        const long long total = MarkerTotal(marker);
        if (total == 0) continue;
        ItemList<AlleleRecord> alleles;
        for (const AlleleRecord& allele : marker.alleles)
            if (WholeCount(allele) > 0)
                alleles.Append(std::make_unique<AlleleRecord>(allele.name, static_cast<double>(WholeCount(allele))));
        auto system = std::make_unique<AlleleSystem>(marker.name, std::move(alleles), static_cast<int>(total), 0.0);
        // Each count over the total, held as a project file will give it back, so that saving the new
        // database changes none of its frequencies.
        RescaleFrequenciesAsWritten(*system);
        if (edited.count(&marker) != 0) {
            system->female_model = marker.female_model;
            system->male_model = marker.male_model;
            system->female_rate = marker.female_rate;
            system->male_rate = marker.male_rate;
            system->female_range = marker.female_range;
            system->male_range = marker.male_range;
            system->female_second_rate = marker.female_second_rate;
            system->male_second_rate = marker.male_second_rate;
            system->female_matrix = marker.female_matrix;
            system->male_matrix = marker.male_matrix;
        } else {
            system->female_model = system->male_model = 1;
            system->female_rate = system->male_rate = 0.0;
            system->female_range = system->male_range = 0.1;
            system->female_second_rate = system->male_second_rate = 0.0;
        }
        system->RebuildFrequencyVector();
        systems.Append(std::move(system));
    }
    return systems;
}

CheckDataSet CheckDataFromCounts(const ItemList<AlleleSystem>& markers, const ItemList<PersonRecord>& samples) {
    CheckDataSet set;
    // new_place[m][a]: the position marker m's allele a has in the check's systems (0: left out)
    std::vector<int> marker_place(1, 0);
    std::vector<std::vector<int>> allele_place(1);
    for (const AlleleSystem& marker : markers) {
        const long long total = MarkerTotal(marker);
        std::vector<int> places(1, 0);
        if (total == 0) {
            marker_place.push_back(0);
            allele_place.push_back(std::move(places));
            continue;
        }
        auto system = std::make_unique<AlleleSystem>(marker.name);
        system->female_rate = system->male_rate = 0.001;
        system->female_model = system->male_model = 5;
        system->female_range = system->male_range = 0.1;
        system->female_second_rate = system->male_second_rate = 0.00001;
        system->database_size = static_cast<int>(total);
        int kept = 0;
        for (const AlleleRecord& allele : marker.alleles) {
            if (WholeCount(allele) > 0) {
                system->alleles.Append(std::make_unique<AlleleRecord>(
                    allele.name, static_cast<double>(WholeCount(allele)) / static_cast<double>(total)));
                places.push_back(++kept);
            } else {
                places.push_back(0);
            }
        }
        system->RebuildFrequencyVector();
        set.systems.Append(std::move(system));
        marker_place.push_back(set.systems.GetCount());
        allele_place.push_back(std::move(places));
    }
    for (const PersonRecord& sample : samples) {
        auto copy = std::make_unique<PersonRecord>(sample.name, sample.sex, false, 1, -1, -1);
        copy->packed = true;
        for (const PackedTypings::Entry entry : sample.packed_entries) {
            if (entry.size() < 3 || entry[0] < 1 || entry[0] >= static_cast<int>(marker_place.size())) continue;
            const std::vector<int>& places = allele_place[static_cast<std::size_t>(entry[0])];
            auto place = [&](int a) { return a > 0 && a < static_cast<int>(places.size()) ? places[static_cast<std::size_t>(a)] : 0; };
            const int m = marker_place[static_cast<std::size_t>(entry[0])];
            const int a1 = place(entry[1]);
            const int a2 = place(entry[2]);
            if (m == 0 || (a1 == 0 && a2 == 0)) continue;
            const int alleles[2] = {a1 > 0 ? a1 : a2, a2 > 0 ? a2 : a1};
            (void)copy->packed_entries.Append(m, alleles);  // positions in lists no longer than the source's
        }
        set.samples.Append(std::move(copy));
    }
    return set;
}
