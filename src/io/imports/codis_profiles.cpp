#include "io/imports/codis_profiles.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/project/allele_system.h"
#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "core/project/project_data.h"
#include "io/imports/codis_line_parser.h"
#include "io/imports/codis_locus.h"
#include "io/imports/codis_structure.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/dna_import_stage.h"
#include "io/imports/dna_import_systems.h"
#include "io/imports/dna_import_text.h"
#include "io/imports/import_notes.h"
#include "io/imports/imported_person_names.h"
#include "io/text/file_names.h"
#include "io/text/text_file.h"

namespace {

bool IsAmelogeninText(const std::string& t) { return t == "X" || t == "x" || t == "Y" || t == "y"; }

// A specimen whose id names no one has no person to go to: left out whole, its alleles never asked about.
constexpr const char* kNamelessSpecimenNote = "The specimen has no name; it was not imported";

// One reading of the specimens of a file. Without a stage only the names, categories and sexes are
// read (no allele is looked at, nothing is asked); with one, the typings too, except for the
// specimens that `left_out` marks (by their 0-based order), whose lines are passed over.
struct SpecimenReading {
    ItemList<AlleleSystem>& systems;
    std::string file_name;
    const ImportedNames& names;  // a specimen whose id names no one is passed over, its name left as read
    DnaImportStage* stage = nullptr;
    const std::vector<bool>* left_out = nullptr;
    UnimportedSystems* not_imported = nullptr;
    ImportNotes* notes = nullptr;  // with the stage: the values and loci read but not imported
};

std::vector<StagedPerson> ReadSpecimens(const std::vector<std::string>& lines, const SpecimenReading& how,
                                        ImportQuestions& questions) {
    std::vector<StagedPerson> read;
    std::string specimen;
    CodisLocus locus;
    int locus_line = 0;
    KeptTypings<int> kept;  // the specimen's, by system
    bool skipped = false;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const CodisLine line = ParseCodisLine(lines[n]);
        if (!line.has_tag) continue;
        const int line_number = static_cast<int>(std::min<std::size_t>(n + 1, std::numeric_limits<int>::max()));
        if (line.tag == "SPECIMENID") {
            locus = CodisLocus();
            specimen = line.value;
            kept.Clear();
            skipped = (how.left_out != nullptr && read.size() < how.left_out->size() && (*how.left_out)[read.size()]) ||
                      how.names.NamesNoOne(line.value);
            read.emplace_back();
            read.back().name = line.value;
            read.back().where = FileLine(how.file_name, static_cast<long long>(n) + 1);
            read.back().line = line_number;
            continue;
        }
        if (read.empty() || skipped) continue;  // nothing acts before the first specimen
        StagedPerson& person = read.back();
        if (line.tag == "SPECIMENCATHEGORY") {
            person.name += " (" + line.value + ")";
            person.category = line.value;
            person.category_stated = true;
        } else if (line.tag == "SPECIMENCATEGORY") {
            person.category = line.value;
            person.category_stated = true;
        } else if (line.tag == "LOCUSNAME") {
            locus.Start(line.value, FindSystemIgnoringCase(how.systems, line.value));
            locus_line = line_number;
        } else if (line.tag == "ALLELEVALUE" && !locus.open) {
            if (how.notes != nullptr)
                how.notes->Note("The allele value " + QuoteForMessage(CodisAlleleValue(lines[n])) +
                                    " stands outside a locus; it was not imported",
                                line_number);
        } else if (line.tag == "ALLELEVALUE") {
            const std::string value = CodisAlleleValue(lines[n]);
            if (locus.system > 0) {
                if (how.stage != nullptr)
                    AddCodisAllele(locus, *how.systems.GetAt(locus.system), value, specimen, *how.stage, questions,
                                   how.file_name, static_cast<long long>(n) + 1);
                continue;
            }
            (locus.first_set ? locus.second_text : locus.first_text) = value;
            if (IsAmelogeninText(locus.first_text)) {
                locus.first_set = true;
                person.sex = (IsCodisY(locus.first_text) || IsCodisY(locus.second_text)) ? 1 : 0;
                person.sex_stated = true;
                person.sex_line = line_number;
            } else if (how.not_imported != nullptr) {
                how.not_imported->Note(locus.name, static_cast<long long>(n) + 1);
            }
        } else if (line.tag == "/LOCUS" && locus.open) {
            StagedTyping typing;
            if (how.stage != nullptr && locus.system > 0 && FinishCodisLocus(locus, true, typing)) {
                // A person holds one typing of a system: of two loci typing it, the later holds.
                kept.Keep(locus.system, locus_line, locus.name, specimen, how.notes);
                person.typings.push_back(std::move(typing));
            }
            locus = CodisLocus();
        }
    }
    return read;
}

