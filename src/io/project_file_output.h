#pragma once
// The output side of the project file text: lines, and real numbers whose precision changes from 6 to 10
// significant digits at the first allele or silent-allele frequency, as the format prescribes.

#include <string>
#include <string_view>

#include "io/project_file_content.h"

namespace project_file {

class TextOutput {
public:
    void Line(std::string_view text) {
        out_ += text;
        out_ += '\n';
    }
    std::string Real(double value) const;
    // Called right before the first frequency is written; every later real carries 10 digits.
    void FrequenciesStart() { digits_ = 10; }
    const std::string& Text() const { return out_; }

private:
    std::string out_;
    int digits_ = 6;
};

// A name or text on a quoted line.
std::string Quoted(std::string_view text);
// An allele name as the file holds it (encoded, TABs escaped on request), marked so that it reads back
// exactly as it is even where it is not in its held form.
std::string AlleleNameText(std::string_view name, bool escape_tab);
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
void WriteFamilialSection(const Content& content, TextOutput& out);
void WriteMatricesSection(const Content& content, TextOutput& out);

}  // namespace project_file
