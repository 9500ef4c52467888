#pragma once
// The output side of the project file text: lines, and real numbers whose precision changes from 6 to 10
// significant digits at the first allele or silent-allele frequency, as the format prescribes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/project/written_number.h"
#include "io/project_file/project_file_content.h"

class FileWriter;

namespace project_file {

struct ProfileSource;

class TextOutput {
public:
    // Collects the whole text in memory (Text()).
    TextOutput() = default;
    // Writes the text to `file` through a buffer of one block, so that a file of any size costs one
    // block of memory. The writer stays the caller's, who commits it; Finish() writes what is still
    // buffered.
    explicit TextOutput(FileWriter& file) : file_(&file) { out_.reserve(kBlock + 4096); }

    void Line(std::string_view text) {
        out_ += text;
        out_ += '\n';
        if (file_ != nullptr && out_.size() >= kBlock) WriteBuffered();
    }
    std::string Real(double value) const;
    // Called right before the first frequency is written; every later real carries 10 digits.
    void FrequenciesStart() { digits_ = kFileFrequencyDigits; }
    // The text collected in memory (without a file).
    const std::string& Text() const { return out_; }
    // Writes what is buffered to the file. True when every write so far succeeded (the writer keeps
    // why one failed; the rest of the text was not written).
    bool Finish();

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 20;
    void WriteBuffered();

    FileWriter* file_ = nullptr;
    std::string out_;
    int digits_ = kFileLeadingDigits;
    bool failed_ = false;  // a write failed: nothing more is written
};

// A name or text on a quoted line.
std::string Quoted(std::string_view text);
// An allele name as the file holds it (encoded, TABs escaped on request), marked so that it reads back
// exactly as it is even where it is not in its held form, and, with `kept`, wherever it is.
std::string AlleleNameText(std::string_view name, bool escape_tab, bool kept = false);
// Per allele of a system: whether another allele of it is the same allele by the name rule (AlleleKey),
// as in an older file that held "16" and "16.0", or "X" and "x". Both were kept as written on reading and
// the user told; their names are marked kept, so that opening the saved file tells nothing again.
std::vector<bool> KeptLookAlikes(const std::vector<Allele>& alleles);
// "#TRUE#" / "#FALSE#".
const char* Flag(bool value);
// A system name, allele name and so on after a key: encoded so that it stays on its line.
std::string KeyValue(std::string_view key, std::string_view text);

// The name of the allele system at a 1-based position of the database, or nullptr.
const System* SystemAt(const Database& db, int position);
// True when the observation names a system and two alleles of `db` (and every entry of its allele vector
// when `all_alleles` is set), so that it can be written.
bool ObservationWritable(const Database& db, const Observation& obs, bool all_alleles);

// The sections after the case part (in the order they are written).
void WriteDatabasesSection(const Content& content, TextOutput& out);
void WriteDviSections(const Content& content, TextOutput& out);
// The familial-search database's profiles from `database`, or from the content when it is null.
void WriteFamilialSection(const Content& content, const ProfileSource* database, TextOutput& out);
void WriteMatricesSection(const Content& content, TextOutput& out);

}  // namespace project_file
