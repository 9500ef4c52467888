#include "io/imports/frequency_table.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "core/engine/engine.h"
#include "core/files/file_writer.h"
#include "core/project/allele_name.h"
#include "core/project/allele_system.h"
#include "core/project/decimal_text.h"
#include "core/project/import_options.h"
#include "core/project/project_data.h"
#include "core/project/system_registration.h"
#include "core/project/user_messages.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/dna_import_text.h"
#include "io/text/file_place.h"
#include "io/imports/import_notes.h"
#include "io/imports/frequency_table_parser.h"
#include "io/imports/project_database_import.h"
#include "io/text/text_file.h"

namespace {

const std::string kErrorImporting = "Error importing database";
const std::string kUnexpectedError = "Unexpected error when importing database, aborting";

void ApplyDefaults(AlleleSystem& system, const DefaultMutationSettings& d) {
    system.female_rate = d.female_rate;
    system.male_rate = d.male_rate;
    system.female_model = d.female_model;
    system.male_model = d.male_model;
    system.female_range = d.range;
    system.male_range = d.range;
    system.female_second_rate = d.female_second_rate;
    system.male_second_rate = d.male_second_rate;
}

std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Where(const std::string& file, int line) { return file + ", line " + std::to_string(line) + ": "; }

// How a frequency text reads: a number (possibly zero or negative), or text that is none.
// ParseDecimal answers -1 both for "-1" and for text that is no number, and knows a zero only
// by a few spellings; a zero written otherwise ("0.000000") is still a zero, not text.
struct FrequencyReading {
    bool number = false;
    double value = 0.0;
};

FrequencyReading ReadFrequency(const std::string& text) {
    const double value = ParseDecimal(text);
    if (value != -1.0) return {true, value};
    std::string copy = text;
    if (ReplaceCommas(copy) <= 1 && LeadingDecimalLength(copy) > 0) {
        const double leading = LeadingDecimal(copy);
        if (std::isfinite(leading)) return {true, leading};
    }
    return {false, 0.0};
}

// Reads the table into new systems; false (with the message) when the table cannot be imported.
// result is set to the failure code.
//
// A block that gives no number for any of its alleles (frequencies "n/a", or none written) lists
// the alleles only: they take equal frequencies. Within a block that does give numbers, a
// frequency that is no number cannot be told apart from a mistake and stops the import, as does
// a negative one.
bool BuildSystems(const FrequencyTable& table, const DefaultMutationSettings& defaults, const std::string& file,
                  ImportQuestions& questions, std::vector<std::unique_ptr<AlleleSystem>>& built,
                  AlleleNameChanges& changes, ImportNotes& notes, int& result) {
    for (std::size_t b = 0; b < table.blocks.size(); ++b) {
        const FrequencyTableBlock& block = table.blocks[b];
        // One system per name, as the DNA imports find systems by name ignoring letter case.
        for (std::size_t earlier = 0; earlier < b; ++earlier) {
            if (!EqualsIgnoreCase(table.blocks[earlier].name, block.name)) continue;
            questions.Tell(Where(file, block.line) + "system " + QuoteForMessage(block.name) +
                           " is named a second time (first on line " + std::to_string(table.blocks[earlier].line) +
                           "). The file is malformed; the database was not imported.");
            result = kDatabaseImportFailed;
            return false;
        }
        auto system = std::make_unique<AlleleSystem>(block.name);
        // Each allele's held name (in lower case: files find alleles ignoring letter case) and its spelling.
        std::map<std::string, std::string> spelled;
        ApplyDefaults(*system, defaults);
        std::vector<FrequencyReading> readings;
        bool block_has_numbers = false;
        for (const FrequencyTableAllele& line : block.alleles) {
            readings.push_back(ReadFrequency(line.frequency_text));
            block_has_numbers = block_has_numbers || (readings.back().number && readings.back().value != 0.0);
        }
        for (std::size_t i = 0; i < block.alleles.size(); ++i) {
            const FrequencyTableAllele& line = block.alleles[i];
            double frequency = readings[i].value;
            const bool unreadable = !readings[i].number;
            if ((unreadable && block_has_numbers) || frequency < 0.0) {
                questions.Tell(Where(file, line.line) + "the frequency of allele " + QuoteForMessage(line.name) +
                               " in system " + QuoteForMessage(block.name) + " is " +
                               QuoteForMessage(line.frequency_text) +
                               (unreadable ? ", not a number" : ", below zero") +
                               ". The database was not imported.");
                result = kDatabaseImportFailed;
                return false;
            }
            if (unreadable) frequency = 1.0;  // a block without numbers: equal shares
            const std::string name = HeldAlleleName(line.name);
            if (frequency == 0.0) {  // an allele of frequency 0 is not added
                notes.Note("The frequency of allele " + QuoteForMessage(line.name) + " in system " +
                               QuoteForMessage(block.name) + " is " + QuoteForMessage(line.frequency_text) +
                               ": an allele of frequency zero is not imported",
                           line.line);
                continue;
            }
            if (const auto met = spelled.find(LowerAscii(name)); met != spelled.end() && met->second != line.name) {
                // Two spellings of one allele ("16" and "16.0"): which frequency is meant cannot be told.
                questions.Tell(CollapsedAlleleMessage(FileLine(file, line.line), block.name, line.name, name) +
                               " The database was not imported.");
                result = kDatabaseImportFailed;
                return false;
            }
            if (system->FindAllele(name) > 0) {
                if (questions.AskYesNo("Detected duplicate alleles, abort import?" + AtFileLine(file, line.line))) {
                    result = kDatabaseImportAborted;
                    return false;
                }
                continue;
            }
            if (name != line.name) changes.Note(FileLine(file, line.line), block.name, line.name, name);
            spelled.emplace(LowerAscii(name), line.name);
            const int place = TableAllelePlace(system->alleles, name);
            system->alleles.InsertAt(place, std::make_unique<AlleleRecord>(name, frequency));
        }
        if (block.ended_by_tab_line != 0)
            notes.Note("The line starts with a TAB, which ends system " + QuoteForMessage(block.name) +
                           "; it was not imported",
                       block.ended_by_tab_line);
        if (system->alleles.GetCount() == 0) {
            questions.Tell((block.ended_by_single_word ? kUnexpectedError : kErrorImporting) +
                           AtFileLine(file, block.line));
            result = kDatabaseImportFailed;
            return false;
        }
        // Rescaled as a project file will give them back, so that saving the project changes none.
        bool usable = RescaleFrequenciesAsWritten(*system);
        for (const AlleleRecord& a : system->alleles) usable = usable && std::isfinite(a.frequency) && a.frequency > 0.0;
        if (!usable) {  // counts so large that their sum overflows
            questions.Tell(Where(file, block.line) + "the frequencies of system " + QuoteForMessage(block.name) +
                           " cannot be divided by their sum. The database was not imported.");
            result = kDatabaseImportFailed;
            return false;
        }
        system->RebuildFrequencyVector();
        built.push_back(std::move(system));
    }
    return true;
}

// The first system (0-based) that the engines would refuse, or -1 when they take every one: checked
// on a scratch engine, as the allele system editor does, so that a refused import never reaches the
// project's engines.
int FirstSystemEnginesRefuse(const std::vector<std::unique_ptr<AlleleSystem>>& built) {
    EnginePtr scratch = MakeEngine();
    for (std::size_t i = 0; i < built.size(); ++i) {
        int position = -1;
        if (AddSystemToEngine(scratch.get(), MakeEngineSystemArguments(*built[i], false), &position) != 0)
            return static_cast<int>(i);
    }
    return -1;
}

// A system the database already holds is a duplicate, as an allele the system holds is: the
// user aborts the import (false, nothing changed) or skips the table's system.
bool SkipHeldSystems(const FrequencyDatabase& database, const FrequencyTable& table, const std::string& file,
                     ImportQuestions& questions, std::vector<std::unique_ptr<AlleleSystem>>& built) {
    std::vector<std::unique_ptr<AlleleSystem>> kept;
    for (std::size_t b = 0; b < built.size(); ++b) {
        if (database.FindSystemIgnoringCase(built[b]->name) == 0) {
            kept.push_back(std::move(built[b]));
            continue;
        }
        int line = 0;  // the table names each system once
        for (const FrequencyTableBlock& block : table.blocks)
            if (block.name == built[b]->name) line = block.line;
        if (questions.AskYesNo(Where(file, line) + "the database already holds system " +
                               QuoteForMessage(built[b]->name) + ". Detected duplicate systems, abort import?"))
            return false;
    }
    built = std::move(kept);
    return true;
}

}  // namespace

