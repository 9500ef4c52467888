#include "io/imports/reference_family_table.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "core/project/allele_system.h"
#include "core/project/fixed_person_entries.h"
#include "core/project/message_name.h"
#include "core/project/new_member_name.h"
#include "core/project/person_name.h"
#include "core/project/project_data.h"
#include "core/project/reference_family.h"
#include "core/project/reference_links.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/dna_import_text.h"
#include "io/imports/dna_table_import.h"
#include "io/imports/dna_table_parser.h"
#include "io/imports/held_family_names.h"
#include "io/text/file_place.h"
#include "io/imports/import_notes.h"
#include "io/imports/left_out_typing.h"
#include "io/imports/reference_family_stage.h"
#include "io/imports/relation_keyword.h"
#include "io/imports/system_columns.h"
#include "io/text/text_file.h"

namespace {

constexpr const char* kTemplateName = "Missing person";
constexpr const char* kNoFamilyNote = "The file holds no reference family";
constexpr int kNoGender = -1;

// The header and data cells after the leading cells, in the table's layout.
struct TableLayout {
    bool paired = false;
    std::size_t leading = 2;

    // Allele pair k (0-based) of a row split at TAB.
    DnaTableCell Pair(const std::vector<std::string>& cells, std::size_t k) const {
        DnaTableCell cell;
        if (paired) {
            cell.first = FieldAt(cells, leading + 2 * k);
            cell.second = FieldAt(cells, leading + 2 * k + 1);
            return cell;
        }
        const std::string field = FieldAt(cells, leading + k);
        const std::size_t comma = field.find(',');
        cell.first = field.substr(0, comma);
        if (comma != std::string::npos) cell.second = field.substr(comma + 1);
        return cell;
    }
    // Number of pairs the row holds.
    std::size_t PairCount(const std::vector<std::string>& cells) const {
        if (cells.size() <= leading) return 0;
        const std::size_t after = cells.size() - leading;
        return paired ? (after + 1) / 2 : after;
    }
};

std::string WithoutLastTwo(const std::string& text) { return text.size() < 2 ? std::string() : text.substr(0, text.size() - 2); }

class FamilyTableReader {
public:
    FamilyTableReader(ProjectData& project, ImportQuestions& questions, std::string file_name, bool relations)
        : notes(file_name), project_(project), systems_(*project.GetActiveSystems()), questions_(questions),
          file_name_(std::move(file_name)), relations_(relations), held_families_(project.reference_families) {
        layout_.leading = relations ? 3 : 2;
    }

    // Layout, gender column and column map from the header and the first row; false when the
    // header names no column, or (`error` set) when it names one system in two columns or no
    // allele system of the database at all: such a header does not fit this import.
    bool ReadHeader(const std::vector<std::string>& lines);
    // Stages one data row; false (and `error` set) when a new sample's gender cells hold no "X".
    bool StageRow(const std::vector<std::string>& cells, int line_number);
    // The sample ids of the table's rows, for the new-allele question to tell apart.
    void SetSamples(const std::vector<std::string>& lines) {
        alleles.SetSamples(ColumnOfLines(lines, 1, layout_.leading - 1, true));
    }

    DnaImportStage alleles;
    std::deque<StagedFamily> families;
    std::string error;
    ImportNotes notes;

private:
    // The family of a row: the family this import made for the name, else the staged copy of the
    // project's last family of that name, else a new one. Names are found by HeldFamilyNames' key.
    StagedFamily& FamilyNamed(const std::string& name);
    // The family FamilyNamed would give, as it stands (its working copy once staged); null when the
    // import would make it. Nothing is staged.
    const ReferenceFamily* FamilyAsItStands(const std::string& name) const;
    // Where in `families` the family of the name of key `key` is staged (`existing` the project's
    // family of that name, or null), kNotStaged when it is not yet.
    static constexpr std::size_t kNotStaged = static_cast<std::size_t>(-1);
    std::size_t StagedIndex(const std::string& key, const ReferenceFamily* existing) const;
    // The allele a cell names (staged when new); nothing for a no-allele mark; `cancelled` when
    // the user refused to add it.
    std::optional<std::string> Allele(int s, const std::string& text, const std::string& sample, bool& cancelled);

