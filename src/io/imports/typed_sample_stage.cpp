#include "io/imports/typed_sample_stage.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <tuple>

#include "core/project/allele_system.h"
#include "core/project/person_record.h"
#include "io/imports/dna_import_text.h"
#include "io/imports/dna_table_parser.h"

// ---- SingleCountLedger ----

void SingleCountLedger::Add(const PersonRecord* sample, int marker) { single_[sample].push_back(marker); }

bool SingleCountLedger::Contains(const PersonRecord* sample, int marker) const {
    auto it = single_.find(sample);
    return it != single_.end() && std::find(it->second.begin(), it->second.end(), marker) != it->second.end();
}

void SingleCountLedger::Erase(const PersonRecord* sample, int marker) {
    auto it = single_.find(sample);
    if (it == single_.end()) return;
    auto& markers = it->second;
    auto at = std::find(markers.begin(), markers.end(), marker);
    if (at != markers.end()) markers.erase(at);
    if (markers.empty()) single_.erase(it);
}

void SingleCountLedger::Erase(const PersonRecord* sample) { single_.erase(sample); }

void SingleCountLedger::RemoveMarker(int m) {
    for (auto it = single_.begin(); it != single_.end();) {
        auto& markers = it->second;
        std::erase(markers, m);
        for (int& marker : markers)
            if (marker > m) --marker;
        it = markers.empty() ? single_.erase(it) : std::next(it);
    }
}

std::size_t SingleCountLedger::Size() const {
    std::size_t n = 0;
    for (const auto& [sample, markers] : single_) n += markers.size();
    return n;
}

// ---- names ----

bool TypedAlleleSortsAfter(const std::string& existing, const std::string& added) {
    const double value = LeadingDecimal(added);
    const double other = LeadingDecimal(existing);
    if (value != 0.0 && other != 0.0) return value < other;
    return existing > added;
}

std::string TypedMarkerKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key == "penta_e") key = "penta e";
    if (key == "penta_d") key = "penta d";
    return key;
}

// ---- TypedSampleStage ----

TypedSampleStage::TypedSampleStage(ItemList<PersonRecord>& samples, ItemList<AlleleSystem>& markers)
    : sample_list_(samples), marker_list_(markers), listed_(samples, kFamilialDatabaseImportKind), places_(listed_) {
    int position = 0;
    for (AlleleSystem& marker : markers) {
        marker_keys_.try_emplace(TypedMarkerKey(marker.name), ++position);
        listed_markers_.push_back(&marker);
    }
    marker_count_ = position;
}

int TypedSampleStage::MarkerFor(const std::string& name) {
    const std::string key = TypedMarkerKey(name);
    auto it = marker_keys_.find(key);
    if (it != marker_keys_.end()) return it->second;
    const int position = marker_count_ + ++new_marker_count_;
    marker_keys_.emplace(key, position);
    Marker marker;
    marker.position = position;
    marker.name = name;
    marker.ids_ready = true;  // a new marker has no alleles yet
    marker_index_.emplace(position, markers_.size());
    markers_.push_back(std::move(marker));
    return position;
}

int TypedSampleStage::FindMarker(const std::string& name) const {
    auto it = marker_keys_.find(TypedMarkerKey(name));
    return it == marker_keys_.end() ? -1 : it->second;
}

TypedSampleStage::Marker& TypedSampleStage::MarkerAt(int position) {
    auto it = marker_index_.find(position);
    if (it != marker_index_.end()) return markers_[it->second];
    Marker marker;
    marker.position = position;
    marker.existing = listed_markers_[static_cast<std::size_t>(position - 1)];
    marker_index_.emplace(position, markers_.size());
    markers_.push_back(std::move(marker));
    return markers_.back();
}

