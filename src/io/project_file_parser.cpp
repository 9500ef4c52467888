#include "io/project_file_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/project/allele_name.h"
#include "io/project_file_allele_order.h"
#include "io/project_file_number.h"
#include "io/project_file_text.h"

namespace project_file {
namespace {

constexpr std::string_view kHeaderMessage =
    "Missing information in the start of the file, should contain Output from genarium, version x.xx";
constexpr std::string_view kDuplicateAllele = "Allele name already exists";
constexpr std::string_view kDuplicateInDatabases = "Duplicate allele names detected";
constexpr std::string_view kMissingPerson = "Missing person";
constexpr std::string_view kMixtureMark = " (mixture)";
// Extra persons are not backed by lines of the file; no pedigree the engines can evaluate has this many.
constexpr long long kMaxExtraPersons = 1000;

// Thrown inside the parser only; ParseProjectFile turns it into its result.
struct Failure {
    int code;
    std::string message;
};

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string Shorten(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 40)) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    if (s.size() > 40) out += "...";
    return out;
}

std::string LowerText(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

// The systems of the case part's database and their alleles by name, ignoring letter case, through
// hashes built once: the keyed sections name a system and its alleles in every typing, and a
// familial-search database holds millions of typings. Where two names differ only in letter case the
// first in list order is found, as a scan would find it. Spellings already met are kept as they were
// written, so that the usual lookup is a few short comparisons and neither folds nor hashes.
class NameIndex {
public:
    explicit NameIndex(const Database& db) {
        int s = 0;
        for (const System& system : db.systems) {
            systems_.emplace(LowerText(system.name), ++s);
            std::unordered_map<std::string, int>& alleles = alleles_.emplace_back();
            int a = 0;
            for (const Allele& allele : system.alleles) alleles.emplace(LowerText(allele.name), ++a);
        }
        allele_spellings_.resize(alleles_.size());
    }
    // 1-based positions, -1 when there is none.
    int SystemOf(std::string_view name) { return Find(systems_, system_spellings_, name); }
    int AlleleOf(int system, std::string_view name) {
        const auto s = static_cast<std::size_t>(system - 1);
        return Find(alleles_[s], allele_spellings_[s], name);
    }

private:
    static constexpr std::size_t kMaxSpellings = 64;
    static constexpr std::size_t kSlots = 64;
    struct Spellings {
        std::vector<std::pair<std::string, int>> met;            // as written, with their positions
        std::array<std::pair<std::string, int>, kSlots> last{};  // position 0: none yet
    };

    static bool Same(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    int Find(const std::unordered_map<std::string, int>& map, Spellings& spellings, std::string_view name) {
        // The spelling met last under the same length and end characters is tried first.
        const std::size_t slot = name.empty() ? 0
                                              : (name.size() * 31 + static_cast<unsigned char>(name.front()) * 7 +
                                                 static_cast<unsigned char>(name.back())) % kSlots;
        std::pair<std::string, int>& last = spellings.last[slot];
        if (last.second != 0 && Same(last.first, name)) return last.second;
        int position = 0;
        for (const auto& [spelling, known] : spellings.met)
            if (Same(spelling, name)) {
                position = known;
                break;
            }
        if (position == 0) {
            key_.assign(name);
            for (char& c : key_) c = Lower(c);
            const auto found = map.find(key_);
            position = found == map.end() ? -1 : found->second;
            if (spellings.met.size() < kMaxSpellings) spellings.met.emplace_back(std::string(name), position);
        }
        last.first.assign(name);
        last.second = position;
        return position;
    }
    std::unordered_map<std::string, int> systems_;
    std::vector<std::unordered_map<std::string, int>> alleles_;
    Spellings system_spellings_;
    std::vector<Spellings> allele_spellings_;
    std::string key_;  // reused, so that a lookup allocates nothing
};

// One file's entry of the case part before the allele positions are known: file values, 0-based.
struct RawEntry {
    long long allele1, allele2, system;
    double peak1, peak2;
};

class Parser {
public:
    Parser(TextCursor& in, std::size_t size_hint, const ReaderDialogs& dialogs, Content& content)
        : in_(in), size_hint_(size_hint), dialogs_(dialogs), content_(content) {}

    bool is_dvi_file() const { return is_dvi_; }
    const AlleleNameChanges& changes() const { return changes_; }
    void Run();

private:
    [[noreturn]] void Malformed(const std::string& expected, const std::string& found = {}) const {
        std::string message = "Malformed project file" +
                              (dialogs_.file_name.empty() ? std::string() : " " + dialogs_.file_name) + ", line " +
                              std::to_string(in_.LineNumber()) + ": expected " + expected;
        if (!found.empty()) message += ", found \"" + Shorten(found) + "\"";
        throw Failure{-1, message};
    }
    std::string NeedLine(const char* what) {
        auto line = in_.Line();
        if (!line) Malformed(what, "the end of the file");
        return *line;
    }
    std::string_view NeedLineView(const char* what) {
        auto line = in_.LineView();
        if (!line) Malformed(what, "the end of the file");
        return *line;
    }
    std::string_view NeedWordView(const char* what) {
        auto word = in_.WordView();
        if (!word) Malformed(what, "the end of the file");
        return *word;
    }
    // KeyedText as a view into the file, still encoded.
    std::string_view KeyedView(const char* what) {
        NeedWordView(what);
        const std::string_view rest = NeedLineView(what);
        return rest.empty() ? rest : rest.substr(1);
    }
    std::string NeedWord(const char* what) {
        auto word = in_.Word();
        if (!word) Malformed(what, "the end of the file");
        return *word;
    }
    long long NeedInteger(const char* what) {
        auto value = in_.Integer();
        if (!value) Malformed(what, in_.AtEnd() ? "the end of the file" : PeekLine());
        return *value;
    }
    int NeedInt(const char* what) {
        const long long v = NeedInteger(what);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) Malformed(what, std::to_string(v));
        return static_cast<int>(v);
    }
    // A count of items that follow in the file. The writer never writes a negative one: reading it as none
    // would leave the items' lines unread and lose what follows them, so the file is malformed. Nor is a
    // number that goes on as a real one ("3.5", "2e3") a count, nor one above what an int holds.
    long long NeedCount(const char* what) {
        const long long v = NeedInteger(what);
        const char next = in_.Peek().value_or('\n');
        if (v < 0 || v > std::numeric_limits<int>::max() || next == '.' || next == ',' || next == 'e' || next == 'E')
            Malformed(what, std::to_string(v) + std::string(in_.PeekRawRest()));
        return v;
    }
    // A quoted value on a line of its own. One without its closing quote (a lone quote included) is a line
    // that was cut: reading it would make up a value the file never held.
    std::string NeedQuoted(const char* what) {
        const std::string line = NeedLine(what);
        if (!line.empty() && line.front() == '"' && (line.size() < 2 || line.back() != '"'))
            Malformed(std::string(what) + " in quotes", line);
        return DecodeText(QuotedText(line));
    }
    double NeedReal(const char* what) {
        auto value = in_.Real();
        if (!value) Malformed(what, in_.AtEnd() ? "the end of the file" : PeekLine());
        return *value;
    }
    std::string PeekLine() { return std::string(in_.PeekRest()); }
    void SkipLinesUntil(std::string_view marker, const char* what) {
        for (;;) {
            auto line = in_.Line();
            if (!line) Malformed(what, "the end of the file");
            if (*line == marker) return;
        }
    }
    // Key and value on one line ("Name= text"): the key is one word, the value the rest after its blank.
    std::string KeyedText(const char* what) {
        NeedWord(what);
        return ValueText(NeedLine(what));
    }

    void Header();
    void PersonBlock();
    void KnownRelations();
    void Pedigrees();
    void DatabaseLine();
    void CaseSystems();
    // An allele as read: its name still encoded, the line it stands on and its frequency.
    struct ReadAllele {
        std::string raw;
        int line = 0;
        double frequency = 0.0;
    };
    // The names under which one system's alleles are held: each in its held form, except where two names
    // of the system have one held form; a change is noted for the user.
    std::vector<std::string> SystemAlleleNames(const std::vector<ReadAllele>& read, const std::string& system);
    // Refuses a name that a system already holds, naming the line (and the held form when it changed).
    [[noreturn]] void DuplicateAllele(const std::string& system, std::string_view raw, const std::string& held,
                                      int line);
    void ResolveCaseDna();
    void OtherDatabases();
    void Dvi();
    NameIndex& Names();
    int NamedSystem(std::string_view system_name);
    int NamedAllele(int system, std::string_view name);
    // The allele's position, or -1 when the system has none of that name.
    int AlleleIn(int system, std::string_view name);
    [[noreturn]] void MissingAllele(int system, std::string_view name) const;
    Observation NamedObservation(const std::string& system_name, const std::vector<std::string>& allele_names);
    void FamilialProfile(PackedProfiles& out);
    bool Matrices();
    void RefuseEvidentlyCutLastLine();
    static void Normalise(System& system, const std::string& where);

    TextCursor& in_;
    std::size_t size_hint_;  // the text's size when known (0 when not), to size large arrays at once
    const ReaderDialogs& dialogs_;
    Content& content_;

    std::string version_line_;
    double version_ = 0.0;
    bool version_zero_ = false;
    bool is_dvi_ = false;
    bool familial_ = false;
    long long database_count_ = 1;
    double database_theta_ = 0.0;
    long long case_system_count_ = 0;
    long long pedigrees_read_ = 0;
    std::vector<std::vector<RawEntry>> raw_dna_;        // per person of the person block
    std::vector<std::vector<int>> position_maps_;       // per case-part system: file order -> sorted position
    AlleleNameChanges changes_;                         // allele names read in another form than held
    std::optional<NameIndex> names_;                    // built when a keyed section first names an allele
    std::string decoded_;                               // a keyed name with escapes, decoded (reused)
    std::string missing_name_;                          // a name not found, for the message
    std::vector<int> allele_positions_;                 // and their positions (reused)
    std::vector<std::pair<std::string, int>> system_hints_;  // by place in a profile: a name and its system
};

// A user matrix (model 6) that the file does not hold (files written before matrices were saved): that
// side gets the identity matrix, that is no mutation, and the user is told.
void CompleteUserMatrices(Content& content, const ReaderDialogs& dialogs) {
    for (Database& db : content.databases)
        for (System& s : db.systems) {
            const std::size_t n = s.alleles.size() + (s.silent_frequency > 0.0 ? 1 : 0);
            for (int male = 0; male < 2; ++male) {
                const int model = male ? s.male_model : s.female_model;
                Matrix& m = male ? s.male_matrix : s.female_matrix;
                if (model != 6 || !m.empty()) continue;
                m.assign(n, std::vector<double>(n, 0.0));
                for (std::size_t i = 0; i < n; ++i) m[i][i] = 1.0;
                if (dialogs.tell)
                    dialogs.tell("The file does not hold the user mutation matrix of allele system " + s.name + " (" +
                                 (male ? "male" : "female") +
                                 " side); no mutation is assumed there until a matrix is given.");
            }
        }
}

void Parser::Run() {
    Header();
    PersonBlock();
    KnownRelations();
    Pedigrees();
    DatabaseLine();
    CaseSystems();
    ResolveCaseDna();
    if (database_count_ > 1) OtherDatabases();
    if (is_dvi_) Dvi();
    if (familial_) {
        content_.mode = kModeFamilial;
        SkipLinesUntil("[Familial searching]", "the line [Familial searching]");
        NeedLine("the line [[Database]]");
        NeedWord("the key NumberOfElements=");
        long long n = NeedCount("the number of familial-search database elements");
        in_.Rest();
        // Room made at once, from what the rest of the text can hold (a profile takes more than 64
        // characters, a typing more than 48 for its four integers), so that the arrays of a large
        // database are not copied as they grow.
        const std::size_t rest = size_hint_ - std::min(size_hint_, in_.Offset());
        content_.familial_database.Reserve(std::min(static_cast<std::size_t>(n), rest / 64), rest / 12);
        for (long long i = 0; i < n; ++i) FamilialProfile(content_.familial_database);
        NeedLine("the line [[Profiles]]");
        NeedWord("the key NumberOfProfiles=");
        n = NeedCount("the number of familial-search profiles");
        in_.Rest();
        PackedProfiles profile;
        for (long long i = 0; i < n; ++i) {
            FamilialProfile(profile);
            content_.familial_profiles.push_back(profile.PersonAt(0));
            profile.clear();
        }
    }
    const bool reached_end_before_matrices = in_.AtEnd();
    if (Matrices()) {
        // Only this program writes matrices, always with the final line break: without it the last entry
        // may have lost digits.
        in_.SkipToEnd();
        if (!in_.InputEmpty() && !in_.EndsInLineBreak())
            throw Failure{-1, "Malformed project file: the last line is incomplete (the file was cut short)"};
    } else if (reached_end_before_matrices) {
        RefuseEvidentlyCutLastLine();
    }
    CompleteUserMatrices(content_, dialogs_);
}

// The writer ends every line with a line break, but files edited by hand or written by other tools often
// lack the last one, so a missing final line break alone proves nothing. Only a last line that was read as
// part of the project and is visibly incomplete is refused: a quoted line without its closing quote (which
// could otherwise end an allele list early) or a number broken off inside its exponent.
void Parser::RefuseEvidentlyCutLastLine() {
    if (in_.InputEmpty() || in_.EndsInLineBreak()) return;
    const std::string_view last = in_.LastLine();
    bool cut = false;
    if (!last.empty() && last.front() == '"') cut = last.size() < 2 || last.back() != '"';
    if (!last.empty() && (last.back() == 'e' || last.back() == 'E' || last.back() == '+' || last.back() == '-')) {
        const std::size_t digit = last.find_last_of("0123456789");
        const std::size_t exponent = last.find_last_of("eE");
        cut = cut || (digit != std::string_view::npos && exponent != std::string_view::npos && digit < exponent &&
                      last.find_first_not_of("+-", exponent + 1) == std::string_view::npos);
    }
    if (cut)
        throw Failure{-1, "Malformed project file: the last line \"" + Shorten(last) +
                              "\" is incomplete (the file was cut short)"};
}

void Parser::Header() {
    content_.mode = kModeCase;
    auto first = in_.Line();
    // A file saved again by a text editor may start with the UTF-8 byte order mark; it is no part of the
    // header line.
    if (first && StartsWith(*first, "\xEF\xBB\xBF")) first->erase(0, 3);
    if (!first || first->size() < 9 || first->compare(1, 6, "Output") != 0) throw Failure{-1, std::string(kHeaderMessage)};
    NeedLine("the second header line");
    version_line_ = NeedLine("the version line");
    version_ = ParseNumber(version_line_);
    const std::string& v = version_line_;
    if (version_ >= 3 || version_ == 0) {
        version_zero_ = version_ == 0;
        content_.notes = NeedQuoted("the case notes");
        content_.has_notes = true;
        if (v.size() >= 6 && EndsWith(v, "(DVI)")) {
            is_dvi_ = true;
        } else if (v.size() >= 5 && EndsWith(v, "(FS)")) {
            familial_ = true;
        }
    } else if (v == "1.97") {
        content_.notes = NeedQuoted("the case notes");
        content_.has_notes = true;
    }
}

void Parser::PersonBlock() {
    const long long n = NeedCount("the number of persons");
    in_.Rest();
    for (long long i = 0; i < n; ++i) {
        Person person;
        person.name = NeedQuoted("a person's name");
        NeedLine("the year-of-birth flag");
        person.year = NeedInt("the year of birth");
        const std::string year_rest = in_.Rest();
        person.consider_dropout = year_rest.size() >= 20 && year_rest.compare(1, 19, "(Consider dropouts)") == 0;
        person.is_child = NeedWord("the is-child flag") == "#TRUE#";
        in_.Rest();
        person.sex = NeedLine("the sex flag") == "#TRUE#" ? 1 : 0;
        const long long m = NeedCount("the number of DNA entries");
        const std::string count_rest = in_.Rest();
        const bool peaks = count_rest.size() >= 15 && count_rest.compare(1, 14, "(Peak heights)") == 0;
        if (peaks) content_.peak_heights = true;
        std::vector<RawEntry> entries;
        for (long long k = 0; k < m; ++k) {
            RawEntry e{};
            e.allele1 = NeedInteger("an allele position");
            std::string rest = in_.Rest();
            if (peaks) e.peak1 = TextCursor(rest).Real().value_or(0.0);
            e.allele2 = NeedInteger("an allele position");
            rest = in_.Rest();
            if (peaks) e.peak2 = TextCursor(rest).Real().value_or(0.0);
            e.system = NeedInteger("a system position");
            in_.Rest();
            entries.push_back(e);
        }
        raw_dna_.push_back(std::move(entries));
        content_.persons.push_back(std::move(person));
    }
}

void Parser::KnownRelations() {
    NeedLine("the line \"Known relations\"");
    NeedLine("a line 0");
    NeedLine("a line 0");
    const long long r = NeedCount("the number of known relations");
    in_.Rest();
    const long long persons = static_cast<long long>(content_.persons.size());
    for (long long i = 0; i < r; ++i) {
        const long long parent = NeedInteger("a parent index");
        in_.Rest();
        const long long child = NeedInteger("a child index");
        in_.Rest();
        // The known relations of a DVI file name case persons that the file does not hold.
        if (is_dvi_) continue;
        if (parent < 0 || parent >= persons || child < 0 || child >= persons || parent == child)
            Malformed("a known relation between two different persons of the " + std::to_string(persons) + " persons",
                      std::to_string(parent) + " " + std::to_string(child));
        content_.known_relations.push_back({static_cast<int>(parent), static_cast<int>(child), false});
    }
}

void Parser::Pedigrees() {
    const long long p = NeedCount("the number of pedigrees");
    in_.Rest();
    pedigrees_read_ = p;
    const long long persons = static_cast<long long>(content_.persons.size());
    for (long long i = 0; i < p; ++i) {
        Pedigree pedigree;
        NeedLine("the pedigree number");
        pedigree.name = NeedQuoted("a pedigree name");
        const long long f = NeedInteger("the number of extra females");
        in_.Rest();
        const long long m = NeedInteger("the number of extra males");
        in_.Rest();
        if (f < 0 || m < 0 || f > kMaxExtraPersons || m > kMaxExtraPersons)
            Malformed("numbers of extra persons from 0 to " + std::to_string(kMaxExtraPersons),
                      std::to_string(f) + " " + std::to_string(m));
        pedigree.extra_females = static_cast<int>(f);
        pedigree.extra_males = static_cast<int>(m);
        const long long k = NeedCount("the number of relations");
        in_.Rest();
        const long long total = persons + f + m;
        for (long long j = 0; j < k; ++j) {
            const long long parent = NeedInteger("a parent index");
            const std::string rest = in_.Rest();
            const bool direct = rest.size() >= 9 && rest.compare(1, 8, "(Direct)") == 0;
            const long long child = NeedInteger("a child index");
            in_.Rest();
            if (is_dvi_) continue;
            if (parent < 0 || parent >= total || child < 0 || child >= total || parent == child)
                Malformed("a relation between two different persons of the " + std::to_string(total) +
                              " persons of the pedigree",
                          std::to_string(parent) + " " + std::to_string(child));
            bool known = false;
            for (const Relation& r : content_.known_relations)
                if (r.parent == parent && r.child == child) known = true;
            if (!known) pedigree.relations.push_back({static_cast<int>(parent), static_cast<int>(child), direct});
        }
        if (!is_dvi_) content_.pedigrees.push_back(std::move(pedigree));
    }
}

void Parser::DatabaseLine() {
    const std::string line = NeedLine("the database line");
    case_system_count_ = NeedCount("the number of allele systems");
    if (line == "#TRUE#") {
        // An older layout that stored results after the count: skip them.
        in_.Rest();
        const long long pedigrees = pedigrees_read_;  // as read, also those of a DVI file that are dropped
        // Both counts are at most what an int holds, so the product fits; a count larger than the file
        // only runs into its end.
        const long long skip = (case_system_count_ + 1) * pedigrees + 6;
        for (long long i = 0; i < skip; ++i) NeedLine("the stored results of an older layout");
    } else if (StartsWith(line, "#FALSE# (#Databases:")) {
        TextCursor l(line);
        l.SkipPast(':');
        const long long d = l.Integer().value_or(1);
        database_count_ = d < 1 ? 1 : d;
        l.SkipPast(':');
        if (auto theta = l.Real()) {
            content_.theta = *theta;
            content_.theta_given = true;
            database_theta_ = *theta;
        }
        in_.Rest();
    } else {
        in_.Rest();
    }
}

std::vector<std::string> Parser::SystemAlleleNames(const std::vector<ReadAllele>& read, const std::string& system) {
    std::vector<std::string> written, held;
    std::map<std::string, std::set<std::string>> spellings;  // held form -> the names written for it
    for (const ReadAllele& a : read) {
        written.push_back(DecodeText(a.raw));
        // The writer marks a name the rule would change with a leading escape: it was held that way.
        const bool marked = !a.raw.empty() && a.raw.front() == '\x1b';
        held.push_back(marked ? written.back() : HeldAlleleName(written.back()));
        spellings[held.back()].insert(written.back());
    }
    std::vector<std::string> names;
    for (std::size_t k = 0; k < read.size(); ++k) {
        if (held[k] == written[k]) {
            names.push_back(written[k]);
        } else if (spellings[held[k]].size() > 1) {
            // An older file holding two spellings of one allele ("16" and "16.0"): both stay as written,
            // so that the case opens; new imports no longer let such pairs in.
            changes_.NoteKept(FileLine(dialogs_.file_name, read[k].line), system, written[k], held[k]);
            names.push_back(written[k]);
        } else {
            changes_.Note(FileLine(dialogs_.file_name, read[k].line), system, written[k], held[k]);
            names.push_back(held[k]);
        }
    }
    return names;
}

void Parser::DuplicateAllele(const std::string& system, std::string_view raw, const std::string& held,
                             int line) {
    throw Failure{-2, std::string(kDuplicateAllele) + ". " +
                          CollapsedAlleleMessage(FileLine(dialogs_.file_name, line), Shorten(system),
                                                 Shorten(DecodeText(raw)), Shorten(held))};
}

void Parser::Normalise(System& system, const std::string& where) {
    // A system that holds no alleles yet is saved as such and has nothing to scale.
    if (system.alleles.empty() && system.silent_frequency == 0.0) return;
    double sum = system.silent_frequency;
    for (const Allele& a : system.alleles) sum += a.frequency;
    if (!(sum > 0.0) || !std::isfinite(sum))
        throw Failure{-1, "Malformed project file: the frequencies of allele system \"" + Shorten(system.name) +
                              "\"" + where + " add up to " + FormatGeneral(sum, 6) + ", not a positive number"};
    for (Allele& a : system.alleles) a.frequency /= sum;
    // The silent frequency is scaled with the alleles, so that what was read sums to 1 and reads back
    // unchanged (the engines get it scaled in any case).
    system.silent_frequency /= sum;
}

void Parser::CaseSystems() {
    Database db;
    db.name = "New database";
    db.theta = database_theta_;
    if (LeadingNumber(version_line_) > 1.61) {
        if (NeedLine("the database flag") == "#TRUE#") db.name = NeedQuoted("the database name");
    }
    double female_rate2 = 1e-05, male_rate2 = 1e-05;
    for (long long i = 0; i < case_system_count_; ++i) {
        System s;
        s.name = NeedQuoted("an allele system's name");
        s.female_rate = NeedReal("the female mutation rate");
        in_.Rest();
        s.male_rate = NeedReal("the male mutation rate");
        in_.Rest();
        const int female_model = NeedInt("the female mutation model");
        in_.Rest();
        const int male_model = NeedInt("the male mutation model");
        in_.Rest();
        NeedInteger("the number of alleles");
        in_.Rest();
        s.female_range = NeedReal("the female mutation range");
        in_.Rest();
        s.male_range = NeedReal("the male mutation range");
        if (version_ >= 3 && !version_zero_) {
            in_.Rest();
            female_rate2 = NeedReal("the female second mutation rate");
            in_.Rest();
            male_rate2 = NeedReal("the male second mutation rate");
        }
        s.female_rate2 = female_rate2;
        s.male_rate2 = male_rate2;
        in_.Rest();
        const std::string silent_flag = NeedWord("the silent-allele flag");
        in_.Rest();
        if (silent_flag == "#TRUE#") s.silent_frequency = NeedReal("the silent-allele frequency");
        in_.Rest();
        const long long n = NeedCount("the number of alleles");
        const std::string r = in_.Rest();
        const bool as_written = EndsWith(r, kOrderAsWritten);
        if (!r.empty()) {
            TextCursor rc(r);
            if (rc.SkipPast('=')) {
                if (auto size = rc.Integer()) {
                    if (*size < std::numeric_limits<int>::min() || *size > std::numeric_limits<int>::max())
                        Malformed("a database size", r);
                    s.database_size = static_cast<int>(*size);
                }
                if (rc.SkipPast('=')) {
                    s.dropout_probability = rc.Real().value_or(0.0);
                    if (rc.SkipPast('=')) {
                        if (auto x = rc.Real(); x && *x > 0.0 && *x <= 1.0) {
                            s.minor_allele_frequency = *x;
                            s.has_minor_allele_frequency = true;
                        }
                    }
                }
            }
        }
        std::vector<ReadAllele> read;
        for (long long k = 1; k <= n; ++k) {
            const int line_number = in_.LineNumber();
            const std::string line = NeedLine("an allele name");
            if (line.size() < 3) break;  // the format's end of an allele list
            if (line.front() == '"' && line.back() != '"') Malformed("an allele name in quotes", line);
            const double frequency = NeedReal("an allele frequency");
            in_.Rest();
            read.push_back({QuotedText(line), line_number, frequency});
        }
        const std::vector<std::string> names = SystemAlleleNames(read, s.name);
        std::vector<int> map;
        for (std::size_t k = 0; k < read.size(); ++k) {
            map.push_back(static_cast<int>(k) + 1);
            const std::string& name = names[k];
            for (const Allele& a : s.alleles)
                if (a.name == name) DuplicateAllele(s.name, read[k].raw, name, read[k].line);
            const std::size_t place = as_written ? s.alleles.size() : SortedPlace(s.alleles, name);
            const int q = static_cast<int>(place) + 1;
            if (place < s.alleles.size()) {
                for (std::size_t j = 0; j + 1 < map.size(); ++j)
                    if (map[j] >= q) ++map[j];
                map.back() = q;
            } else {
                map.back() = static_cast<int>(s.alleles.size()) + 1;
            }
            s.alleles.insert(s.alleles.begin() + static_cast<std::ptrdiff_t>(place), Allele{name, read[k].frequency});
        }
        s.female_model = female_model + 1;
        s.male_model = male_model + 1;
        Normalise(s, "");
        position_maps_.push_back(std::move(map));
        db.systems.push_back(std::move(s));
    }
    content_.databases.push_back(std::move(db));
    content_.active_database = 1;
}

void Parser::ResolveCaseDna() {
    const Database& db = content_.databases.front();
    for (std::size_t i = 0; i < content_.persons.size(); ++i) {
        Person& person = content_.persons[i];
        for (const RawEntry& e : raw_dna_[i]) {
            const long long s = e.system + 1;
            if (s < 1 || s > static_cast<long long>(db.systems.size()))
                throw Failure{-1, "Malformed project file: a DNA entry of \"" + Shorten(person.name) +
                                      "\" names allele system " + std::to_string(s) + " of " +
                                      std::to_string(db.systems.size())};
            const std::vector<int>& map = position_maps_[static_cast<std::size_t>(s - 1)];
            const int allele_count = static_cast<int>(db.systems[static_cast<std::size_t>(s - 1)].alleles.size());
            auto resolve = [&](long long file_allele) {
                const long long a = file_allele + 1;
                const int mapped = (a >= 1 && a <= static_cast<long long>(map.size())) ? map[static_cast<std::size_t>(a - 1)] : 0;
                if (mapped < 1 || mapped > allele_count)
                    throw Failure{-1, "Malformed project file: a DNA entry of \"" + Shorten(person.name) +
                                          "\" names allele " + std::to_string(a) + " of allele system \"" +
                                          Shorten(db.systems[static_cast<std::size_t>(s - 1)].name) + "\", which has " +
                                          std::to_string(allele_count)};
                return mapped;
            };
            Observation obs;
            obs.system = static_cast<int>(s);
            obs.allele1 = resolve(e.allele1);
            obs.allele2 = resolve(e.allele2);
            obs.alleles = {obs.allele1, obs.allele2};
            obs.peak1 = e.peak1;
            obs.peak2 = e.peak2;
            person.dna.push_back(std::move(obs));
        }
    }
}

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
        for (long long i = 0; i < n; ++i) {
            System s;
            s.name = DecodeText(KeyedText("an allele system's name"));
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
                    if (dialogs_.tell) dialogs_.tell(std::string(kDuplicateInDatabases));
                    // Marked until it is unique, so that the list never holds one name twice.
                    std::string marked = name + " x";
                    auto taken = [&s](const std::string& n) {
                        for (const Allele& x : s.alleles)
                            if (x.name == n) return true;
                        return false;
                    };
                    while (taken(marked)) marked += " x";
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

int IndexOfNameNoCase(std::size_t count, const std::function<const std::string&(std::size_t)>& name_at,
                      std::string_view name) {
    for (std::size_t i = 0; i < count; ++i)
        if (EqualNoCase(name_at(i), name)) return static_cast<int>(i) + 1;
    return -1;
}

}  // namespace

int IndexOfSystemByName(const Database& db, std::string_view name) {
    return IndexOfNameNoCase(db.systems.size(), [&](std::size_t i) -> const std::string& { return db.systems[i].name; },
                             name);
}

int IndexOfAlleleByName(const System& system, std::string_view name) {
    return IndexOfNameNoCase(system.alleles.size(),
                             [&](std::size_t i) -> const std::string& { return system.alleles[i].name; }, name);
}

namespace {

NameIndex& Parser::Names() {
    if (!names_) names_.emplace(content_.databases.front());
    return *names_;
}

int Parser::NamedSystem(std::string_view system_name) {
    const Database& db = content_.databases.front();
    const int s = Names().SystemOf(system_name);
    if (s < 1) Malformed("an allele system of database \"" + Shorten(db.name) + "\"", std::string(system_name));
    return s;
}

int Parser::AlleleIn(int s, std::string_view name) {
    const int a = Names().AlleleOf(s, name);
    // Older files name an allele as it was typed, where the project holds it in its held form.
    return a >= 1 ? a : Names().AlleleOf(s, HeldAlleleName(name));
}

int Parser::NamedAllele(int s, std::string_view name) {
    const int a = AlleleIn(s, name);
    if (a < 1) MissingAllele(s, name);
    return a;
}

void Parser::MissingAllele(int s, std::string_view name) const {
    const System& system = content_.databases.front().systems[static_cast<std::size_t>(s - 1)];
    Malformed("an allele of allele system \"" + Shorten(system.name) + "\"", std::string(name));
}

Observation Parser::NamedObservation(const std::string& system_name, const std::vector<std::string>& allele_names) {
    Observation obs;
    obs.system = NamedSystem(system_name);
    for (const std::string& name : allele_names) obs.alleles.push_back(NamedAllele(obs.system, name));
    obs.allele1 = obs.alleles.at(0);
    obs.allele2 = obs.alleles.at(1);
    return obs;
}

void Parser::Dvi() {
    content_.mode = kModeDvi;
    // The unidentified persons are those of the person block; their section repeats them by name and
    // is not read back, but its count must be that of the persons it lists.
    bool section_read = false;
    while (!section_read) {
        auto line = in_.Line();
        if (!line) Malformed("the line [[Reference Families]]", "the end of the file");
        if (*line == "[[Reference Families]]") break;
        if (*line != "[[Unidentified persons]]") continue;
        NeedWord("the key nPersons=");
        const int count_line = in_.LineNumber();
        const long long listed = NeedCount("the number of unidentified persons");
        in_.Rest();
        long long found = 0;
        for (;;) {
            auto next = in_.LineView();
            if (!next) Malformed("the line [[Reference Families]]", "the end of the file");
            if (*next == "[[Reference Families]]") break;
            if (StartsWith(*next, "[[[Person ")) ++found;
        }
        section_read = true;
        if (found != listed)
            throw Failure{-1, "Malformed project file" +
                                  (dialogs_.file_name.empty() ? std::string() : " " + dialogs_.file_name) + ", line " +
                                  std::to_string(count_line) + ": expected the number of unidentified persons, " +
                                  std::to_string(found) + ", found \"" + std::to_string(listed) + "\""};
    }
    NeedWord("the key nFamilies=");
    const long long families = NeedCount("the number of reference families");
    in_.Rest();
    for (long long f = 0; f < families; ++f) {
        Family family;
        NeedLine("a family's opening line");
        family.name = DecodeText(KeyedText("a family name"));
        NeedLine("the line [[[[Persons]]]]");
        NeedWord("the key nPersons=");
        const long long persons = NeedCount("the number of the family's persons");
        in_.Rest();
        for (long long j = 0; j < persons; ++j) {
            Person person;
            NeedLine("a person's opening line");
            person.name = DecodeText(KeyedText("a person's name"));
            NeedWord("the key Gender=");
            person.sex = NeedWord("a gender") == "Male" ? 1 : 0;
            in_.Rest();
            NeedLine("the line [[[[[[DNA data]]]]]]");
            NeedWord("the key nSystems=");
            const long long entries = NeedCount("the number of DNA entries");
            in_.Rest();
            for (long long e = 0; e < entries; ++e) {
                const std::string system = DecodeText(KeyedText("a system name"));
                const std::string a1 = DecodeText(KeyedText("an allele name"));
                const std::string a2 = DecodeText(KeyedText("an allele name"));
                person.dna.push_back(NamedObservation(system, {a1, a2}));
            }
            family.persons.push_back(std::move(person));
        }
        NeedLine("the line [[[[Pedigrees]]]]");
        NeedWord("the key nPedigrees=");
        const long long pedigrees = NeedCount("the number of the family's pedigrees");
        in_.Rest();
        auto person_index = [&](const std::string& raw) {
            if (raw == kMissingPerson) return -1;
            const std::string name = DecodeText(raw);
            for (std::size_t i = 0; i < family.persons.size(); ++i)
                if (EqualNoCase(family.persons[i].name, name)) return static_cast<int>(i) + 1;
            if (EqualNoCase(name, kMissingPerson)) return -1;
            Malformed("a person of family \"" + Shorten(family.name) + "\" or Missing person", raw);
        };
        for (long long m = 0; m < pedigrees; ++m) {
            Pedigree pedigree;
            NeedLine("a pedigree's opening line");
            pedigree.name = DecodeText(KeyedText("a pedigree name"));
            NeedWord("the key nRelations=");
            const long long relations = NeedCount("the number of relations");
            in_.Rest();
            for (long long r = 0; r < relations; ++r) {
                NeedWord("the key Parent=");
                const std::string parent_name(ValueText(NeedLine("a parent's name")));
                const int parent = person_index(parent_name);
                const std::string key = NeedWord("the key Child= or DirectRef=");
                const std::string child_name(ValueText(NeedLine("a child's name")));
                const int child = person_index(child_name);
                // A person is never its own parent, nor a direct reference of itself.
                if (parent == child)
                    Malformed("a relation between two different persons of family \"" + Shorten(family.name) + "\"",
                              parent_name + " -> " + child_name);
                pedigree.relations.push_back({parent, child, key == "DirectRef="});
            }
            family.pedigrees.push_back(std::move(pedigree));
        }
        content_.families.push_back(std::move(family));
    }
    if (!in_.AtEnd() && in_.PeekRest() == "[Prior]") {
        in_.Rest();
        NeedWord("the key UseList=");
        content_.dvi_use_list = NeedWord("Yes or No") == "Yes";
        in_.Rest();
        NeedWord("the key Size=");
        content_.dvi_case_size = NeedInt("the prior size");
        in_.Rest();
        content_.prior_read = true;
    }
}

// A keyed text as a view: the text itself when it holds no escape (the usual case), else its
// decoded form kept in `buffer`.
std::string_view Decoded(std::string_view raw, std::string& buffer) {
    if (raw.find('\x1b') == std::string_view::npos) return raw;
    buffer = DecodeText(raw);
    return buffer;
}

// One profile of the familial-search section, added to `out` in packed form. A name that is not found
// is reported only once the whole typing is read, so that a message names the same line whichever
// check fails. The section can hold millions of typings: its lines are read as views, and names are
// looked up as they are read, without being copied.
void Parser::FamilialProfile(PackedProfiles& out) {
    NeedLineView("a profile's opening line");
    std::string_view raw_name = KeyedView("a profile name");
    bool mixture = false;
    if (EndsWith(raw_name, kMixtureMark)) {
        raw_name.remove_suffix(kMixtureMark.size());
        mixture = true;
    }
    std::string name = DecodeText(raw_name);
    NeedWordView("the key Gender=");
    const int sex = NeedWordView("a gender") == "Male" ? 1 : 0;
    in_.RestView();
    NeedLineView("the line [[[[DNA data]]]]");
    NeedWordView("the key nSystems=");
    const long long entries = NeedCount("the number of DNA entries");
    in_.RestView();
    out.Add(std::move(name), sex, mixture);
    for (long long e = 0; e < entries; ++e) {
        // A view lasts only until the next read: names are looked up as they are read, and a name not
        // found is kept for the message, which waits until the whole typing is read.
        const std::string_view system = Decoded(KeyedView("a system name"), decoded_);
        // Profiles tend to list their systems in one order: the system of the previous profile's
        // typing at this place is tried first.
        const auto place = static_cast<std::size_t>(e);
        if (place >= system_hints_.size()) system_hints_.resize(place + 1);
        auto& [hint_name, hint] = system_hints_[place];
        int s = hint;
        if (hint == 0 || hint_name != system) {
            s = Names().SystemOf(system);
            if (s >= 1) {
                hint = s;
                hint_name.assign(system);
            } else {
                missing_name_.assign(system);
            }
        }
        NeedWordView("the key NumOfAlleles=");
        const long long k = NeedInteger("the number of alleles");
        in_.RestView();
        if (k < 2)
            Malformed("at least two alleles in a DNA entry of \"" + Shorten(out[out.size() - 1].name) + "\"",
                      std::to_string(k));
        allele_positions_.clear();
        bool allele_missing = false;
        for (long long j = 0; j < k; ++j) {
            const std::string_view key = NeedWordView("the key Allele=");
            if (!StartsWith(key, "Allele") || StartsWith(key, "AlleleS"))
                Malformed(std::to_string(k) + " alleles in a DNA entry of \"" + Shorten(out[out.size() - 1].name) + "\"",
                          std::string(key));
            const std::string_view rest = NeedLineView("an allele name");
            if (s < 1 || allele_missing) continue;
            const std::string_view allele = Decoded(rest.empty() ? rest : rest.substr(1), decoded_);
            const int a = AlleleIn(s, allele);
            if (a < 1) {
                allele_missing = true;
                missing_name_.assign(allele);
            }
            allele_positions_.push_back(a);
        }
        if (s < 1)
            Malformed("an allele system of database \"" + Shorten(content_.databases.front().name) + "\"", missing_name_);
        if (allele_missing) MissingAllele(s, missing_name_);
        out.AddTyping(s, allele_positions_);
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

}  // namespace

namespace {

ParseResult Parse(TextCursor& in, std::size_t size_hint, const ReaderDialogs& dialogs, Content& content) {
    ParseResult result;
    content = Content{};
    Parser parser(in, size_hint, dialogs, content);
    try {
        parser.Run();
    } catch (const Failure& failure) {
        result.code = failure.code;
        result.message = failure.message;
        content = Content{};
        return result;
    }
    result.is_dvi_file = parser.is_dvi_file();
    if (!parser.changes().Empty() && dialogs.tell) dialogs.tell(parser.changes().Message());
    return result;
}

}  // namespace

ParseResult ParseProjectFile(std::string_view text, const ReaderDialogs& dialogs, Content& content) {
    TextCursor in(text);
    return Parse(in, text.size(), dialogs, content);
}

ParseResult ParseProjectFile(std::istream& in, const ReaderDialogs& dialogs, Content& content, std::size_t size_hint,
                             std::size_t piece) {
    TextCursor cursor = piece == 0 ? TextCursor(in) : TextCursor(in, piece);
    return Parse(cursor, size_hint, dialogs, content);
}

}  // namespace project_file