    ProjectData& project_;
    ItemList<AlleleSystem>& systems_;
    ImportQuestions& questions_;
    std::string file_name_;
    int line_number_ = 0;  // the line being staged
    bool relations_;
    TableLayout layout_;
    int gender_ = kNoGender;
    std::vector<int> column_map_;
    std::vector<std::string> column_names_;
    HeldFamilyNames held_families_;
    std::unordered_map<std::string, std::size_t> new_families_;                // key -> new family in `families`
    std::unordered_map<const ReferenceFamily*, std::size_t> staged_existing_;  // project family -> its copy
};

bool FamilyTableReader::ReadHeader(const std::vector<std::string>& lines) {
    const std::vector<std::string> head = SplitTabFields(lines[0]);
    const std::size_t first = layout_.leading;
    if (FieldAt(head, first).empty()) return false;
    const std::string next = FieldAt(head, first + 1);
    layout_.paired = !next.empty() && WithoutLastTwo(FieldAt(head, first)) == WithoutLastTwo(next);

    if (lines.size() > 1) {
        const std::vector<std::string> row = SplitTabFields(lines[1]);
        for (std::size_t k = 0; k < layout_.PairCount(row); ++k) {
            const std::string a = layout_.Pair(row, k).first;
            if (a == "X" || a == "Y") {
                gender_ = static_cast<int>(k);
                break;
            }
        }
    }

    std::vector<SystemColumn> columns;
    for (std::size_t i = first;;) {
        const std::string cell = FieldAt(head, i);
        if (cell.empty()) break;
        const std::string name = layout_.paired ? WithoutLastTwo(cell) : cell;
        if (layout_.paired && FieldAt(head, i + 1).empty()) break;
        columns.push_back({name, static_cast<int>(i) + 1, MatchTableSystem(project_, name)});
        i += layout_.paired ? 2 : 1;
    }
    error = RepeatedSystemColumns(columns, file_name_);
    if (!error.empty()) return false;
    for (const SystemColumn& column : columns) {
        column_map_.push_back(column.system);
        column_names_.push_back(column.name);
    }
    if (std::none_of(column_map_.begin(), column_map_.end(), [](int s) { return s > 0; })) {
        // Typically a file of the other table layout, read with its columns shifted by one.
        error = "The header names no allele system of the database: the file does not fit this import. Nothing "
                "was imported." + AtFileLine(file_name_, 1);
        return false;
    }
    for (std::size_t k = 0; k < columns.size(); ++k)
        if (column_map_[k] < 0 && static_cast<int>(k) != gender_)
            questions_.Tell("Warning: System " + MessageName(columns[k].name) + " is not in database" + AtFileLine(file_name_, 1));
    return true;
}

std::size_t FamilyTableReader::StagedIndex(const std::string& key, const ReferenceFamily* existing) const {
    if (existing == nullptr) {
        const auto found = new_families_.find(key);
        return found != new_families_.end() ? found->second : kNotStaged;
    }
    const auto found = staged_existing_.find(existing);
    return found != staged_existing_.end() ? found->second : kNotStaged;
}

StagedFamily& FamilyTableReader::FamilyNamed(const std::string& name) {
    const std::string key = HeldFamilyNames::Key(name);
    ReferenceFamily* existing = held_families_.Last(key);  // the last family of that name
    if (const std::size_t staged = StagedIndex(key, existing); staged != kNotStaged) return families[staged];
    families.push_back(StageFamily(existing, name));
    if (existing == nullptr) new_families_.emplace(key, families.size() - 1);
    else staged_existing_.emplace(existing, families.size() - 1);
    return families.back();
}

const ReferenceFamily* FamilyTableReader::FamilyAsItStands(const std::string& name) const {
    const std::string key = HeldFamilyNames::Key(name);
    const ReferenceFamily* existing = held_families_.Last(key);
    if (const std::size_t staged = StagedIndex(key, existing); staged != kNotStaged) return families[staged].work.get();
    return existing;
}

std::optional<std::string> FamilyTableReader::Allele(int s, const std::string& read, const std::string& sample,
                                                     bool& cancelled) {
    const AlleleSystem& system = *systems_.GetAt(s);
    // A no-allele mark ("x" among them) is one unless the system holds it as it is written.
    if (IsNoAlleleText(read) && !alleles.KnowsAllele(system, s, read)) return std::nullopt;
    const std::string text = alleles.HeldName(system, s, read, file_name_, line_number_);
    if (alleles.KnowsAllele(system, s, text)) return text;
    if (!alleles.AskAndStageAllele(system, s, text, sample, questions_)) {
        cancelled = true;
        return std::nullopt;
    }
    return text;
}

bool FamilyTableReader::StageRow(const std::vector<std::string>& cells, int line_number) {
    line_number_ = line_number;
    // Members are named without the blanks around: a row whose sample id is blanks only names no one.
    // It is left out whole (no family made for it, no allele asked about) and listed.
    if (TrimmedName(FieldAt(cells, layout_.leading - 1)).empty()) {
        NoteRowWithoutSampleId(notes, cells, line_number);
        return true;
    }
    // Nor does a sample become a member named like "Missing person", which would read as that entry:
    // neither by its own name nor by the name a relation the keyword step cannot take gives it in a
    // family without a template ("Missing" of relation "person"; a keyword in brackets never makes
    // such a name). A member that holds the sample's name already (an older file's) takes its typings.
    {
        const std::string sample = FieldAt(cells, layout_.leading - 1);
        const std::string relation = relations_ ? FieldAt(cells, 1) : std::string();
        const ReferenceFamily* held = FamilyAsItStands(FieldAt(cells, 0));
        const bool named_with_relation = relations_ && !IsRelationKeyword(relation) && !TrimmedName(relation).empty() &&
                                         (held == nullptr || held->pedigrees.GetCount() < 2);
        const std::string named = named_with_relation ? sample + " " + relation : sample;
        if (const std::string reason = FixedEntryNameReason(named);
            !reason.empty() && (held == nullptr || FindMemberIgnoringCase(held->persons, sample) == 0)) {
            notes.Note(named_with_relation ? "The sample " + QuoteForMessage(sample) + " of relation " +
                                                 QuoteForMessage(relation) +
                                                 " was not imported: a member cannot be named " +
                                                 QuoteForMessage(named) + ", as " + reason
                                           : FixedEntryNameNote(sample),
                       line_number);
            return true;
        }
    }
    StagedFamily& family = FamilyNamed(FieldAt(cells, 0));
    const std::string relation = relations_ ? FieldAt(cells, 1) : std::string();
    const std::string sample = FieldAt(cells, layout_.leading - 1);
    if (IsRelationKeyword(sample)) {
        // A keyword where the sample id belongs: the file has another layout (a relation column).
        error = "The sample id " + QuoteForMessage(sample) +
                " is a relation keyword: the file does not fit this import. Nothing was imported." +
                AtFileLine(file_name_, line_number);
        return false;
    }

    // Names are unique in a family ignoring letter case and blanks around them (project files find
    // members that way).
    const int found = family.FindMember(sample);
    if (found != 0) questions_.Tell("Person already exists, overwrite?");

    StagedPerson fresh;
    fresh.name = sample;
    StagedPerson& person = found != 0 ? family.members[static_cast<std::size_t>(found - 1)] : fresh;
    // A member keeps the typing of a system she holds, or that an earlier row gave her; the row's other
    // typing of the system is named as left out.
    auto held = [&](int s, std::size_t k, const DnaTableCell& pair) {
        if (found == 0) return false;
        const bool earlier_row = person.HasTypingOf(s);
        if (!earlier_row && !(person.existing && StoredTypingOf(*person.existing, s))) return false;
        const TypingNames kept = earlier_row ? StagedTypingNames(person, s)
                                             : StoredTyping(*person.existing, s, *systems_.GetAt(s));
        const std::string note = LeftOutTypingNote(*systems_.GetAt(s), column_names_[k], pair, person.name, kept,
                                                   earlier_row);
        if (!note.empty()) notes.Note(note, line_number);
        return true;
    };

    for (std::size_t k = 0; k < column_map_.size(); ++k) {
        // A one-column cell holds the two alleles of its system, no more and no fewer.
        const std::size_t field = layout_.leading + k;
        const bool read = column_map_[k] > 0 || static_cast<int>(k) == gender_;
        if (!layout_.paired && read && IsUnreadableCommaCell(FieldAt(cells, field))) {
            error = UnreadableCellMessage(file_name_, line_number, static_cast<int>(field) + 1, column_names_[k], sample,
                                          FieldAt(cells, field)) +
                    " Nothing was imported.";
            return false;
        }
        const DnaTableCell pair = layout_.Pair(cells, k);
        if (IsSkippedDnaTableCell(pair)) continue;
        const int s = column_map_[k];
        if (s > 0) {
            if (held(s, k, pair)) continue;
            bool cancelled = false;
            StagedTyping typing;
            typing.system = s;
            typing.allele1 = Allele(s, pair.first, sample, cancelled);
            if (!cancelled) typing.allele2 = Allele(s, pair.second, sample, cancelled);
            // A refused allele leaves the pair out; one no-allele mark beside an allele is a
            // homozygote; two no-allele marks say nothing.
            if (cancelled || (!typing.allele1 && !typing.allele2)) continue;
            if (!typing.allele1) typing.allele1 = typing.allele2;
            if (!typing.allele2) typing.allele2 = typing.allele1;
            person.typings.push_back(std::move(typing));
            continue;
        }
        if (static_cast<int>(k) != gender_ || found != 0) continue;
        if (!ReadGenderCells(pair.first, pair.second, file_name_, line_number, sample, person.sex, error)) return false;
    }
    if (found != 0 || sample.empty()) return true;  // a row without a sample id adds no one

    bool reserved = false;  // the keyword kept the sample's place among the members
    bool unplaced = false;  // a relation the keyword step did not take
    if (relations_) {
        ReferenceFamily& work = *family.work;
        GiveReferencePedigree(work.pedigrees);
        const bool has_template = work.pedigrees.GetCount() >= 2;
        if (!has_template) work.pedigrees.Append(std::make_unique<PedigreeRecord>(kTemplateName));
        PedigreeRecord* pedigree = work.pedigrees.GetAt(2);
        int position = work.persons.GetCount() + 1;
        const bool taken = ApplyRelationKeyword(relation, position, *pedigree, work, fresh.sex);
        reserved = taken;
        if (!taken && !has_template) work.pedigrees.RemoveAt(2);
        if (!taken && !has_template) fresh.name = sample + " " + relation;
        unplaced = !taken && !relation.empty();
        family.SyncMembers();
    }
    fresh.name = family.FreeMemberName(fresh.name);
    // The user finds the member by the name it is held under: a name the relation or a namesake
    // changed is told with the name it became. The two names are shown only for a note: most rows
    // make none, and telling two names apart is not free.
    const bool renamed = fresh.name != TrimmedName(sample);
    if (unplaced || renamed) {
        const auto [sample_shown, held_shown] = QuotedMessageNames(sample, fresh.name);
        const std::string held_as = renamed ? " is held as " + held_shown : std::string();
        if (unplaced)
            notes.Note("The relation " + QuoteForMessage(relation) + " of " + sample_shown +
                           " is not understood or cannot be placed; the sample has no relation" +
                           (held_as.empty() ? std::string() : " and" + held_as),
                       line_number);
        else
            notes.Note("The sample " + sample_shown + held_as, line_number);
    }
    // A new member takes the number the pedigrees gave their first extra person, who moves up.
    if (!reserved) MakeRoomForMember(family.work->pedigrees, family.work->persons.GetCount());
    family.work->persons.Append(std::make_unique<PersonRecord>(fresh.name, fresh.sex, false, 1, 0, -1));
    family.members.push_back(std::move(fresh));
    return true;
}

bool ReadTable(ProjectData& project, const std::string& path, ImportQuestions& questions, bool relations) {
    if (project.databases.GetCount() == 0 || project.GetActiveDatabase() == nullptr) {
        questions.Tell("Define a database before reference families");
        return false;
    }
    if (project.GetActiveSystems()->IsEmpty()) {
        questions.Tell("Define allele systems before importing reference families");
        return false;
    }
    std::string text;
    if (!ReadImportFile(path, questions, text)) return false;
    const std::vector<std::string> lines = SplitImportLines(text);
    FamilyTableReader reader(project, questions, FileNameOfPath(path), relations);
    // A file that leaves out all it holds says so, as a row left out does.
    if (lines.empty()) {
        reader.notes.Note(kNoFamilyNote, 0);
        reader.notes.Tell(questions);
        return false;
    }
    if (!reader.ReadHeader(lines)) {
        if (!reader.error.empty()) {
            questions.Tell(reader.error);
        } else {
            reader.notes.Note("The first line is no reference family table header: its first system column is empty", 1);
            reader.notes.Tell(questions);
        }
        return false;
    }
    if (lines.size() < 2 || lines[1].empty()) reader.notes.Note("The table holds no sample", 0);
    reader.SetSamples(lines);
    for (std::size_t n = 1; n < lines.size(); ++n) {
        if (lines[n].empty()) {  // the first empty line ends the table
            NoteLinesAfterEnd(reader.notes, FindLinesAfterEnd(lines, n));
            break;
        }
        if (!reader.StageRow(SplitTabFields(lines[n]), static_cast<int>(n + 1))) {
            questions.Tell(reader.error);
            return false;
        }
    }
    CommitReferenceFamilies(project, reader.alleles, reader.families, questions);
    reader.notes.Tell(questions);
    return true;
}

}  // namespace

bool ReadReferenceFamilyTable(ProjectData& project, const std::string& path, ImportQuestions& questions) {
    return ReadTable(project, path, questions, false);
}

bool ReadReferenceFamilyRelationTable(ProjectData& project, const std::string& path, ImportQuestions& questions) {
    return ReadTable(project, path, questions, true);
}
