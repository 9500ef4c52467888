// libFuzzer target: the typed-sample table import of database creation on arbitrary bytes. The
// input is read twice: into empty lists, and into lists that already hold other samples, markers
// and alleles, so that every new allele lands at other positions. Afterwards:
// - every stored position names an allele of its marker, and each sample read in both runs holds
//   the same allele names at the same markers: the positions name the alleles read, however far
//   the alleles read later moved them;
// - each marker's observed-allele number equals the sum of its counts, and the counts are whole
//   and never negative; the typings held never count more than that sum;
// - a file that stops leaves the lists exactly as they were.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/project_round_trip.h"
#include "core/project/allele_system.h"
#include "core/project/person_record.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/typed_sample_import.h"
#include "io/imports/typed_sample_stage.h"
#include "io/text/text_file.h"

namespace {

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "typed sample fuzz: %s\n", what);
        std::abort();
    }
}

class Silent : public ImportQuestions {
public:
    bool AskYesNo(const std::string&) override { return false; }
    bool AskOkCancel(const std::string&) override { return false; }
    void Tell(const std::string&) override {}
    std::optional<double> NewAllele(const NewAlleleQuery&) override { return std::nullopt; }
    std::vector<int> PickSamples(const std::vector<std::string>&) override { return {}; }
};

struct Lists {
    ItemList<PersonRecord> samples;
    ItemList<AlleleSystem> markers;
    SingleCountLedger ledger;
};

constexpr char kSeed[] = "id\tD3S1358\tvWA\tTH01\tPenta E\nSEED\t15,17\t16,19\t6,9.3\t5,12\nSEED2\t14,18\t11,20\tA,7\t9,9\n";

std::string Folded(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Marker name -> "allele 1/allele 2" per typing, by sample name (first sample of a name).
using Picture = std::map<std::string, std::vector<std::string>>;

Picture Check(const Lists& l) {
    long long counted_by_typings = 0;
    long long counted_by_markers = 0;
    for (const AlleleSystem& m : l.markers) {
        double sum = 0.0;
        for (const AlleleRecord& a : m.alleles) {
            Require(a.frequency >= 0.0 && a.frequency == std::floor(a.frequency), "a count is negative or not whole");
            sum += a.frequency;
        }
        Require(sum == static_cast<double>(m.database_size), "observed-allele number differs from the sum of counts");
        counted_by_markers += m.database_size;
    }
    Picture picture;
    for (const PersonRecord& s : l.samples) {
        Require(s.packed && s.dna.IsEmpty(), "a sample is not packed");
        std::vector<std::string> typings;
        for (const PackedTypings::Entry e : s.packed_entries) {
            Require(e.size() == 3, "a typing is not a pair");
            const AlleleSystem* m = l.markers.GetAt(e[0]);
            Require(m != nullptr, "a typing names no marker");
            const AlleleRecord* a1 = m->alleles.GetAt(e[1]);
            const AlleleRecord* a2 = m->alleles.GetAt(e[2]);
            Require(a1 != nullptr && a2 != nullptr, "a stored position names no allele");
            // Allele names match ignoring letter case: beside a marker that holds "A", an "a" is that allele.
            typings.push_back(TypedMarkerKey(m->name) + " " + Folded(a1->name) + "/" + Folded(a2->name));
            counted_by_typings += l.ledger.Contains(&s, e[0]) ? 1 : 2;
        }
        picture.try_emplace(s.name, std::move(typings));
    }
    Require(counted_by_typings <= counted_by_markers, "the typings count more alleles than the markers");
    return picture;
}

std::string Fingerprint(const Lists& l) {
    std::string text;
    for (const AlleleSystem& m : l.markers) {
        text += m.name + "=" + std::to_string(m.database_size) + ":";
        for (const AlleleRecord& a : m.alleles) text += a.name + "x" + std::to_string(a.frequency) + ",";
        text += ";";
    }
    for (const PersonRecord& s : l.samples) {
        text += s.name + std::to_string(s.sex) + ":";
        for (const PackedTypings::Entry e : s.packed_entries)
            for (int v : e.ToVector()) text += std::to_string(v) + ",";
        text += ";";
    }
    return text + std::to_string(l.ledger.Size());
}

// The database the markers' counts make (as database creation makes it) with the samples as the
// familial-search database saves and reopens as it was. Takes the samples out of the lists.
void CheckRoundTrip(Lists& l) {
    ProjectData project;
    auto database = std::make_unique<FrequencyDatabase>("Created");
    for (const AlleleSystem& m : l.markers) {
        auto system = std::make_unique<AlleleSystem>(m);
        for (AlleleRecord& a : system->alleles)
            if (m.database_size > 0) a.frequency /= static_cast<double>(m.database_size);
        database->systems.Append(std::move(system));
    }
    project.databases.Append(std::move(database));
    project.active_database = 1;
    if (!project.ReloadSystems()) return;  // a database the engines refuse is never created
    project.fs_database = std::move(l.samples);
    project.SetMode(3);
    const std::string difference = RoundTripDifference(project);
    if (!difference.empty()) {
        std::fprintf(stderr, "typed sample fuzz: round trip: %s\n", difference.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The program reads typed samples from a file that is refused when a control character stands
    // where a name could (the text layer); such text never reaches the table reader.
    if (!ControlCharacterRefusal(text, "fuzz.txt").empty()) return 0;
    Silent questions;

    Lists fresh;
    const int result = ReadTypedSampleTable(text, "fuzz.txt", fresh.samples, fresh.markers, questions, &fresh.ledger);
    Require(result == kTypedImportRead || result == kTypedImportNothing || result == kTypedImportBadGender ||
                result == kTypedImportBadCell,
            "unexpected result");
    if (result != kTypedImportRead) Require(fresh.samples.IsEmpty() && fresh.markers.IsEmpty(), "a stop imported");
    const Picture alone = Check(fresh);

    Lists seeded;
    Require(ReadTypedSampleTable(kSeed, "seed.txt", seeded.samples, seeded.markers, questions, &seeded.ledger) ==
                kTypedImportRead,
            "the seed table is refused");
    const std::string before = Fingerprint(seeded);
    const int again = ReadTypedSampleTable(text, "fuzz.txt", seeded.samples, seeded.markers, questions, &seeded.ledger);
    // A seed sample named in the input is an existing sample there, whose gender cell is not read.
    const bool names_seed = text.find("SEED") != std::string_view::npos;
    Require(again == result || names_seed, "the result depends on what the lists held");
    if (again != kTypedImportRead) Require(Fingerprint(seeded) == before, "a stopped import changed the lists");
    const Picture together = Check(seeded);

    if (result == kTypedImportRead) CheckRoundTrip(fresh);
    if (again != result) return 0;
    for (const auto& [name, typings] : alone) {
        if (name == "SEED" || name == "SEED2") continue;  // an existing sample only gains markers
        auto it = together.find(name);
        Require(it != together.end(), "a sample read alone is missing beside others");
        Require(it->second == typings, "a sample's alleles differ when read beside others");
    }
    return 0;
}
