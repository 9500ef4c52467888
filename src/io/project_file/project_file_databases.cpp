#include "io/project_file/project_file_parser_parts.h"

namespace project_file::parsing {

void Parser::OtherDatabases() {
    SkipLinesUntil("[Databases]", "the section [Databases]");
    NeedLine("the number of databases");
    for (long long d = 1; d < database_count_; ++d) {
        Database db;
        db.name = DecodeText(KeyedText("a database name"));
        NeedWord("the key Theta=");
        db.theta = NeedReal("a database theta");
        in_.Rest();
        NeedLine("the line [[Systems]]");
        NeedWord("the key nSystems=");
        const long long n = NeedCount("the number of allele systems");
        in_.Rest();
        system_lines_.resize(content_.databases.size() + 1);
        for (long long i = 0; i < n; ++i) {
            System s;
            s.name = DecodeText(KeyedText("an allele system's name", system_lines_.back().emplace_back()));
            NeedLine("the line [[[System parameters]]]");
            auto real = [this](const char* what) {
                NeedWord(what);
                const double v = NeedReal(what);
                in_.Rest();
                return v;
            };
            auto integer = [this](const char* what) {
                NeedWord(what);
                const int v = NeedInt(what);
                in_.Rest();
                return v;
            };
            s.female_rate = real("the female mutation rate");
            s.male_rate = real("the male mutation rate");
            s.female_model = integer("the female mutation model") + 1;
            s.male_model = integer("the male mutation model") + 1;
            s.female_range = real("the female mutation range");
            s.male_range = real("the male mutation range");
            s.female_rate2 = real("the female second mutation rate");
            s.male_rate2 = real("the male second mutation rate");
            s.silent_frequency = real("the silent-allele frequency");
            s.database_size = integer("the database size");
            s.dropout_probability = real("the dropout probability");
            NeedLine("the line [[[Alleles]]]");
            NeedWord("the key nAlleles=");
            const long long a = NeedCount("the number of alleles");
            const bool as_written = EndsWith(in_.Rest(), kOrderAsWritten);
            NeedLine("the line Name<TAB>Frequency");
            std::vector<ReadAllele> read;
            for (long long k = 0; k < a; ++k) {
                const int line_number = in_.LineNumber();
                auto raw = in_.UntilTab();
                if (!raw) Malformed("an allele name and a TAB", in_.AtEnd() ? "the end of the file" : PeekLine());
                const double frequency = NeedReal("an allele frequency");
                in_.Rest();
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

// True when the file holds the section (read), false when it has none.
bool Parser::Matrices() {
    // Only files written with user mutation matrices hold this section; it is always the last one.
    for (;;) {
        auto line = in_.Line();
        if (!line) return false;
        if (*line == "[User mutation matrices]") break;
    }
    NeedWord("the key nMatrices=");
    const long long count = NeedCount("the number of matrices");
    in_.Rest();
    for (long long i = 0; i < count; ++i) {
        NeedWord("the key Matrix=");
        const long long d = NeedInteger("a database number");
        const long long s = NeedInteger("a system number");
        const std::string side = NeedWord("Female or Male");
        const long long size = NeedInteger("a matrix size");
        in_.Rest();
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
        for (auto& row : m)
            for (double& x : row) {
                x = NeedReal("a matrix entry");
                if (!std::isfinite(x) || x < 0.0 || x > 1.0) Malformed("a probability", FormatGeneral(x, 6));
            }
        in_.Rest();
        (side == "Female" ? system.female_matrix : system.male_matrix) = std::move(m);
    }
    return true;
}

}  // namespace project_file::parsing
