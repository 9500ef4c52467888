#include "io/imports/reference_family_keyword.h"

#include <algorithm>
#include <optional>

#include "core/project/allele_system.h"
#include "core/project/message_name.h"
#include "core/project/new_member_name.h"
#include "core/project/person_name.h"
#include "core/project/project_data.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/dna_import_text.h"
#include "io/text/file_place.h"
#include "io/imports/import_notes.h"
#include "io/imports/reference_family_stage.h"
#include "io/imports/relation_keyword.h"
#include "io/imports/system_columns.h"
#include "io/text/text_file.h"

namespace {

bool IsKeywordLine(const std::string& line) { return IsRelationKeyword(line); }

std::string WithoutLastTwo(const std::string& text) {
    return text.size() < 2 ? std::string() : text.substr(0, text.size() - 2);
}

class KeywordFileReader {
public:
    KeywordFileReader(ProjectData& project, ImportQuestions& questions, std::string file_name)
        : systems_(*project.GetActiveSystems()), questions_(questions), file_name_(std::move(file_name)) {}

    // The column map from the header; false (and `error` set) when the header does not fit: a
    // pair whose two cells name different systems, one system named twice, or no pair naming an
    // allele system.
    bool ReadHeader(const std::string& header);
    // Notes every column that names no allele system and never held a sample's sex.
    void NoteUnmatchedColumns(ImportNotes& notes) const;
    // Stages one DNA line as a new member of the family (a name a member holds noted with the name
    // it is held under); false (and `error` set) when its gender cells hold no "X".
    bool StageDnaLine(const std::string& line, int line_number, const std::string& relation_text, StagedFamily& family,
                      ImportNotes& notes);

    DnaImportStage alleles;
    std::string error;

private:
    // The allele named in a cell, staged when new; nothing when it names no allele or the user
    // cancelled the new-allele question (`cancelled` set).
    std::optional<std::string> Allele(int s, const std::string& text, const std::string& sample, bool& cancelled);

