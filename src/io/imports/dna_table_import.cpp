#include "io/imports/dna_table_import.h"

#include <map>
#include <unordered_map>

#include "core/project/allele_system.h"
#include "core/project/project_data.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/dna_import_stage.h"
#include "io/imports/dna_import_text.h"
#include "io/imports/dna_table_parser.h"
#include "io/text/file_place.h"
#include "io/imports/import_notes.h"
#include "io/imports/system_columns.h"

namespace {

// An allele text that holds nothing: empty, a single blank or a TAB.
bool IsBlankAlleleText(const std::string& text) { return text.empty() || text == " " || text == "\t"; }

bool IsPenta(const std::string& name, char letter) {
    const std::string blank = std::string("Penta ") + letter;
    const std::string underscore = std::string("Penta_") + letter;
    return EqualsIgnoreCase(name, blank) || EqualsIgnoreCase(name, underscore);
}

class TableReader {
public:
    TableReader(ItemList<AlleleSystem>& systems, ImportQuestions& questions, const std::string& file_name)
        : notes(file_name), systems_(systems), questions_(questions), file_name_(file_name) {}

    // Stages one data row; false (and `error` set, `result` the code) when the row holds a gender pair
    // without X or a cell that cannot be read.
    // held: the target list's persons before the import, by name, each name's in list order.
    using HeldPersons = std::unordered_map<std::string, std::vector<PersonRecord*>>;
    bool StageRow(const std::vector<std::string>& fields, int line_number, const DnaTableLayout& layout,
                  const std::vector<int>& column_map, const HeldPersons& held);

    DnaImportStage stage;
    std::string error;
    int result = 0;
    ImportNotes notes;  // cells read but not imported

private:
    // The new-allele question for one text; nothing when cancelled.
    bool ResolveAllele(int s, const std::string& text, const std::string& sample, StagedAlleleName& out);

    ItemList<AlleleSystem>& systems_;
    ImportQuestions& questions_;
    std::string file_name_;
    std::map<PersonRecord*, std::size_t> existing_;  // staged entry of each existing person
    int line_number_ = 0;                            // the row being staged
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

bool TableReader::StageRow(const std::vector<std::string>& fields, int line_number, const DnaTableLayout& layout,
                           const std::vector<int>& column_map, const HeldPersons& held) {
    const std::string sample = fields.empty() ? std::string() : fields[0];
    line_number_ = line_number;

    PersonRecord* existing = nullptr;
    bool asked_any = false;
    static const std::vector<PersonRecord*> kNone;
    const auto named = held.find(sample);
    for (PersonRecord* person : named != held.end() ? named->second : kNone) {
        asked_any = true;
        if (questions_.AskOkCancel("Person already exists, append new data?")) {
            existing = person;
            break;
        }
    }
    if (asked_any && existing == nullptr) return true;  // every equal name refused: row skipped

    StagedPerson* person;
    if (existing != nullptr) {
        auto [it, inserted] = existing_.try_emplace(existing, stage.persons.size());
        if (inserted) {
            stage.persons.emplace_back();
            stage.persons.back().existing = existing;
            stage.persons.back().name = existing->name;
        }
        person = &stage.persons[it->second];
    } else {
        stage.persons.emplace_back();
        person = &stage.persons.back();
        person->name = sample;
        person->where = FileLine(file_name_, line_number);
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
        if (s > 0 && existing != nullptr && (StoredTypingOf(*existing, s) || person->HasTypingOf(s))) continue;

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

        if (static_cast<int>(k) == layout.gender_column && existing == nullptr) {
            const std::string& a = cell.first;
            const std::string& b = cell.second;
            // Only a capital X vouches for the pair: a lower-case x is the no-allele mark, so a
            // pair such as "x" and "Y" is no gender entry (and must not make a female).
            if ((a == "Y" && b == "X") || (a == "X" && b == "Y")) {
                person->sex = 1;
                person->sex_stated = true;
            } else if (a == "X" || b == "X") {
                person->sex = 0;
                person->sex_stated = true;
            } else {
                error = file_name_ + ", line " + std::to_string(line_number) + ": the gender cell of " +
                        QuoteForMessage(sample) + " holds " + QuoteForMessage(a) + " and " + QuoteForMessage(b) +
                        ", expected X and X or X and Y. Nothing was imported.";
                result = kDnaTableBadGender;
                return false;
            }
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
        if (questions.AskYesNo("Warning: System " + name + " is not in database" + AtFileLine(file_name, 1) +
                               ". Abort import?"))
            return kDnaTableStopped;
    }

    // Looked up by name, so that a row costs the same however many persons the list holds.
    TableReader::HeldPersons held;
    for (PersonRecord& person : *target) held[person.name].push_back(&person);

    TableReader reader(*systems, questions, file_name);
    for (std::size_t n = 1; n < lines.size(); ++n) {
        if (lines[n].empty()) break;
        if (!reader.StageRow(SplitTabFields(lines[n]), static_cast<int>(n + 1), layout, column_map, held)) {
            questions.Tell(reader.error);
            return reader.result;
        }
    }
    CommitDnaImport(project, *target, reader.stage, kind == 4, MessagesOf(questions));
    reader.notes.Tell(questions);
    return unmatched ? kDnaTableSomeUnmatched : kDnaTableAllMatched;
}
