#include "io/imports/genemapper_import.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/project/allele_system.h"
#include "core/project/project_data.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/dna_import_stage.h"
#include "io/imports/dna_import_systems.h"
#include "io/imports/dna_import_text.h"
#include "io/imports/dna_table_parser.h"
#include "io/imports/genemapper_export_parser.h"
#include "io/imports/import_notes.h"
#include "io/imports/imported_person_names.h"
#include "io/text/text_file.h"
#include "io/imports/typed_sample_reading.h"
#include "io/imports/typed_sample_stage.h"

namespace {

// The sex the amelogenin lines of each place's samples state (the last such line holds) and that
// line, by place (SamplePlaces); line 0 where none does.
struct StatedSex {
    int sex = 0;
    int line = 0;
};
std::vector<StatedSex> StatedSexes(const GenemapperExport& table, const std::set<std::string>& picked,
                                   ItemList<AlleleSystem>& systems, SamplePlaces& places) {
    std::vector<StatedSex> stated(places.Count());
    for (const GenemapperLine& line : table.lines) {
        if (picked.count(line.sample) == 0 || !(line.allele1 == "X" || line.allele1 == "x")) continue;
        if (FindSystemIgnoringCase(systems, line.marker) >= 0) continue;
        stated[places.Of(line.sample)] = {(line.allele2 == "Y" || line.allele2 == "y") ? 1 : 0, line.line};
    }
    return stated;
}

// The first line of each sample.
std::unordered_map<std::string, int> FirstLines(const GenemapperExport& table) {
    std::unordered_map<std::string, int> first;
    for (const GenemapperLine& line : table.lines) first.try_emplace(line.sample, line.line);
    return first;
}

// The note on a line without a first allele: it gives no typing.
std::string NoFirstAlleleNote(const GenemapperLine& line) {
    return "The line of " + QuoteForMessage(line.marker) + " for " + QuoteForMessage(line.sample) +
           " holds no first allele; nothing was imported from it";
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

int ReadGenemapperTypedSamples(ProjectData&, const std::string& path, ItemList<PersonRecord>& samples,
                               ItemList<AlleleSystem>& markers, ImportQuestions& questions,
                               SingleCountLedger* ledger, TypedImportProgress* progress) {
    const std::string file_name = std::filesystem::path(path).filename().string();
    const TextFile file = ReadTextFile(path, TextCheck::kNames);
    if (file.status != TextFileStatus::kRead) {
        questions.Tell(file.status == TextFileStatus::kRefused ? file.refusal
                                                                : file_name + " could not be read; nothing was imported.");
        return -1;
    }
    if (!file.notice.empty()) questions.Tell(file.notice);
    const GenemapperExport table = ParseGenemapperExport(file.text, 4);
    if (!table.error.empty()) {
        questions.Tell(file_name + ", " + table.error + ". The file is malformed; nothing was imported.");
        return kGenemapperMalformed;
    }
    const std::vector<int> picks = questions.PickSamples(table.samples);
    std::set<std::string> picked;
    for (int p : picks)
        if (p >= 1 && p <= static_cast<int>(table.samples.size())) picked.insert(table.samples[p - 1]);
    if (picked.empty()) return -1;

    auto blank = [](const std::string& t) { return t.empty() || t == " " || t == "\t"; };
    TypedSampleStage stage(samples, markers);
    stage.SetFileName(file_name);
    // A sample holds one typing per marker: the typings are staged once every line is read, so that
    // of two lines typing one sample at one marker the later one holds and the earlier is told.
    struct PendingTyping {
        int sample = 0;
        int marker = 0;
        const GenemapperLine* line = nullptr;
        bool replaced = false;
    };
    std::vector<PendingTyping> pending;
    std::map<std::pair<int, int>, std::size_t> pending_at;  // (sample, marker) -> index in `pending`
    ImportNotes notes(file_name);
    bool nameless_noted = false;
    const int lines = table.lines.empty() ? 1 : table.lines.back().line;
    for (const GenemapperLine& line : table.lines) {
        if (progress != nullptr && !progress->Row(line.line, lines)) return kTypedImportCancelled;
        if (picked.count(line.sample) == 0) continue;
        if (line.sample.empty() && !nameless_noted) {
            notes.Note("The sample has no name; the alleles of its lines were counted, but it adds no sample", line.line);
            nameless_noted = true;
        }
        const int sample = stage.SampleFor(line.sample, false);
        int marker = stage.FindMarker(line.marker);
        if (marker < 0 && (line.allele1 == "X" || line.allele1 == "x")) {
            // the amelogenin line gives the sex of a new sample; it is not a marker
            if (!stage.IsAppend(sample)) stage.SetSex(sample, line.allele2 == "Y" || line.allele2 == "y" ? 1 : 0);
            continue;
        }
        if (marker < 0) marker = stage.MarkerFor(line.marker);
        if (blank(line.allele1) || blank(line.allele2)) {
            notes.Note(NoFirstAlleleNote(line), line.line);
            continue;
        }
        if (stage.IsAppend(sample) && stage.HasTyping(sample, marker)) continue;
        if (IsNoAlleleText(line.allele1) && IsNoAlleleText(line.allele2)) continue;  // gives no typing
        const auto [at, added] = pending_at.try_emplace({sample, marker}, pending.size());
        if (!added) {
            PendingTyping& earlier = pending[at->second];
            earlier.replaced = true;
            notes.Note(SecondTypingNote(line.marker, line.sample, line.line), earlier.line->line);
            at->second = pending.size();
        }
        pending.push_back({sample, marker, &line, false});
    }
    for (const PendingTyping& typing : pending)
        if (!typing.replaced)
            stage.AddTyping(typing.sample, typing.marker, typing.line->allele1, typing.line->allele2,
                            typing.line->line);
    if (!stage.FitsPackedForm()) {
        questions.Tell(file_name + " holds more markers, or more alleles of one marker, than a database sample can hold (" +
                       std::to_string(PackedTypings::kMaxValue) + "); nothing was imported.");
        return kGenemapperMalformed;
    }
    const int appended = stage.AppendedSamples();
    if (appended > 0)
        questions.Tell(file_name + ": " + std::to_string(appended) +
                       (appended == 1 ? " sample already exists" : " samples already exist") +
                       ", new data are appended (existing data will not be replaced)");
    if (!stage.Commit(ledger)) return kGenemapperMalformed;
    if (!stage.NameChanges().Empty()) questions.Tell(stage.NameChanges().Message());
    NoteLinesAfterEnd(notes, table.unread);
    notes.Tell(questions);
    return 1;
}

int ReadGenemapperExport(int kind, ItemList<PersonRecord>* samples, ProjectData& project, const std::string& path,
                         ImportQuestions& questions, ItemList<AlleleSystem>* systems, int field_count) {
    if (kind == kTypedSamples) {
        if (samples == nullptr || systems == nullptr) return -2;
        return ReadGenemapperTypedSamples(project, path, *samples, *systems, questions, nullptr, nullptr);
    }
    std::string text;
    if (!ReadImportFile(path, questions, text)) return -1;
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

    ItemList<PersonRecord>* target = DnaImportTargetList(project, kind);
    if (project.databases.GetCount() == 0) return -2;
    ItemList<AlleleSystem>* marker_list = project.GetActiveSystems();
    if (target == nullptr || marker_list == nullptr) return -2;

    // The picked samples that name held persons, decided before anything is read: into the case and a
    // reference family the user is asked before new data are appended to a person, naming the person;
    // a held person whose amelogenin line gives another sex changes only after a question. A sample
    // refused at either question is left out whole (none of its lines is read) and listed after the
    // import. Samples are decided by the person they go to (SamplePlaces): the spellings of one held
    // person once, two spellings held as two persons each for its own.
    const std::string file_name = std::filesystem::path(path).filename().string();
    ImportNotes notes(file_name);
    const ImportedNames names(*target, kind);
    SamplePlaces places(names);
    for (const std::string& sample : table.samples)
        if (picked.count(sample) != 0) places.Of(sample);
    const std::vector<StatedSex> stated = StatedSexes(table, picked, *marker_list, places);
    const std::unordered_map<std::string, int> first_lines = FirstLines(table);
    std::vector<PersonRecord*> existing(places.Count(), nullptr);  // by place: the held person it adds to
    std::vector<bool> decided(places.Count(), false);
    std::vector<bool> refused(places.Count(), false);  // by place: left out
    for (const std::string& sample : table.samples) {
        if (picked.count(sample) == 0) continue;
        const std::size_t place = places.Of(sample);
        const int line = first_lines.at(sample);
        if (names.NamesNoOne(sample)) {  // no person to go to: none of its lines is read
            notes.Note("The sample has no name; none of its lines was imported", line);
            refused[place] = true;
            continue;
        }
        // Nor for a sample a new member of a reference family cannot be named like ("Missing person").
        if (const std::string note = names.NewMemberNameNote(sample); !note.empty()) {
            notes.Note(note, line);
            refused[place] = true;
            continue;
        }
        if (decided[place]) continue;  // decided for an earlier spelling
        decided[place] = true;
        PersonRecord* held = places.Held(place);
        if (held == nullptr) continue;
        if (names.AsksBeforeAppending()) {
            bool declined = false;
            held = AskHeldPerson(names, sample, file_name, line, questions, notes, declined);
            if (declined) refused[place] = true;
        }
        if (held == nullptr) continue;
        const StatedSex& sex = stated[place];
        if (sex.line != 0 &&
            !AcceptImportedSex(project, kind, *held, sample, sex.sex, file_name, sex.line, questions, notes)) {
            refused[place] = true;
            continue;
        }
        existing[place] = held;
    }

    DnaImportStage stage;
    stage.SetSamples(table.samples, &names);
    std::vector<StagedPerson> read;  // one per place of the picked samples, in the order of its first line
    std::vector<std::size_t> place_of_read;
    constexpr std::size_t kNotRead = static_cast<std::size_t>(-1);
    std::vector<std::size_t> read_at(places.Count(), kNotRead);  // by place: its person in `read`
    UnimportedSystems not_imported;
    KeptTypings<std::pair<std::size_t, int>> kept;  // by place and system
    for (const GenemapperLine& line : table.lines) {
        if (picked.count(line.sample) == 0) continue;
        const std::size_t place = places.Of(line.sample);
        if (refused[place]) continue;
        if (read_at[place] == kNotRead) {
            read_at[place] = read.size();
            place_of_read.push_back(place);
            read.emplace_back();
            read.back().name = names.NewName(line.sample);
        }
        StagedPerson& person = read[read_at[place]];
        if (person.where.empty()) {
            person.where = FileLine(file_name, line.line);
            person.line = line.line;
        }
        int s = FindSystemIgnoringCase(*marker_list, line.marker);
        if (s < 0) {
            if (line.allele1 == "X" || line.allele1 == "x") {
                person.sex = (line.allele2 == "Y" || line.allele2 == "y") ? 1 : 0;
                person.sex_stated = true;
                continue;
            }
            not_imported.Note(line.marker, line.line);
            continue;
        }

        const AlleleSystem& system = *marker_list->GetAt(s);
        bool cancelled = false;
        auto resolve = [&](const std::string& read_name) -> StagedAlleleName {
            if (read_name.empty()) return std::nullopt;
            const std::string allele = stage.HeldName(system, s, read_name, file_name, line.line);
            if (stage.KnowsAllele(system, s, allele)) return allele;
            if (!stage.AskAndStageAllele(system, s, allele, line.sample, questions)) {
                cancelled = true;
                return std::nullopt;
            }
            return allele;
        };
        StagedTyping typing;
        typing.system = s;
        typing.allele1 = resolve(line.allele1);
        if (!typing.allele1) {  // no allele 1: no typing, allele 2 not asked about
            if (line.allele1.empty()) notes.Note(NoFirstAlleleNote(line), line.line);
            continue;
        }
        typing.allele2 = resolve(line.allele2);
        // A refused second allele is unknown, not a repeat of the first: the pair is left out.
        if (cancelled) continue;
        if (!typing.allele2) typing.allele2 = typing.allele1;
        // A person holds one typing of a system: of two lines typing it, the later holds.
        kept.Keep({place, s}, line.line, line.marker, line.sample, &notes);
        person.typings.push_back(std::move(typing));
    }

    for (std::size_t k = 0; k < read.size(); ++k) {
        StagedPerson& person = read[k];
        if (PersonRecord* held = existing[place_of_read[k]]) {
            person.existing = held;
            person.name = held->name;
        }
        stage.persons.push_back(std::move(person));
    }
    CommitDnaImport(project, *target, stage, kind == 4, MessagesOf(questions));
    not_imported.Tell(questions, "Data for the following systems were not importeed: \n", file_name);
    NoteLinesAfterEnd(notes, table.unread);
    notes.Tell(questions);
    return 1;
}