    ItemList<AlleleSystem>& systems_;
    ImportQuestions& questions_;
    std::string file_name_;
    int line_number_ = 0;  // the line being staged
    std::vector<int> column_map_;
    std::vector<std::string> column_names_;
    std::vector<bool> gender_seen_;  // per column: some line's sex was read there
};

bool KeywordFileReader::ReadHeader(const std::string& header) {
    const std::vector<std::string> cells = SplitTabFields(header);
    std::vector<SystemColumn> columns;
    for (std::size_t i = 1; !FieldAt(cells, i).empty(); i += 2) {
        const std::string second = FieldAt(cells, i + 1);
        const std::string name = WithoutLastTwo(second);
        if (WithoutLastTwo(FieldAt(cells, i)) != name) {
            // Not "System 1", "System 2": typically a table with family and relation columns.
            const auto [first_shown, second_shown] = QuotedMessageNames(FieldAt(cells, i), second);
            error = "The header cells " + first_shown + " and " + second_shown +
                    " do not name one allele system: the file does not fit this import. Nothing was imported." +
                    AtFileLine(file_name_, 1);
            return false;
        }
        int match = -1;
        int position = 0;
        for (const AlleleSystem& system : systems_) {
            ++position;
            if (system.name == name) {
                match = position;
                break;
            }
        }
        column_map_.push_back(match);
        column_names_.push_back(name);
        columns.push_back({name, static_cast<int>(i) + 1, match});
    }
    error = RepeatedSystemColumns(columns, file_name_);
    if (!error.empty()) return false;
    gender_seen_.assign(column_map_.size(), false);
    if (std::none_of(column_map_.begin(), column_map_.end(), [](int s) { return s > 0; })) {
        error = "The header names no allele system of the database: the file does not fit this import. Nothing "
                "was imported." + AtFileLine(file_name_, 1);
        return false;
    }
    return true;
}

void KeywordFileReader::NoteUnmatchedColumns(ImportNotes& notes) const {
    // Names are matched exactly here, so "d3s1358" is not D3S1358: the user must hear of it.
    for (std::size_t k = 0; k < column_map_.size(); ++k)
        if (column_map_[k] < 0 && !gender_seen_[k])
            notes.Note("The column " + QuoteForMessage(column_names_[k]) +
                           " names no allele system of the database (names must match exactly); its typings were "
                           "not imported",
                       1);
}

std::optional<std::string> KeywordFileReader::Allele(int s, const std::string& read, const std::string& sample,
                                                     bool& cancelled) {
    const AlleleSystem& system = *systems_.GetAt(s);
    const std::string text = alleles.HeldName(system, s, read, file_name_, line_number_);
    if (alleles.KnowsAllele(system, s, text)) return text;
    if (text.empty() || text == "0" || text == "-" || text == "*") return std::nullopt;
    if (!alleles.AskAndStageAllele(system, s, text, sample, questions_)) {
        cancelled = true;
        return std::nullopt;
    }
    return text;
}

bool KeywordFileReader::StageDnaLine(const std::string& line, int line_number, const std::string& relation_text,
                                     StagedFamily& family, ImportNotes& notes) {
    line_number_ = line_number;
    const std::vector<std::string> cells = SplitTabFields(line);
    const std::string sample = FieldAt(cells, 0);
    if (IsRelationKeyword(sample)) {
        error = "The sample id " + QuoteForMessage(sample) +
                " is a relation keyword: the file does not fit this import. Nothing was imported." +
                AtFileLine(file_name_, line_number);
        return false;
    }
    // A member named like "Missing person" would read as that entry: such a sample is left out
    // before any of its alleles is asked about (with a keyword before it, its name holds the keyword).
    if (const std::string note = FixedEntryNameNote(sample + relation_text); !note.empty()) {
        notes.Note(note, line_number);
        return true;
    }

    // The gender column: the first pair whose second cell is exactly "X" or "Y".
    std::size_t gender = std::string::npos;
    for (std::size_t k = 0; 1 + 2 * k < cells.size(); ++k) {
        const std::string second = FieldAt(cells, 2 + 2 * k);
        if (second == "X" || second == "Y") {
            gender = k;
            break;
        }
    }

    StagedPerson person;
    person.name = sample + relation_text;
    for (std::size_t k = 0; k < column_map_.size(); ++k) {
        const std::string first = FieldAt(cells, 1 + 2 * k);
        const std::string second = FieldAt(cells, 2 + 2 * k);
        const int s = column_map_[k];
        if (s > 0) {
            bool cancelled = false;
            StagedTyping typing;
            typing.system = s;
            typing.allele1 = Allele(s, first, sample, cancelled);
            // A cancelled first allele drops the pair: no further question for the second.
            if (!cancelled) typing.allele2 = Allele(s, second, sample, cancelled);
            if (!cancelled && typing.allele1 && typing.allele2) person.typings.push_back(std::move(typing));
            continue;
        }
        if (k == gender) {
            gender_seen_[k] = true;
            if (!ReadGenderCells(first, second, file_name_, line_number, sample, person.sex, error)) return false;
        }
    }
    if (person.name.empty()) return true;
    // The sample is held under its name and keyword, as a new member is named; a namesake among the
    // members gives it a number, which the user is told.
    const std::string named = person.name;
    person.name = family.FreeMemberName(named);
    if (person.name != TrimmedName(named)) {
        const auto [sample_shown, held_shown] = QuotedMessageNames(named, person.name);
        notes.Note("The sample " + sample_shown + " is held as " + held_shown, line_number);
    }
    family.work->persons.Append(std::make_unique<PersonRecord>(person.name, person.sex, false, 1, 0, -1));
    family.members.push_back(std::move(person));
    return true;
}

}  // namespace

std::string KeywordFamilyName(const std::string& path) { return ProjectNameFromPath(path); }

