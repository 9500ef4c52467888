#include "io/reference_family_keyword.h"

#include <optional>

#include "core/project/allele_system.h"
#include "core/project/project_data.h"
#include "io/dna_import_questions.h"
#include "io/dna_import_text.h"
#include "io/reference_family_stage.h"
#include "io/relation_keyword.h"
#include "io/system_columns.h"
#include "io/text_file.h"

namespace {

bool IsKeywordLine(const std::string& line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

class KeywordFileReader {
public:
    KeywordFileReader(ProjectData& project, ImportQuestions& questions, std::string file_name)
        : systems_(*project.GetActiveSystems()), questions_(questions), file_name_(std::move(file_name)) {}

    // The column map from the header; false (and `error` set) when it names one system twice.
    bool ReadHeader(const std::string& header);
    // Stages one DNA line as a new member of the family; false (and `error` set) when its gender
    // cells hold no "X".
    bool StageDnaLine(const std::string& line, int line_number, const std::string& relation_text, StagedFamily& family);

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
};

bool KeywordFileReader::ReadHeader(const std::string& header) {
    const std::vector<std::string> cells = SplitTabFields(header);
    std::vector<SystemColumn> columns;
    for (std::size_t i = 1; !FieldAt(cells, i).empty(); i += 2) {
        const std::string second = FieldAt(cells, i + 1);
        const std::string name = second.size() < 2 ? std::string() : second.substr(0, second.size() - 2);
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
    return error.empty();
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
                                     StagedFamily& family) {
    line_number_ = line_number;
    const std::vector<std::string> cells = SplitTabFields(line);
    const std::string sample = FieldAt(cells, 0);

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
        if (k == gender && !ReadGenderCells(first, second, file_name_, line_number, sample, person.sex, error))
            return false;
    }
    if (person.name.empty()) return true;
    person.name = FreeMemberName(*family.work, person.name);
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
    if (lines.empty() || lines[0].empty()) return false;
    if (project.databases.GetCount() == 0 || project.GetActiveSystems() == nullptr) return false;

    std::deque<StagedFamily> families;
    families.push_back(StageFamily(nullptr, KeywordFamilyName(path)));
    StagedFamily& family = families.back();
    family.work->pedigrees.Append(std::make_unique<PedigreeRecord>(family.work->name));
    PedigreeRecord& pedigree = *family.work->pedigrees.GetAt(family.work->pedigrees.GetCount());

    const std::string file_name = FileNameOfPath(path);
    KeywordFileReader reader(project, questions, file_name);
    if (!reader.ReadHeader(lines[0])) {
        questions.Tell(reader.error);
        return false;
    }

    // A keyword waits for its sample; a keyword line or the end of the file before the sample
    // leaves it dangling: what it added is taken back and the user is told.
    std::string relation_text;
    std::optional<KeywordUndo> pending;
    int pending_line = 0;
    std::vector<std::string> dangling;
    auto drop_pending = [&] {
        if (pending) {
            UndoKeyword(*pending, *family.work, pedigree);
            family.members.resize(static_cast<std::size_t>(family.work->persons.GetCount()));
            dangling.push_back("line " + std::to_string(pending_line) + " " + QuoteForMessage(relation_text.substr(1)));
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
            if (ApplyRelationKeyword(line, sample_position, pedigree, *family.work)) pending = point;
            family.SyncMembers();
            continue;
        }
        if (!reader.StageDnaLine(line, line_number, relation_text, family)) {
            questions.Tell(reader.error);
            return false;
        }
        pending.reset();
        relation_text.clear();
    }
    drop_pending();

    CommitReferenceFamilies(project, reader.alleles, families, questions);
    if (!dangling.empty()) {
        std::string told = file_name + ": no sample follows the relation keyword";
        told += dangling.size() > 1 ? "s " : " ";
        for (std::size_t i = 0; i < dangling.size(); ++i) told += (i ? ", " : "") + dangling[i];
        told += "; the relations it would add were left out.";
        questions.Tell(told);
    }
    return true;
}

bool ReadReferenceFamilyKeywordFile(ProjectData& project, const std::string& path, const ImportOptions* options) {
    DialogImportQuestions questions(options);
    return ReadReferenceFamilyKeywordFile(project, path, questions);
}