// The held persons a specimen can add to: into the case every person of its name (the Persons
// window's rule), whose sex the file may change after a question; elsewhere those of its name and sex
// (a member of the other sex is another person).
std::vector<PersonRecord*> Offered(const ImportedNames& names, const StagedPerson& specimen) {
    const std::vector<PersonRecord*>& held = names.Held(specimen.name);
    if (names.CaseRule()) return held;
    std::vector<PersonRecord*> offered;
    for (PersonRecord* p : held)
        if (p->GetSex(1) == (specimen.sex ? 1 : 2)) offered.push_back(p);
    return offered;
}

// Where the specimens read go in the case or in a reference family: a specimen whose name a held
// person bears is that person once the user agrees to append to it, and a case person's sex changes
// only after the sex question; a specimen refused at either question is left out whole. In the case a
// second specimen of a name new to it adds to the person of the first. The decisions are taken on
// the names and sexes alone, before any allele is read, so that a specimen left out asks nothing
// about its alleles.
struct Placement {
    std::vector<PersonRecord*> held;    // per specimen: the held person it is, or null
    std::vector<std::size_t> same_as;   // per specimen: the earlier new specimen it adds to, or its own index
    std::vector<bool> left_out;
};

Placement PlaceAsking(const ProjectData& project, const std::vector<StagedPerson>& specimens,
                      const ImportedNames& names, const std::string& file_name, ImportQuestions& questions,
                      ImportNotes& notes) {
    Placement placement;
    std::unordered_map<std::string, std::size_t> first_new;  // name key -> first new specimen of that name
    for (std::size_t k = 0; k < specimens.size(); ++k) {
        const StagedPerson& specimen = specimens[k];
        // A specimen without a name, or one a new member of a reference family cannot be named like
        // ("Missing person"), is left out before any of its alleles is asked about.
        const std::string name_note = names.NewMemberNameNote(specimen.name);
        if (names.NamesNoOne(specimen.name) || !name_note.empty()) {
            notes.Note(name_note.empty() ? kNamelessSpecimenNote : name_note, specimen.line);
            placement.held.push_back(nullptr);
            placement.same_as.push_back(k);
            placement.left_out.push_back(true);
            continue;
        }
        bool refused = false;
        PersonRecord* held = AskHeldPerson(names, specimen.name, Offered(names, specimen), file_name, specimen.line,
                                           questions, notes, refused);
        if (held != nullptr && names.CaseRule() && specimen.sex_stated &&
            !AcceptImportedSex(project, kCaseImportKind, *held, specimen.name, specimen.sex, file_name,
                               specimen.sex_line, questions, notes))
            refused = true;
        std::size_t same = k;
        if (held == nullptr && !refused && names.CaseRule()) {
            const auto [at, first] = first_new.try_emplace(names.Key(specimen.name), k);
            same = at->second;
            if (!first && (specimens[same].sex != 0) != (specimen.sex != 0) && specimen.sex_stated) {
                notes.Note(QuoteForMessage(specimen.name) + " was not imported: the specimen of line " +
                               std::to_string(specimens[same].line) + " gives that person the other sex",
                           specimen.line);
                refused = true;
            } else if (!first) {
                const auto [read_shown, person_shown] = QuotedMessageNames(specimen.name, specimens[same].name);
                notes.Note(read_shown + " is the person " + person_shown +
                               " of line " + std::to_string(specimens[same].line) +
                               "; only the systems that person lacks were imported from this specimen",
                           specimen.line);
            }
        }
        placement.held.push_back(refused ? nullptr : held);
        placement.same_as.push_back(same);
        placement.left_out.push_back(refused);
    }
    return placement;
}

}  // namespace

