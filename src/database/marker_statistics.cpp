#include "database/marker_statistics.h"

#include <algorithm>
#include <locale>
#include <unordered_map>

#include "core/project/allele_system.h"
#include "core/project/message_name.h"
#include "core/project/person_record.h"
#include "io/imports/typed_sample_stage.h"
#include "io/reports/report_names.h"

std::vector<MarkerStatistics> ComputeMarkerStatistics(const ItemList<AlleleSystem>& markers,
                                                      const ItemList<PersonRecord>& samples) {
    const int count = markers.GetCount();
    std::vector<long long> typed(static_cast<std::size_t>(count), 0);
    std::vector<long long> heterozygous(static_cast<std::size_t>(count), 0);
    std::vector<char> seen(static_cast<std::size_t>(count), 0);
    for (const PersonRecord& sample : samples) {
        std::fill(seen.begin(), seen.end(), 0);
        for (const PackedTypings::Entry entry : sample.packed_entries) {
            if (entry.size() < 3 || entry[0] < 1 || entry[0] > count) continue;
            const std::size_t m = static_cast<std::size_t>(entry[0] - 1);
            if (seen[m]) continue;  // only the first typing of a marker is looked at
            seen[m] = 1;
            ++typed[m];
            if (entry[1] != entry[2]) ++heterozygous[m];
        }
    }

    std::vector<MarkerStatistics> result;
    result.reserve(static_cast<std::size_t>(count));
    std::size_t m = 0;
    for (const AlleleSystem& marker : markers) {
        MarkerStatistics s;
        s.n = marker.database_size;
        const double n = static_cast<double>(marker.database_size);
        double sum = 0.0;
        for (const AlleleRecord& allele : marker.alleles) sum += allele.frequency / n;
        double sum_p2 = 0.0, sum_p4 = 0.0, pairs_p2 = 0.0, pairs_pp2 = 0.0, running_p2 = 0.0;
        for (const AlleleRecord& allele : marker.alleles) {
            const double p = (allele.frequency / n) / sum;
            s.p.push_back(p);
            // sums over k < l from the running sums of the alleles before this one
            pairs_p2 += p * p * running_p2;
            pairs_pp2 += 4.0 * p * p * running_p2;
            running_p2 += p * p;
            sum_p2 += p * p;
            sum_p4 += p * p * p * p;
        }
        s.ho = static_cast<double>(heterozygous[m]) / static_cast<double>(typed[m]);
        s.he = (1.0 - sum_p2) * n / (n - 1.0);
        s.pic = 1.0 - sum_p2 - 2.0 * pairs_p2;
        s.pe = s.ho * s.ho * (1.0 - 2.0 * s.ho * (1.0 - s.ho) * (1.0 - s.ho));
        // Homozygote k has frequency p_k^2, heterozygote kl 2 p_k p_l.
        s.pd = 1.0 - sum_p4 - pairs_pp2;
        s.pi_typical = 1.0 / (2.0 * (1.0 - s.ho));
        result.push_back(std::move(s));
        ++m;
    }
    return result;
}

std::vector<std::string> StatisticsAlleleNames(const ItemList<AlleleSystem>& markers) {
    std::vector<std::string> names;
    if (markers.IsEmpty()) return names;
    for (const AlleleRecord& allele : markers.First()->item->alleles) names.push_back(allele.name);
    for (const AlleleSystem& marker : markers)
        for (const AlleleRecord& allele : marker.alleles) {
            std::size_t at = 0;
            bool known = false;
            for (; at < names.size(); ++at) {
                if (names[at] == allele.name) { known = true; break; }
                if (TypedAlleleSortsAfter(names[at], allele.name)) break;
            }
            if (!known) names.insert(names.begin() + static_cast<std::ptrdiff_t>(at), allele.name);
        }
    return names;
}

void WriteMarkerStatisticsTable(std::ostream& out, const ItemList<AlleleSystem>& markers,
                                const ItemList<PersonRecord>& samples) {
    out.imbue(std::locale::classic());
    const std::vector<MarkerStatistics> stats = ComputeMarkerStatistics(markers, samples);
    // Names as the windows show them, whole: a tab or line break in a name must not make a column or
    // a row of its own.
    out << "Alleles\t";
    for (const std::string& name : WrittenNameList(NamesOf(markers))) out << TableField(name, '\t') << '\t';
    out << '\n';

    std::vector<std::unordered_map<std::string, double>> p_of(stats.size());
    std::size_t m = 0;
    for (const AlleleSystem& marker : markers) {
        std::size_t a = 0;
        for (const AlleleRecord& allele : marker.alleles) p_of[m].try_emplace(allele.name, stats[m].p[a++]);
        ++m;
    }
    const std::vector<std::string> allele_names = StatisticsAlleleNames(markers);
    const std::vector<std::string> written = WrittenNameList(allele_names);
    std::size_t row = 0;
    for (const std::string& name : allele_names) {
        out << TableField(written[row++], '\t') << '\t';
        for (const auto& p : p_of) {
            auto it = p.find(name);
            if (it != p.end()) out << it->second;
            out << '\t';
        }
        out << '\n';
    }
    auto line = [&](const char* label, auto value) {
        out << label << '\t';
        for (const MarkerStatistics& s : stats) out << value(s) << '\t';
        out << '\n';
    };
    line("N", [](const MarkerStatistics& s) { return s.n; });
    line("Ho", [](const MarkerStatistics& s) { return s.ho; });
    line("He", [](const MarkerStatistics& s) { return s.he; });
    line("PIC", [](const MarkerStatistics& s) { return s.pic; });
    line("PE", [](const MarkerStatistics& s) { return s.pe; });
    line("PD", [](const MarkerStatistics& s) { return s.pd; });
    line("PItypical", [](const MarkerStatistics& s) { return s.pi_typical; });
}
