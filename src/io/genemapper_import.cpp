#include "io/genemapper_import.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/project/allele_system.h"
#include "core/project/project_data.h"
#include "io/dna_import_questions.h"
#include "io/dna_import_stage.h"
#include "io/dna_import_systems.h"
#include "io/dna_import_text.h"
#include "io/dna_table_parser.h"
#include "io/genemapper_export_parser.h"

namespace {

// The staged person of that name, made at the end when there is none yet; `index` maps the names
// to their positions, so that every line is looked up in constant time.
StagedPerson& PersonNamed(std::vector<StagedPerson>& persons, std::unordered_map<std::string, std::size_t>& index,
                          const std::string& name) {
    const auto [at, added] = index.try_emplace(name, persons.size());
    if (added) {
        persons.emplace_back();
        persons.back().name = name;
    }
    return persons[at->second];
}

// The first person of the list with each name.
std::unordered_map<std::string, PersonRecord*> FirstByName(ItemList<PersonRecord>& list) {
    std::unordered_map<std::string, PersonRecord*> first;
    for (PersonRecord& p : list) first.try_emplace(p.name, &p);
    return first;
}

// Resolves one allele text of a typed sample, counting it; see ReadGenemapperExport.
int CountTypedAllele(ItemList<PersonRecord>& samples, AlleleSystem& system, int s, const std::string& text,
                     int* earlier) {
    if (IsNoAlleleText(text)) return 0;
    const int found = system.FindAllele(text);
    if (found > 0) {
        system.alleles.GetAt(found)->frequency += 1.0;
        system.database_size += 1;
        return found;
    }
    const int place = TypedAllelePlace(system.alleles, text);
    const int count = system.alleles.GetCount();
    system.alleles.InsertAt(place, std::make_unique<AlleleRecord>(text, 1.0));
    if (place <= count) {
        // every stored position at or after the new place moves up with its allele
        auto shift = [place](int& a) { if (a >= place) ++a; };
        for (PersonRecord& person : samples)
            for (DnaObservation& o : person.dna) {
                if (o.system != s) continue;
                shift(o.allele1);
                shift(o.allele2);
                for (int& a : o.alleles) shift(a);
            }
        if (earlier) shift(*earlier);
    }
    return place;
}

void CountTypedSamples(const std::vector<StagedPerson>& read, ItemList<PersonRecord>& samples,
                       ItemList<AlleleSystem>& systems) {
    std::unordered_map<std::string, PersonRecord*> by_name = FirstByName(samples);
    for (const StagedPerson& staged : read) {
        PersonRecord*& sample = by_name[staged.name];
        if (sample == nullptr) {
            samples.Append(std::make_unique<PersonRecord>(staged.name));
            sample = samples.Last()->item;
        }
        for (const StagedTyping& typing : staged.typings) {
            AlleleSystem* system = systems.GetAt(typing.system);
            if (system == nullptr) continue;
            int a1 = CountTypedAllele(samples, *system, typing.system, typing.allele1.value_or(""), nullptr);
            int a2 = CountTypedAllele(samples, *system, typing.system, typing.allele2.value_or(""), &a1);
            if (a1 == 0) a1 = a2;
            if (a2 == 0) a2 = a1;
            sample->dna.Append(std::make_unique<DnaObservation>(typing.system, a1, a2));
        }
    }
}

}  // namespace

int TypedAllelePlace(const ItemList<AlleleRecord>& alleles, const std::string& name) {
    const double value = LeadingDecimal(name);
    int position = 0;
    for (const AlleleRecord& allele : alleles) {
        ++position;
        const double existing = LeadingDecimal(allele.name);
        const bool precedes = (value != 0.0 && existing != 0.0) ? value < existing : allele.name > name;
        if (precedes) return position;
    }
    return position + 1;
}

