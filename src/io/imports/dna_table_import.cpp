#include "io/imports/dna_table_import.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "core/project/allele_system.h"
#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "core/project/project_data.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/dna_import_stage.h"
#include "io/imports/dna_import_text.h"
#include "io/imports/dna_table_parser.h"
#include "io/text/file_place.h"
#include "io/imports/import_notes.h"
#include "io/imports/imported_person_names.h"
#include "io/imports/left_out_typing.h"
#include "io/imports/system_columns.h"

namespace {

// An allele text that holds nothing: empty, a single blank or a TAB.
bool IsBlankAlleleText(const std::string& text) { return text.empty() || text == " " || text == "\t"; }

bool IsPenta(const std::string& name, char letter) {
    const std::string blank = std::string("Penta ") + letter;
    const std::string underscore = std::string("Penta_") + letter;
    return EqualsIgnoreCase(name, blank) || EqualsIgnoreCase(name, underscore);
}

// The sex a gender cell states: 1 for X with Y (either order), 0 for another pair holding a capital
// X, -1 for a pair that is no gender entry. Only a capital X vouches for the pair: a lower-case x is
// the no-allele mark, so a pair such as "x" and "Y" is no gender entry (and must not make a female).
int StatedSex(const DnaTableCell& cell) {
    const std::string& a = cell.first;
    const std::string& b = cell.second;
    if ((a == "Y" && b == "X") || (a == "X" && b == "Y")) return 1;
    if (a == "X" || b == "X") return 0;
    return -1;
}

class TableReader {
public:
    TableReader(const ProjectData& project, int kind, ItemList<AlleleSystem>& systems, ImportQuestions& questions,
                const std::string& file_name)
        : notes(file_name), project_(project), kind_(kind), systems_(systems), questions_(questions),
          file_name_(file_name) {}

    // Stages one data row; false (and `error` set, `result` the code) when the row holds a gender pair
    // without X or a cell that cannot be read. `names` finds the persons the target list held before.
    bool StageRow(const std::vector<std::string>& fields, int line_number, const DnaTableLayout& layout,
                  const std::vector<int>& column_map, const ImportedNames& names);

    DnaImportStage stage;
    std::string error;
    int result = 0;
    ImportNotes notes;  // cells read but not imported

private:
    // The new-allele question for one text; nothing when cancelled.
    bool ResolveAllele(int s, const std::string& text, const std::string& sample, StagedAlleleName& out);
    // Notes the cell's typing of system `s` (the column `column`) as not imported, as the person
    // `person` keeps the typing `kept` of that system, which she holds or (`earlier_row`) an earlier
    // row of the file gave her; nothing when the cell names the same alleles.
    void NoteKeptTyping(const std::string& column, int s, const DnaTableCell& cell, const std::string& person,
                        const TypingNames& kept, bool earlier_row);
    // False when the row states another sex for the held person than the one it keeps: the user
    // refused the change now or on an earlier row of that person. Asks at most once per person.
    bool TakesStatedSex(PersonRecord& held, const std::string& sample, const std::vector<std::string>& fields,
                        const DnaTableLayout& layout);