namespace {

// Alleles are found by name ignoring letter case, as project files find them.
std::string Folded(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

}  // namespace

void TypedSampleStage::PrepareIds(Marker& marker) {
    if (marker.ids_ready) return;
    marker.ids_ready = true;
    int id = 0;
    bool alike = false;  // two names of the marker differ only in letter case
    for (const AlleleRecord& allele : marker.existing->alleles) {
        alike = !marker.ids.try_emplace(Folded(allele.name), ++id).second || alike;
        marker.existing_names.push_back(allele.name);
    }
    if (alike)
        for (int k = 1; k <= id; ++k) marker.exact_ids.try_emplace(marker.existing_names[static_cast<std::size_t>(k - 1)], k);
    marker.existing_count = id;
    marker.added.assign(static_cast<std::size_t>(id), 0);
}

int TypedSampleStage::AlleleId(Marker& marker, std::string_view text, int line) {
    if (IsNoAlleleText(text)) return 0;
    PrepareIds(marker);
    // Where an older marker holds one name in two letter cases, a name held as written is that allele.
    auto exact = [&marker](std::string_view name) {
        if (marker.exact_ids.empty()) return 0;
        const auto found = marker.exact_ids.find(std::string(name));
        return found == marker.exact_ids.end() ? 0 : found->second;
    };
    int id = exact(text);
    if (id == 0) {
        auto it = marker.ids.find(Folded(text));
        if (it == marker.ids.end()) {
            const std::string held = HeldAlleleName(text);
            id = exact(held);
            if (id == 0) {
                bool inserted = false;
                std::tie(it, inserted) = marker.ids.try_emplace(Folded(held), 0);
                if (inserted) {
                    marker.new_alleles.push_back(held);
                    marker.added.push_back(0);
                    it->second = marker.existing_count + static_cast<int>(marker.new_alleles.size());
                }
            }
        }
        if (id == 0) id = it->second;
    }
    const std::string& spelling =
        id > marker.existing_count ? marker.new_alleles[static_cast<std::size_t>(id - marker.existing_count - 1)]
                                   : marker.existing_names[static_cast<std::size_t>(id - 1)];
    if (spelling != text)
        name_changes_.Note(FileLine(file_name_, line), marker.existing ? marker.existing->name : marker.name,
                           std::string(text), spelling);
    ++marker.added[static_cast<std::size_t>(id - 1)];
    return id;
}

int TypedSampleStage::SampleFor(const std::string& name, bool rows_are_samples) {
    Sample sample;
    sample.name = name;
    if (!name.empty()) {
        const std::size_t place = places_.Of(name);
        staged_at_.resize(places_.Count(), -1);
        if (const int staged = staged_at_[place]; staged >= 0) {
            if (rows_are_samples) samples_[static_cast<std::size_t>(staged)].append = true;
            return staged;
        }
        sample.existing = places_.Held(place);
        sample.append = sample.existing != nullptr;
        staged_at_[place] = static_cast<int>(samples_.size());
    }
    samples_.push_back(std::move(sample));
    return static_cast<int>(samples_.size()) - 1;
}

bool TypedSampleStage::HasTyping(int sample, int marker) {
    Sample& s = samples_[sample];
    if (!s.typed_ready) {
        s.typed_ready = true;
        for (const Typing& t : s.typings) s.typed.insert(t.marker);
        if (s.existing != nullptr)
            for (const PackedTypings::Entry entry : s.existing->packed_entries) s.typed.insert(entry.system());
    }
    return s.typed.count(marker) > 0;
}

bool TypedSampleStage::AddTyping(int sample, int marker, std::string_view a, std::string_view b, int line) {
    if (IsNoAlleleText(a) && IsNoAlleleText(b)) return false;
    Marker& m = MarkerAt(marker);
    Typing typing;
    typing.marker = marker;
    typing.id1 = AlleleId(m, a, line);
    typing.id2 = AlleleId(m, b, line);
    typing.single = typing.id1 == 0 || typing.id2 == 0;
    if (typing.id1 == 0) typing.id1 = typing.id2;
    if (typing.id2 == 0) typing.id2 = typing.id1;
    Sample& s = samples_[sample];
    s.typings.push_back(typing);
    if (s.typed_ready) s.typed.insert(marker);
    return true;
}

int TypedSampleStage::AppendedSamples() const {
    return static_cast<int>(std::count_if(samples_.begin(), samples_.end(), [](const Sample& s) { return s.append; }));
}

bool TypedSampleStage::FitsPackedForm() const {
    long long markers = marker_count_;
    for (const Marker& marker : markers_) {
        if (marker.existing == nullptr) ++markers;
        const long long alleles = (marker.existing != nullptr ? marker.existing->alleles.GetCount() : 0) +
                                  static_cast<long long>(marker.new_alleles.size());
        if (!PackedTypings::Fits(alleles)) return false;
    }
    return PackedTypings::Fits(markers);
}

std::unordered_map<int, int> TypedSampleStage::FinalNewPositions() const {
    std::unordered_map<int, int> final_position;
    int next = marker_count_;
    for (const Marker& marker : markers_)
        if (marker.existing == nullptr) final_position[marker.position] = marker.new_alleles.empty() ? 0 : ++next;
    return final_position;
}

bool TypedSampleStage::Commit(SingleCountLedger* ledger) {
    if (!FitsPackedForm()) return false;
    // New markers go to the end of the list in the order their columns were met; one that no
    // sample was typed at has no allele and is left out.
    const std::unordered_map<int, int> final_position = FinalNewPositions();
    auto final_of = [&final_position](int position) {
        const auto it = final_position.find(position);
        return it == final_position.end() ? position : it->second;
    };
    std::erase_if(markers_, [](const Marker& m) { return m.existing == nullptr && m.new_alleles.empty(); });
    marker_index_.clear();  // its indices went with the erase; the stage is done after this
    for (Marker& marker : markers_) {
        if (marker.existing != nullptr) continue;
        marker.position = final_of(marker.position);
        auto system = std::make_unique<AlleleSystem>(marker.name);
        system->database_size = 0;
        marker.existing = system.get();
        marker_list_.Append(std::move(system));
    }

    // Place the new alleles, add the counts, and work out each id's final position. A marker
    // whose old alleles moved gets an old -> new position map for the stored typings.
    std::unordered_map<int, std::vector<int>> old_to_new;  // marker position -> map (index old position)
    std::vector<std::vector<int>> id_position(static_cast<std::size_t>(marker_list_.GetCount()) + 1);  // per id
    for (Marker& marker : markers_) {
        AlleleSystem& system = *marker.existing;
        std::vector<AlleleRecord*> records;
        for (AlleleRecord& allele : system.alleles) records.push_back(&allele);
        records.resize(static_cast<std::size_t>(marker.existing_count));  // ids of old alleles only
        for (const std::string& name : marker.new_alleles) {
            int place = 1;
            bool placed = false;
            for (const AlleleRecord& allele : system.alleles) {
                if (TypedAlleleSortsAfter(allele.name, name)) { placed = true; break; }
                ++place;
            }
            auto record = std::make_unique<AlleleRecord>(name, 0.0);
            records.push_back(record.get());
            if (placed) system.alleles.InsertAt(place, std::move(record));
            else system.alleles.Append(std::move(record));
        }
        std::int64_t total = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i]->frequency += static_cast<double>(marker.added[i]);
            total += marker.added[i];
        }
        system.database_size += static_cast<int>(total);