int ReadGenemapperExport(int kind, ItemList<PersonRecord>* samples, ProjectData& project, const std::string& path,
                         ImportQuestions& questions, ItemList<AlleleSystem>* systems, int field_count) {
    std::string text;
    if (!ReadImportFile(path, text)) return -1;
    const GenemapperExport table = ParseGenemapperExport(text, field_count);
    if (!table.error.empty()) {
        questions.Tell(std::filesystem::path(path).filename().string() + ", " + table.error +
                       ". The file is malformed; nothing was imported.");
        return kGenemapperMalformed;
    }

    const std::vector<int> picks = questions.PickSamples(table.samples);
    std::set<std::string> picked;
    for (int p : picks)
        if (p >= 1 && p <= static_cast<int>(table.samples.size())) picked.insert(table.samples[p - 1]);
    if (picked.empty()) return -1;

    const bool typed = kind == kTypedSamples;
    ItemList<PersonRecord>* target = typed ? samples : DnaImportTargetList(project, kind);
    if (project.databases.GetCount() == 0) return -2;
    ItemList<AlleleSystem>* marker_list = typed ? systems : project.GetActiveSystems();
    if (target == nullptr || marker_list == nullptr) return -2;

    DnaImportStage stage;
    std::vector<StagedPerson> read;  // one per picked sample, in the order of its first line
    UnimportedSystems not_imported;
    std::unordered_map<std::string, std::size_t> read_index;
    for (const GenemapperLine& line : table.lines) {
        if (picked.count(line.sample) == 0) continue;
        StagedPerson& person = PersonNamed(read, read_index, line.sample);
        int s = FindSystemIgnoringCase(*marker_list, line.marker);
        if (s < 0) {
            if (line.allele1 == "X" || line.allele1 == "x") {
                person.sex = (line.allele2 == "Y" || line.allele2 == "y") ? 1 : 0;
                person.sex_stated = true;
                continue;
            }
            if (!typed) {
                not_imported.Note(line.marker);
                continue;
            }
            auto system = std::make_unique<AlleleSystem>(line.marker);
            system->database_size = 0;
            marker_list->Append(std::move(system));
            s = marker_list->GetCount();
        }
        if (typed) {
            if (!line.allele1.empty()) person.typings.push_back({s, line.allele1, line.allele2, {}});
            continue;
        }

        const AlleleSystem& system = *marker_list->GetAt(s);
        auto resolve = [&](const std::string& allele) -> StagedAlleleName {
            if (allele.empty()) return std::nullopt;
            if (stage.KnowsAllele(system, s, allele)) return allele;
            NewAlleleQuery query{system.database_size, system.minor_allele_frequency, line.sample, allele, system.name};
            std::optional<double> frequency = questions.NewAllele(query);
            if (!frequency || !(*frequency > 0.0)) return std::nullopt;
            stage.StageAllele(s, allele, *frequency);
            return allele;
        };
        StagedTyping typing;
        typing.system = s;
        typing.allele1 = resolve(line.allele1);
        if (!typing.allele1) continue;  // no allele 1: no typing, allele 2 not asked about
        typing.allele2 = resolve(line.allele2);
        if (!typing.allele2) typing.allele2 = typing.allele1;
        person.typings.push_back(std::move(typing));
    }

    if (typed) {
        CountTypedSamples(read, *target, *marker_list);
        return 1;
    }

    const std::unordered_map<std::string, PersonRecord*> existing = FirstByName(*target);
    for (StagedPerson& person : read) {
        if (const auto found = existing.find(person.name); found != existing.end()) person.existing = found->second;
        stage.persons.push_back(std::move(person));
    }
    CommitDnaImport(project, *target, stage, kind == 4);
    not_imported.Tell(questions, "Data for the following systems were not importeed: \n");
    return 1;
}

int ReadGenemapperExport(int kind, ItemList<PersonRecord>* samples, ProjectData& project, const std::string& path,
                         const ImportOptions* options, ItemList<AlleleSystem>* systems, int field_count) {
    DialogImportQuestions questions(options);
    return ReadGenemapperExport(kind, samples, project, path, questions, systems, field_count);
}