bool ReadReferenceFamilyKeywordFile(ProjectData& project, const std::string& path, ImportQuestions& questions) {
    std::string text;
    if (!ReadImportFile(path, questions, text)) return false;
    const std::vector<std::string> lines = SplitImportLines(text);
    const std::string file_name = FileNameOfPath(path);
    ImportNotes notes(file_name);
    if (lines.empty() || lines[0].empty()) {  // a file that leaves out all it holds says so
        if (lines.empty())
            notes.Note("The file holds no reference family", 0);
        else
            notes.Note("The first line is no header: it is empty", 1);
        notes.Tell(questions);
        return false;
    }
    if (project.databases.GetCount() == 0 || project.GetActiveSystems() == nullptr) return false;

    std::deque<StagedFamily> families;
    families.push_back(StageFamily(nullptr, KeywordFamilyName(path)));
    StagedFamily& family = families.back();
    family.work->pedigrees.Append(std::make_unique<PedigreeRecord>(family.work->name));
    PedigreeRecord& pedigree = *family.work->pedigrees.GetAt(family.work->pedigrees.GetCount());

    KeywordFileReader reader(project, questions, file_name);
    reader.alleles.SetSamples(ColumnOfLines(lines, 1, 0, false));
    if (!reader.ReadHeader(lines[0])) {
        questions.Tell(reader.error);
        return false;
    }

    // A keyword waits for its sample; a keyword line or the end of the file before the sample
    // leaves it dangling: what it added is taken back and the user is told, with the other notes.
    std::string relation_text;
    std::optional<KeywordUndo> pending;
    int pending_line = 0;
    auto drop_pending = [&] {
        if (pending) {
            UndoKeyword(*pending, *family.work, pedigree);
            family.MembersChanged();
            family.members.resize(static_cast<std::size_t>(family.work->persons.GetCount()));
            notes.Note("No sample follows the relation keyword " + QuoteForMessage(relation_text.substr(1)) +
                           "; the relations it would add were left out",
                       pending_line);
        }
        pending.reset();
        relation_text.clear();
    };
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const int line_number = static_cast<int>(n + 1);
        if (IsKeywordLine(line)) {
            drop_pending();
            relation_text = " " + line;
            pending_line = line_number;
            const KeywordUndo point = KeywordUndoPoint(*family.work, pedigree);
            int sample_position = family.work->persons.GetCount() + 1;
            if (ApplyRelationKeyword(line, sample_position, pedigree, *family.work))
                pending = point;
            else
                notes.Note("The relation keyword " + QuoteForMessage(line) +
                               " is not understood or cannot be placed; the sample after it has no relation",
                           line_number);
            family.SyncMembers();
            continue;
        }
        // A DNA line without a sample id (members lose the blanks around their names) and without a
        // keyword before it names no member: it is left out and listed, unless it holds nothing at all.
        if (relation_text.empty() && TrimmedName(FieldAt(SplitTabFields(line), 0)).empty()) {
            if (!IsBlankLine(line)) notes.Note(kRowWithoutSampleIdNote, line_number);
            continue;
        }
        const int held = family.work->persons.GetCount();
        if (!reader.StageDnaLine(line, line_number, relation_text, family, notes)) {
            questions.Tell(reader.error);
            return false;
        }
        // The keyword was placed before its sample's sex was read: a sample that turns out to be a
        // second mother or father of a child leaves the keyword out, its linking persons with it.
        if (pending && family.work->persons.GetCount() == held + 1 &&
            !TemplateCanBeBuilt(pedigree, *family.work, held + 1, -1)) {
            std::unique_ptr<PersonRecord> sample = family.work->persons.Release(held + 1);
            StagedPerson staged = std::move(family.members.back());
            UndoKeyword(*pending, *family.work, pedigree);
            family.members.resize(static_cast<std::size_t>(family.work->persons.GetCount()));
            family.work->persons.Append(std::move(sample));
            family.MembersChanged();
            family.members.push_back(std::move(staged));
            notes.Note("The relation keyword " + QuoteForMessage(relation_text.substr(1)) +
                           " cannot be placed with the sex of the sample after it; the sample has no relation",
                       pending_line);
        }
        pending.reset();
        relation_text.clear();
    }
    drop_pending();

    CommitReferenceFamilies(project, reader.alleles, families, questions);
    reader.NoteUnmatchedColumns(notes);
    notes.Tell(questions);
    return true;
}