        std::unordered_map<const AlleleRecord*, int> place_of;
        int position = 0;
        for (const AlleleRecord& allele : system.alleles) place_of.emplace(&allele, ++position);
        std::vector<int>& positions = id_position[static_cast<std::size_t>(marker.position)];
        positions.push_back(0);  // id 0: no allele
        bool moved = false;
        for (std::size_t i = 0; i < records.size(); ++i) {
            positions.push_back(place_of[records[i]]);
            if (i < static_cast<std::size_t>(marker.existing_count) && positions.back() != static_cast<int>(i) + 1)
                moved = true;
        }
        if (moved) old_to_new[marker.position] = std::vector<int>(positions.begin(), positions.begin() + marker.existing_count + 1);
    }

    if (!old_to_new.empty()) {
        for (PersonRecord& sample : sample_list_)
            // Every new position fits the packed form (checked above), so no typing is dropped.
            sample.packed_entries.Rewrite([&](std::span<int> entry) {
                auto it = old_to_new.find(entry[0]);
                if (it == old_to_new.end()) return true;
                for (std::size_t k = 1; k < entry.size(); ++k) {
                    const int old = entry[k];
                    if (old > 0 && old < static_cast<int>(it->second.size())) entry[k] = it->second[static_cast<std::size_t>(old)];
                }
                return true;
            });
    }

    for (Sample& staged : samples_) {
        PersonRecord* target = staged.existing;
        std::unique_ptr<PersonRecord> made;
        if (target == nullptr) {
            if (staged.name.empty()) continue;  // counted, but not a sample
            made = std::make_unique<PersonRecord>(staged.name, staged.sex, false, 1, -1, -1);
            made->packed = true;
            target = made.get();
        }
        target->packed_entries.reserve(staged.typings.size());
        for (const Typing& t : staged.typings) {
            const int marker = final_of(t.marker);
            const std::vector<int>& positions = id_position[static_cast<std::size_t>(marker)];
            const int alleles[2] = {positions[static_cast<std::size_t>(t.id1)], positions[static_cast<std::size_t>(t.id2)]};
            (void)target->packed_entries.Append(marker, alleles);  // fits: checked above
            if (t.single && ledger != nullptr) ledger->Add(target, marker);
        }
        if (made) sample_list_.Append(std::move(made));
    }
    return true;
}