int TableAllelePlace(const ItemList<AlleleRecord>& alleles, const std::string& name) {
    const double value = LeadingDecimal(name);
    int position = 0;
    for (const AlleleRecord& allele : alleles) {
        ++position;
        const double existing = LeadingDecimal(allele.name);
        const bool precedes = (value == 0.0 && existing == 0.0) ? allele.name > name : value < existing;
        if (precedes) return position;
    }
    return position + 1;
}

int ImportDatabaseFile(const DefaultMutationSettings& defaults, ProjectData& project, const std::string& path, int n,
                       ImportQuestions& questions) {
    // A project file may be large: it is told by its start and read a piece at a time, never whole.
    if (FileStartsAsProjectFile(path)) return ImportProjectFileDatabases(project, path, questions);

    // A table is small and read whole. A project file's notes are free text; a table is checked
    // for control characters below.
    const std::string file_name = std::filesystem::path(path).filename().string();
    std::string text;
    if (!ReadImportFile(path, questions, text, TextCheck::kNoNul)) return kDatabaseImportFailed;
    const FrequencyTable table = ParseFrequencyTable(text);
    if (table.is_project_file) {
        // The file became a project file after its start was read: it is read from the text at hand.
        std::istringstream in(text);
        return ImportProjectDatabases(project, in, text.size(), file_name, questions);
    }

    if (const std::string refusal = ControlCharacterRefusal(text, file_name); !refusal.empty()) {
        questions.Tell(refusal);
        return kDatabaseImportFailed;
    }

    FrequencyDatabase* database = n >= 1 ? project.databases.GetAt(n) : nullptr;
    if (n >= 1 && database == nullptr) return kDatabaseImportFailed;

    std::vector<std::unique_ptr<AlleleSystem>> built;
    int result = kDatabaseTableRead;
    ImportNotes notes(file_name);  // what the table holds but the database does not take
    if (table.blocks.empty()) {  // nothing to import; the user must not take that for success
        notes.Note("The file holds no allele system", 0);
        notes.Tell(questions);
        return kDatabaseTableRead;
    }
    AlleleNameChanges changes;
    if (!BuildSystems(table, defaults, file_name, questions, built, changes, notes, result)) return result;
    if (database != nullptr && !SkipHeldSystems(*database, table, file_name, questions, built))
        return kDatabaseImportAborted;

    bool created = false;
    if (database == nullptr) {
        project.databases.Append(std::make_unique<FrequencyDatabase>("Database"));
        database = project.databases.GetAt(project.databases.GetCount());
        created = true;
    }

    // The engines mirror the active database only: the systems of another database reach them when
    // that database is switched to. A new database is active only in a project that had none.
    ItemList<AlleleSystem>& systems = database->systems;
    const bool active = project.GetActiveDatabase() == database;
    const int before = systems.GetCount();
    // A refused system is named by the line of its block (the table names each system once).
    auto block_line = [&](int i) {
        int line = 0;
        if (i >= 0 && i < static_cast<int>(built.size()))
            for (const FrequencyTableBlock& block : table.blocks)
                if (block.name == built[static_cast<std::size_t>(i)]->name) line = block.line;
        return line;
    };
    if (const int refused = active ? FirstSystemEnginesRefuse(built) : -1; refused >= 0) {
        if (created) project.databases.RemoveAt(project.databases.GetCount());
        questions.Tell(kErrorImporting + AtFileLine(file_name, block_line(refused)));
        return kDatabaseImportFailed;
    }
    bool registered = true;
    for (auto& s : built) {
        AlleleSystem& system = *s;
        systems.Append(std::move(s));
        if (active && registered) registered = project.RegisterSystemInEngines(system) == 0;
    }
    if (!registered) {
        // Checked above, so this should not happen; should it, the list goes back to what it held
        // and the engines are rebuilt from it, as the windows do when the engines disagree.
        while (systems.GetCount() > before) systems.RemoveAt(systems.GetCount());
        if (created) project.databases.RemoveAt(project.databases.GetCount());
        project.ReloadSystems(MessagesOf(questions));
        questions.Tell(kErrorImporting + AtFileLine(file_name, 0));
        return kDatabaseImportFailed;
    }
    if (created || !built.empty()) project.SetModified();
    if (!changes.Empty()) questions.Tell(changes.Message());
    notes.Tell(questions);
    return kDatabaseTableRead;
}

int ExportDatabaseFile(const std::string& path, const ProjectData& project, std::string* reason) {
    const FrequencyDatabase* database = project.GetActiveDatabase();
    if (database == nullptr) return 0;
    std::ostringstream out;
    bool first = true;
    for (const AlleleSystem& system : database->systems) {
        if (!first) out << "\n";
        first = false;
        std::vector<std::pair<std::string, double>> alleles;
        for (const AlleleRecord& a : system.alleles) alleles.emplace_back(a.name, a.frequency);
        out << FormatFrequencyTableBlock(system.name, alleles);
    }
    const WriteResult written = WriteWholeFile(path, out.str());
    if (!written.ok() && reason != nullptr) *reason = written.reason;
    return written.ok() ? 1 : 0;
}