int ReadCodisProfiles(ProjectData& project, const std::string& path, ImportQuestions& questions, int kind) {
    std::string text;
    if (!ReadImportFile(path, questions, text)) return -1;
    ItemList<PersonRecord>* target = DnaImportTargetList(project, kind);
    ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (project.databases.GetCount() == 0 || systems == nullptr) return -2;
    if (target == nullptr) return -1;

    const std::vector<std::string> lines = SplitImportLines(text);
    const std::string file_name = FileNameOfPath(path);
    if (const std::string problem = CodisStructureProblem(lines, file_name, false); !problem.empty()) {
        questions.Tell(problem);
        return kCodisRefused;
    }
    const ImportedNames names(*target, kind);
    DnaImportStage stage;
    stage.SetSamples(CodisSpecimenIds(lines), &names);
    UnimportedSystems not_imported;
    ImportNotes notes(file_name);

    if (names.AsksBeforeAppending()) {
        // Every specimen is looked for among the held persons, by name, so that the cost does not grow
        // with the list (the case never holds two persons of one name).
        std::vector<StagedPerson> specimens = ReadSpecimens(lines, {*systems, file_name, names}, questions);
        const Placement placement = PlaceAsking(project, specimens, names, file_name, questions, notes);
        specimens = ReadSpecimens(
            lines, {*systems, file_name, names, &stage, &placement.left_out, &not_imported, &notes}, questions);
        std::vector<std::size_t> staged_at(specimens.size(), 0);
        for (std::size_t k = 0; k < specimens.size(); ++k) {
            if (placement.left_out[k]) continue;
            StagedPerson& specimen = specimens[k];
            if (PersonRecord* held = placement.held[k]) {
                specimen.existing = held;
                specimen.name = held->name;
                specimen.category_stated = false;  // a held person keeps her category
            } else if (const std::size_t same = placement.same_as[k]; same != k) {
                StagedPerson& first = stage.persons[staged_at[same]];
                for (StagedTyping& typing : specimen.typings)
                    if (!first.HasTypingOf(typing.system)) first.typings.push_back(std::move(typing));
                continue;
            } else {
                specimen.name = names.NewName(specimen.name);
            }
            staged_at[k] = stage.persons.size();
            stage.persons.push_back(std::move(specimen));
        }
    } else {
        std::vector<StagedPerson> read =
            ReadSpecimens(lines, {*systems, file_name, names, &stage, nullptr, &not_imported, &notes}, questions);
        // Merge into the other lists: a person read whose name and sex equal those of a person already
        // held adds its typings to that person without a question.
        const long long held = target->GetCount();
        bool check = true;
        if (static_cast<long long>(read.size()) * held > kCodisDuplicateCheckLimit)
            check = questions.AskYesNo(
                "Due to the size of the database, duplicates will not be checked for, unless you explicitly press Yes");
        for (StagedPerson& person : read) {
            if (names.NamesNoOne(person.name)) {
                notes.Note(kNamelessSpecimenNote, person.line);
                continue;
            }
            if (const std::vector<PersonRecord*> same = Offered(names, person); check && !same.empty()) {
                person.existing = same.front();
                person.sex_stated = false;
                person.category_stated = false;
            }
            stage.persons.push_back(std::move(person));
        }
    }
    CommitDnaImport(project, *target, stage, kind == 4, MessagesOf(questions));

    not_imported.Tell(questions, "Data for the following systems were not imported: \n", file_name);
    notes.Tell(questions);
    return 1;
}
