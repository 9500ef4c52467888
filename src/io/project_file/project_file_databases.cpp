#include "io/project_file/project_file_parser_parts.h"

namespace project_file::parsing {

void Parser::OtherDatabases() {
    NeedSection("[Databases]");
    NeedKey("the key nDatabases=");
    const int count_line = in_.LineNumber();
    const long long listed = NeedCountLine("the number of databases");
    if (listed != database_count_)
        MalformedAt(count_line, "the number of databases, " + std::to_string(database_count_) + " as the database line gives",
                    std::to_string(listed));
    for (long long d = 1; d < database_count_; ++d) {
        Database db;
        db.name = DecodeText(KeyedText("a database name"));
        NeedKey("the key Theta=");
        db.theta = NeedRealLine("a database theta");
        NeedMarker("[[Systems]]");
        NeedKey("the key nSystems=");
        const long long n = NeedCountLine("the number of allele systems");
        for (long long i = 0; i < n; ++i) {
            System s;
            s.line = in_.LineNumber();
            s.name = DecodeText(KeyedText("an allele system's name"));
            NeedMarker("[[[System parameters]]]");
            auto rate = [this](const char* what) {
                NeedKey(what);
                return NeedProbability(what, true);
            };
            auto model = [this](const char* what) {
                NeedKey(what);
                return NeedModel(what);
            };
            // A keyed real on its line; `line` receives where it stands.
            auto real = [this](const char* what, int& line) {
                NeedKey(what);
                line = in_.LineNumber();
                return NeedRealLine(what);
            };
            int line = 0;
            s.female_rate = rate("the female mutation rate");
            s.male_rate = rate("the male mutation rate");
            const int female_model = model("the female mutation model");
            const int male_model = model("the male mutation model");
            s.female_model = female_model + 1;
            s.male_model = male_model + 1;
            s.female_range = real("the female mutation range", line);
            CheckRange(s.female_range, female_model, s.female_rate, line, "the female mutation range");
            s.male_range = real("the male mutation range", line);
            CheckRange(s.male_range, male_model, s.male_rate, line, "the male mutation range");
            s.female_rate2 = real("the female second mutation rate", line);
            CheckSecondRate(s.female_rate2, female_model, line, "the female second mutation rate");
            s.male_rate2 = real("the male second mutation rate", line);
            CheckSecondRate(s.male_rate2, male_model, line, "the male second mutation rate");
            NeedKey("the silent-allele frequency");
            s.silent_frequency = NeedFrequency("the silent-allele frequency", false);
            NeedLineEnd("the silent-allele frequency", FormatGeneral(s.silent_frequency, 10));
            NeedKey("the database size");
            s.database_size = NeedWholeInt("the database size");
            NeedLineEnd("the database size", std::to_string(s.database_size));
            NeedKey("the dropout probability");
            s.dropout_probability = NeedReal("the dropout probability");
            DatabaseMinorAlleleFrequency(s);
            NeedMarker("[[[Alleles]]]");
            NeedKey("the key nAlleles=");
            const long long a = NeedCount("the number of alleles");
            const bool as_written = EndsWith(in_.Rest(), kOrderAsWritten);
            NeedMarker("Name\tFrequency");
            std::vector<ReadAllele> read;
            for (long long k = 0; k < a; ++k) {
                const int line_number = in_.LineNumber();
                auto raw = in_.UntilTab();
                if (!raw) Malformed("an allele name and a TAB", in_.AtEnd() ? "the end of the file" : PeekLine());
                const double frequency = NeedFrequency("an allele frequency", false);
                NeedLineEnd("an allele frequency", FormatGeneral(frequency, 10));
                read.push_back({std::move(*raw), line_number, frequency});
            }
            const std::vector<std::string> names = SystemAlleleNames(read, s.name);
            for (std::size_t k = 0; k < read.size(); ++k) {
                const std::string& name = names[k];
                const double frequency = read[k].frequency;
                bool duplicate = false;
                for (const Allele& x : s.alleles)
                    if (x.name == name) duplicate = true;
                if (duplicate) {
                    if (dialogs_.tell)
                        dialogs_.tell(std::string(kDuplicateInDatabases) + " (" + FileLine(dialogs_.file_name, read[k].line) + ")");
                    // Marked until it is unique, so that the list never holds one name twice.
                    std::string marked = name + " x";
                    auto taken = [&s](const std::string& n) {
                        for (const Allele& x : s.alleles)
                            if (x.name == n) return true;
                        return false;
                    };
                    while (taken(marked)) marked += " x";
                    changes_.Note(FileLine(dialogs_.file_name, read[k].line), s.name, DecodeText(read[k].raw), marked);
                    s.alleles.push_back(Allele{marked, frequency});
                } else {
                    const std::size_t place = as_written ? s.alleles.size() : SortedPlace(s.alleles, name);
                    s.alleles.insert(s.alleles.begin() + static_cast<std::ptrdiff_t>(place),
                                     Allele{name, frequency});
                }
            }
            Normalise(s, " of database \"" + Shorten(db.name) + "\"");
            db.systems.push_back(std::move(s));
        }
        content_.databases.push_back(std::move(db));
    }
}

// What follows the dropout probability of a "[Databases]" system: nothing, or the note in which the
// writer keeps the system's minimum allele frequency. A value outside (0, 1] leaves it unset, as in
// the case part.
void Parser::DatabaseMinorAlleleFrequency(System& s) {
    const int line = in_.LineNumber();
    const std::string rest = in_.Rest();
    if (IsBlank(rest)) return;
    std::string_view note(rest);
    note.remove_prefix(note.find_first_not_of(" \t"));
    note.remove_suffix(note.size() - 1 - note.find_last_not_of(" \t"));
    std::optional<double> value;
    if (StartsWith(note, kMinorAlleleFrequencyNote) && EndsWith(note, ")")) {
        TextCursor number(note.substr(kMinorAlleleFrequencyNote.size(), note.size() - kMinorAlleleFrequencyNote.size() - 1));
        value = number.Real();
        if (value && !IsBlank(number.RestView())) value.reset();
    }
    if (!value)
        MalformedAt(line, "the dropout probability alone on its line or with the minor allele frequency", rest);
    if (*value > 0.0 && *value <= 1.0) {
        s.minor_allele_frequency = *value;
        s.has_minor_allele_frequency = true;
    }
}

// True when the file holds the section (read), false when it has none. The section is the last one:
// after what the file's version calls for, nothing but blank lines may stand before it.
bool Parser::Matrices() {
    for (;;) {
        const int line = in_.LineNumber();
        const auto text = in_.LineView();
        if (!text) return false;
        if (*text == "[User mutation matrices]") break;
        if (!IsBlank(*text))
            MalformedAt(line, "the end of the file or the section [User mutation matrices]", std::string(*text));
    }
    NeedKey("the key nMatrices=");
    const long long count = NeedCountLine("the number of matrices");
    for (long long i = 0; i < count; ++i) {
        NeedKey("the key Matrix=");
        const long long d = NeedWhole("a database number");
        const long long s = NeedWhole("a system number");
        const std::string side = NeedWord("Female or Male");
        const long long size = NeedWhole("a matrix size");
        NeedLineEnd("a matrix size", std::to_string(size));
        if (d < 1 || d > static_cast<long long>(content_.databases.size()))
            Malformed("a database number from 1 to " + std::to_string(content_.databases.size()), std::to_string(d));
        Database& db = content_.databases[static_cast<std::size_t>(d - 1)];
        if (s < 1 || s > static_cast<long long>(db.systems.size()))
            Malformed("a system number from 1 to " + std::to_string(db.systems.size()), std::to_string(s));
        System& system = db.systems[static_cast<std::size_t>(s - 1)];
        const long long n = static_cast<long long>(system.alleles.size()) + (system.silent_frequency > 0.0 ? 1 : 0);
        if (size != n) Malformed("a matrix of size " + std::to_string(n), std::to_string(size));
        if (side != "Female" && side != "Male") Malformed("Female or Male", side);
        Matrix m(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 0.0));
        for (auto& row : m) {
            for (double& x : row) {
                x = NeedReal("a matrix entry");
                if (!std::isfinite(x) || x < 0.0 || x > 1.0) Malformed("a probability", FormatGeneral(x, 6));
            }
            NeedLineEnd("a row of the matrix", {});
        }
        (side == "Female" ? system.female_matrix : system.male_matrix) = std::move(m);
    }
    return true;
}

}  // namespace project_file::parsing