    const ProjectData& project_;
    int kind_;
    ItemList<AlleleSystem>& systems_;
    ImportQuestions& questions_;
    std::string file_name_;
    std::map<PersonRecord*, std::size_t> existing_;       // staged entry of each existing person
    std::map<PersonRecord*, int> sex_answers_;            // the sex each held person keeps or was given
    std::unordered_map<std::string, std::size_t> added_;  // case: staged entry of each new person, by name key
    int line_number_ = 0;                                 // the row being staged
};

bool TableReader::ResolveAllele(int s, const std::string& read, const std::string& sample, StagedAlleleName& out) {
    const AlleleSystem& system = *systems_.GetAt(s);
    // A no-allele mark ("x" among them) is one unless the system holds it as it is written.
    if (IsNoAlleleText(read) && !stage.KnowsAllele(system, s, read)) {
        out.reset();
        return true;
    }
    const std::string text = stage.HeldName(system, s, read, file_name_, line_number_);
    if (stage.KnowsAllele(system, s, text)) {
        out = text;
        return true;
    }
    if (!stage.AskAndStageAllele(system, s, text, sample, questions_)) return false;
    out = text;
    return true;
}

void TableReader::NoteKeptTyping(const std::string& column, int s, const DnaTableCell& cell, const std::string& person,
                                 const TypingNames& kept, bool earlier_row) {
    const std::string note = LeftOutTypingNote(*systems_.GetAt(s), column, cell, person, kept, earlier_row);
    if (!note.empty()) notes.Note(note, line_number_);
}

bool TableReader::TakesStatedSex(PersonRecord& held, const std::string& sample,
                                 const std::vector<std::string>& fields, const DnaTableLayout& layout) {
    if (layout.gender_column == kNoGenderColumn) return true;
    const DnaTableCell cell = DnaTableCellAt(fields, layout.mode, static_cast<std::size_t>(layout.gender_column));
    const int sex = StatedSex(cell);
    if (sex < 0) return true;  // states no sex
    const auto [answer, first] = sex_answers_.try_emplace(&held, held.sex != 0 ? 1 : 0);
    if (answer->second == sex) return true;
    if (!first) {  // refused on an earlier row, or changed there to the other sex: this row is left out
        const auto [sample_shown, held_shown] = MessageNames(sample, held.name);
        notes.Note("\"" + sample_shown + "\" was not imported: an earlier row gives " + held_shown + " the other sex",
                   line_number_);
        return false;
    }
    if (!AcceptImportedSex(project_, kind_, held, sample, sex, file_name_, line_number_, questions_, notes)) return false;
    answer->second = sex;
    return true;
}

bool TableReader::StageRow(const std::vector<std::string>& fields, int line_number, const DnaTableLayout& layout,
                           const std::vector<int>& column_map, const ImportedNames& names) {
    const std::string sample = fields.empty() ? std::string() : fields[0];
    line_number_ = line_number;
    if (names.NamesNoOne(sample)) {
        // Left out before anything of it is read: no question about its alleles, no person.
        NoteRowWithoutSampleId(notes, fields, line_number);
        return true;
    }
    // So is a sample a new member of a reference family cannot be named like ("Missing person").
    if (const std::string note = names.NewMemberNameNote(sample); !note.empty()) {
        notes.Note(note, line_number);
        return true;
    }

    bool refused = false;
    PersonRecord* existing = AskHeldPerson(names, sample, file_name_, line_number, questions_, notes, refused);
    if (refused) return true;  // every held person of the name refused: row skipped
    // A case person's sex changes only with the user's consent, and a row whose sex is refused is
    // left out whole: its typings may not be hers.
    if (existing != nullptr && names.CaseRule() && !TakesStatedSex(*existing, sample, fields, layout)) return true;

    StagedPerson* person;
    bool append = existing != nullptr;
    if (existing != nullptr) {
        auto [it, inserted] = existing_.try_emplace(existing, stage.persons.size());
        if (inserted) {
            stage.persons.emplace_back();
            stage.persons.back().existing = existing;
            stage.persons.back().name = existing->name;
        }
        person = &stage.persons[it->second];
        const auto answer = sex_answers_.find(existing);
        if (answer != sex_answers_.end() && answer->second != (existing->sex != 0 ? 1 : 0)) {
            person->sex = answer->second;
            person->sex_stated = true;
        }
    } else if (const auto earlier = names.CaseRule() ? added_.find(names.Key(sample)) : added_.end();
               earlier != added_.end()) {
        // A second row of a new case person: the case holds one person of a name, so the row adds
        // the systems that person still lacks.
        person = &stage.persons[earlier->second];
        append = true;
        const auto [sample_shown, person_shown] = QuotedMessageNames(sample, person->name);
        notes.Note(sample_shown + " is the person " + person_shown + " of line " +
                       std::to_string(person->line) + "; only the systems that person lacks were imported from this row",
                   line_number);
    } else {
        if (names.CaseRule()) added_.emplace(names.Key(sample), stage.persons.size());
        stage.persons.emplace_back();
        person = &stage.persons.back();
        person->name = names.NewName(sample);
        person->where = FileLine(file_name_, line_number);
        person->line = line_number;
    }

    for (std::size_t k = 0; k < column_map.size(); ++k) {
        // A cell of an ignored column is never read; any other must be, or the table is malformed.
        const bool read = column_map[k] > 0 || static_cast<int>(k) == layout.gender_column;
        if (read && IsUnreadableDnaTableCell(fields, layout.mode, k)) {
            error = UnreadableCellMessage(file_name_, line_number, DnaTableHeaderField(layout, k), layout.column_names[k],
                                          sample, FieldAt(fields, 1 + k)) +
                    " Nothing was imported.";
            result = kDnaTableBadCell;
            return false;
        }
        DnaTableCell cell = DnaTableCellAt(fields, layout.mode, k);
        const int s = column_map[k];
        if (s > 0 && IsBlankAlleleText(cell.first) != IsBlankAlleleText(cell.second))
            notes.Note("The cell of " + QuoteForMessage(layout.column_names[k]) + " for " + QuoteForMessage(sample) +
                           " holds one allele only; that typing was not imported",
                       line_number);
        if (IsSkippedDnaTableCell(cell)) continue;
        // A person keeps the typing of a system she holds, or that an earlier row gave her; the file's
        // other typing of the system is named as left out.
        if (s > 0 && existing != nullptr && StoredTypingOf(*existing, s)) {
            NoteKeptTyping(layout.column_names[k], s, cell, person->name,
                           StoredTyping(*existing, s, *systems_.GetAt(s)), false);
            continue;
        }
        if (s > 0 && append && person->HasTypingOf(s)) {
            NoteKeptTyping(layout.column_names[k], s, cell, person->name, StagedTypingNames(*person, s), true);
            continue;
        }

        if (s > 0) {
            StagedTyping typing;
            typing.system = s;
            std::string second = cell.second;
            if (!ResolveAllele(s, cell.first, sample, typing.allele1)) {
                typing.allele1.reset();
                second = "0";  // a cancelled first allele drops the pair
            }
            if (!ResolveAllele(s, second, sample, typing.allele2)) {
                typing.allele1.reset();
                typing.allele2.reset();
            }
            if (!typing.allele1) typing.allele1 = typing.allele2;
            if (!typing.allele2) typing.allele2 = typing.allele1;
            if (typing.allele1) person->typings.push_back(std::move(typing));
        }

        if (static_cast<int>(k) == layout.gender_column && !append) {
            const int sex = StatedSex(cell);
            if (sex < 0) {
                const auto [first_shown, second_shown] = QuotedMessageNames(cell.first, cell.second);
                error = file_name_ + ", line " + std::to_string(line_number) + ": the gender cell of " +
                        QuoteForMessage(sample) + " holds " + first_shown + " and " + second_shown +
                        ", expected X and X or X and Y. Nothing was imported.";
                result = kDnaTableBadGender;
                return false;
            }
            person->sex = sex;
            person->sex_stated = true;
        }
    }
    return true;
}

}  // namespace

bool StoredTypingOf(const PersonRecord& person, int system) {
    if (person.packed) {
        for (const PackedTypings::Entry entry : person.packed_entries)
            if (entry.system() == system) return true;
        return false;
    }
    for (const DnaObservation& o : person.dna)
        if (o.system == system) return true;
    return false;
}

int MatchTableSystem(const ProjectData& project, const std::string& column_name) {
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (systems == nullptr) return -1;
    int position = 0;
    for (const AlleleSystem& system : *systems) {
        ++position;
        if (EqualsIgnoreCase(system.name, column_name)) return position;
        for (char letter : {'E', 'D'})
            if (IsPenta(column_name, letter) && IsPenta(system.name, letter)) return position;
    }
    return -1;
}

int ReadDnaTable(const std::vector<std::string>& lines, const std::string& file_name, int kind,
                 ProjectData& project, ImportQuestions& questions) {
    ItemList<PersonRecord>* target = DnaImportTargetList(project, kind);
    ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (target == nullptr || systems == nullptr) return kDnaTableStopped;
    ImportNotes empty(file_name);
    if (lines.empty()) {
        empty.Note("The file holds no DNA table", 0);
        empty.Tell(questions);
        return kDnaTableAllMatched;
    }

    DnaTableLayout layout;
    if (!ParseDnaTableLayout(lines[0], lines.size() > 1 ? lines[1] : std::string(), layout)) {
        empty.Note("The first line is no DNA table header: its second column is empty", 1);
        empty.Tell(questions);
        return kDnaTableAllMatched;
    }
    if (lines.size() < 2 || lines[1].empty()) {  // nothing to import: no question about its columns
        empty.Note("The DNA table holds no sample", 0);
        if (lines.size() > 1) NoteLinesAfterEnd(empty, FindLinesAfterEnd(lines, 1));
        empty.Tell(questions);
        return kDnaTableAllMatched;
    }
    if (layout.gender_column == kNoGenderColumn) questions.Tell("No gender information in file" + AtFileLine(file_name, 1));

    std::vector<SystemColumn> columns;
    for (std::size_t k = 0; k < layout.column_names.size(); ++k)
        columns.push_back({layout.column_names[k], DnaTableHeaderField(layout, k),
                           MatchTableSystem(project, layout.column_names[k])});
    if (const std::string refusal = RepeatedSystemColumns(columns, file_name); !refusal.empty()) {
        questions.Tell(refusal);
        return kDnaTableStopped;
    }

    std::vector<int> column_map;
    bool unmatched = false;
    for (const SystemColumn& column : columns) {
        const std::string& name = column.name;
        const int s = column.system;
        column_map.push_back(s);
        if (s > 0) continue;
        unmatched = true;
        if (static_cast<int>(column_map.size()) == layout.gender_column + 1) continue;
        if (questions.AskYesNo("Warning: System " + MessageName(name) + " is not in database" + AtFileLine(file_name, 1) +
                               ". Abort import?"))
            return kDnaTableStopped;
    }

    // Looked up by name, so that a row costs the same however many persons the list holds.
    const ImportedNames names(*target, kind);

    TableReader reader(project, kind, *systems, questions, file_name);
    reader.stage.SetSamples(ColumnOfLines(lines, 1, 0, true), &names);
    for (std::size_t n = 1; n < lines.size(); ++n) {
        if (lines[n].empty()) {  // an empty line ends the table
            NoteLinesAfterEnd(reader.notes, FindLinesAfterEnd(lines, n));
            break;
        }
        if (!reader.StageRow(SplitTabFields(lines[n]), static_cast<int>(n + 1), layout, column_map, names)) {
            questions.Tell(reader.error);
            return reader.result;
        }
    }
    CommitDnaImport(project, *target, reader.stage, kind == 4, MessagesOf(questions));
    reader.notes.Tell(questions);
    return unmatched ? kDnaTableSomeUnmatched : kDnaTableAllMatched;
}
