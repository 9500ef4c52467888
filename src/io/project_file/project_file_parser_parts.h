#pragma once
// The project file parser's own parts, shared by the files that read its sections: the run and the
// header (project_file_parser.cpp), the case part (project_file_case_part.cpp), the other databases
// and the user matrices (project_file_databases.cpp), and the keyed DVI and familial-search sections
// (project_file_keyed_parts.cpp). Nothing outside the parser includes it.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/project/allele_name.h"
#include "core/project/message_name.h"
#include "core/project/packed_typings.h"
#include "io/project_file/project_file_allele_order.h"
#include "io/project_file/project_file_content.h"
#include "io/project_file/project_file_dialogs.h"
#include "io/project_file/project_file_number.h"
#include "io/project_file/project_file_text.h"

namespace project_file::parsing {

inline constexpr std::string_view kHeaderMessage =
    "Missing information in the start of the file, should contain Output from genarium, version x.xx";
inline constexpr std::string_view kDuplicateAllele = "Allele name already exists";
inline constexpr std::string_view kDuplicateInDatabases = "Duplicate allele names detected";
inline constexpr std::string_view kMissingPerson = "Missing person";
inline constexpr std::string_view kMixtureMark = " (mixture)";
// Extra persons are not backed by lines of the file; no pedigree the engines can evaluate has this many.
inline constexpr long long kMaxExtraPersons = 1000;

// Thrown inside the parser only; ParseProjectFile turns it into its result.
struct Failure {
    int code;
    std::string message;
};

inline bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}
inline bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// A name or a line as the reader's messages show it (MessageName: cut, escaped where it would act on the text).
inline std::string Shorten(std::string_view s) { return MessageName(s); }

inline std::string LowerText(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

// The systems of the case part's database and their alleles by name, through hashes built once: the
// keyed sections name a system and its alleles in every typing, and a familial-search database holds
// millions of typings. A name is found as written first; only a name that none holds exactly is found
// ignoring letter case, the first in list order, as a scan would find it. So an older file whose
// system holds both "X" and "x" finds each as written, as the writer wrote it. Spellings already met
// are kept as they were written, so that the usual lookup is a few short comparisons and neither folds
// nor hashes.
class NameIndex {
public:
    explicit NameIndex(const Database& db) {
        int s = 0;
        for (const System& system : db.systems) {
            ++s;
            systems_.exact.emplace(system.name, s);
            systems_.folded.emplace(LowerText(system.name), s);
            Names& alleles = alleles_.emplace_back();
            int a = 0;
            for (const Allele& allele : system.alleles) {
                ++a;
                alleles.exact.emplace(allele.name, a);
                alleles.folded.emplace(LowerText(allele.name), a);
            }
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
    // The names of one list: as written, and in lower case (the first of each folded name).
    struct Names {
        std::unordered_map<std::string, int> exact;
        std::unordered_map<std::string, int> folded;
    };
    int Find(const Names& names, Spellings& spellings, std::string_view name) {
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
            position = -1;
            if (const auto exact = names.exact.find(key_); exact != names.exact.end()) {
                position = exact->second;
            } else {
                for (char& c : key_) c = Lower(c);
                if (const auto folded = names.folded.find(key_); folded != names.folded.end()) position = folded->second;
            }
            if (spellings.met.size() < kMaxSpellings) spellings.met.emplace_back(std::string(name), position);
        }
        last.first.assign(name);
        last.second = position;
        return position;
    }
    Names systems_;
    std::vector<Names> alleles_;
    Spellings system_spellings_;
    std::vector<Spellings> allele_spellings_;
    std::string key_;  // reused, so that a lookup allocates nothing
};

// One file's entry of the case part before the allele positions are known: file values, 0-based.
struct RawEntry {
    long long allele1, allele2, system;
    double peak1, peak2;
    int line, allele2_line, system_line;  // where each of its values stands, for messages
};

class Parser {
public:
    Parser(TextCursor& in, std::size_t size_hint, const ReaderDialogs& dialogs, Content& content)
        : in_(in), size_hint_(size_hint), dialogs_(dialogs), content_(content) {}

    bool is_dvi_file() const { return is_dvi_; }
    const AlleleNameChanges& changes() const { return changes_; }
    // The message on the typings that were left out for a later typing of their system; empty when none.
    std::string RepeatedTypingsMessage() const;
    // The message on family members renamed because another member holds their name in some letter case,
    // and on relations naming more than one member; empty when none.
    std::string MemberNamesMessage() const;
    // The message on templates no search can build, kept as they were read; empty when none.
    std::string UnbuildableTemplatesMessage() const;
    // The message on allele systems renamed because another system of their database holds their name in
    // some letter case; empty when none.
    std::string SystemNamesMessage() const;
    void Run();

private:
    // Every refusal names the file and the line.
    std::string Where(int line) const {
        return "Malformed project file" + (dialogs_.file_name.empty() ? std::string() : " " + dialogs_.file_name) +
               ", line " + std::to_string(line) + ": ";
    }
    [[noreturn]] void RefuseAt(int line, const std::string& what) const { throw Failure{-1, Where(line) + what}; }
    // The file's pedigrees would need `needed` bytes, more than the `budget` they may take.
    [[noreturn]] void RefuseTooLarge(long long pedigrees, double needed, double budget) const;
    [[noreturn]] void MalformedAt(int line, const std::string& expected, const std::string& found = {}) const {
        std::string message = "expected " + expected;
        if (!found.empty()) message += ", found \"" + Shorten(found) + "\"";
        RefuseAt(line, message);
    }
    [[noreturn]] void Malformed(const std::string& expected, const std::string& found = {}) const {
        MalformedAt(in_.LineNumber(), expected, found);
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
    // A line that opens a block: exactly `marker`, or (`numbered`) `marker` followed by the block's number.
    // A count that disagrees with the blocks that follow it shows here, at the first line out of place.
    void NeedMarker(std::string_view marker, bool numbered = false) {
        const int line = in_.LineNumber();
        const auto text = in_.LineView();
        if (!text) MalformedAt(line, "the line " + std::string(marker), "the end of the file");
        if (numbered ? !StartsWith(*text, marker) : *text != marker)
            MalformedAt(line, "the line " + std::string(marker) + (numbered ? "..." : ""), std::string(*text));
    }
    // Blank lines, then the line `marker` that opens a section.
    void NeedSection(std::string_view marker) {
        for (;;) {
            const int line = in_.LineNumber();
            const auto text = in_.LineView();
            if (!text) MalformedAt(line, "the section " + std::string(marker), "the end of the file");
            if (*text == marker) return;
            if (!IsBlank(*text)) MalformedAt(line, "the section " + std::string(marker), std::string(*text));
        }
    }
    static bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }
    std::string_view NeedWordView(const char* what) {
        auto word = in_.WordView();
        if (!word) Malformed(what, "the end of the file");
        return *word;
    }
    // The key of a keyed value that stands on the key's line after it (a count, a number, a word): the
    // rest of the line holds it.
    void NeedKey(const char* what) {
        NeedWordView(what);
        const int line = in_.LineNumber();
        if (IsBlank(in_.PeekRest())) MalformedAt(line, std::string(what) + " with its value on its line");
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
    // Whether the number just read stands alone: a blank, a TAB, a line break or the end of the file
    // follows it. "0x1" is not the number 0, nor "1.6e-" the number 1.6.
    bool NumberEnds() {
        const std::optional<char> next = in_.Peek();
        return !next || *next == ' ' || *next == '\t' || *next == '\r' || *next == '\n';
    }
    // A whole number standing alone: an index, a number or a count.
    long long NeedWhole(const char* what) {
        const long long v = NeedInteger(what);
        if (!NumberEnds()) Malformed(what, std::to_string(v) + std::string(in_.PeekRest()));
        return v;
    }
    int NeedWholeInt(const char* what) {
        const long long v = NeedWhole(what);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) Malformed(what, std::to_string(v));
        return static_cast<int>(v);
    }
    // The rest of the line after a value that stands on it alone: blank. The line break is consumed.
    void NeedLineEnd(const char* what, const std::string& value) {
        const int line = in_.LineNumber();
        const std::string_view rest = in_.RestView();
        if (!IsBlank(rest)) MalformedAt(line, std::string(what) + " alone on its line", value + std::string(rest));
    }
    // A count of items that follow in the file. The writer never writes a negative one: reading it as none
    // would leave the items' lines unread and lose what follows them, so the file is malformed. Nor is a
    // number that goes on as a real one ("3.5", "2e3") or as anything else ("0x1") a count, nor one above
    // what an int holds.
    long long NeedCount(const char* what) {
        const long long v = NeedWhole(what);
        if (v < 0 || v > std::numeric_limits<int>::max()) Malformed(what, std::to_string(v) + std::string(in_.PeekRawRest()));
        return v;
    }
    // A count alone on its line (the line break is consumed).
    long long NeedCountLine(const char* what) {
        const long long v = NeedCount(what);
        NeedLineEnd(what, std::to_string(v));
        return v;
    }
    // A quoted value on a line of its own. A line that is not one (a lone quote, a quote at one end only,
    // none at all) is refused: reading it would make up a value the file never held. A last line broken
    // off is said to be one.
    std::string NeedQuotedRaw(const char* what) {
        const int line_number = in_.LineNumber();
        const std::string line = NeedLine(what);
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') {
            if (in_.AtEnd() && !in_.EndsInLineBreak())
                RefuseAt(line_number, "the last line \"" + Shorten(line) + "\" is incomplete (the file was cut short)");
            MalformedAt(line_number, std::string(what) + " in quotes", line);
        }
        return QuotedText(line);
    }
    std::string NeedQuoted(const char* what) { return DecodeText(NeedQuotedRaw(what)); }
    // A real number standing alone; `found` in a refusal is the word as written.
    double NeedReal(const char* what) {
        const std::string word(in_.PeekWord());
        auto value = in_.Real();
        if (!value) Malformed(what, in_.AtEnd() ? "the end of the file" : PeekLine());
        if (!NumberEnds()) Malformed(what, word);
        return *value;
    }
    double NeedRealLine(const char* what) {
        const double v = NeedReal(what);
        NeedLineEnd(what, FormatGeneral(v, 10));
        return v;
    }
    // Values the engines cannot hold are refused where they stand, naming what they must be.
    double NeedProbability(const char* what, bool below_one, bool above_zero = false) {
        const int line = in_.LineNumber();
        const std::string word(in_.PeekWord());
        const double v = NeedRealLine(what);
        const bool fits = std::isfinite(v) && (above_zero ? v > 0.0 : v >= 0.0) && (below_one ? v < 1.0 : v <= 1.0);
        if (!fits)
            MalformedAt(line,
                        std::string(what) + (above_zero ? " above 0" : " not below 0") +
                            (below_one ? " and below 1" : " and not above 1"),
                        word);
        return v;
    }
    // A frequency: a number not below 0 (above 0 where the engines take the system).
    double NeedFrequency(const char* what, bool above_zero) {
        const int line = in_.LineNumber();
        const std::string word(in_.PeekWord());
        const double v = NeedReal(what);
        if (!std::isfinite(v) || (above_zero ? !(v > 0.0) : v < 0.0))
            MalformedAt(line, std::string(what) + (above_zero ? " above 0" : " not below 0"), word);
        return v;
    }
    // A mutation model as the file numbers them: 0 to 5, or -1 for a model never set.
    int NeedModel(const char* what) {
        const int line = in_.LineNumber();
        const long long v = NeedWhole(what);
        NeedLineEnd(what, std::to_string(v));
        if (v < -1 || v > 5) MalformedAt(line, std::string(what) + " from 0 to 5", std::to_string(v));
        return static_cast<int>(v);
    }
    std::string PeekLine() { return std::string(in_.PeekRest()); }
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
    // A mutation range where the model uses it (models 3 to 5 with a rate above 0): strictly between 0 and 1.
    void CheckRange(double range, int file_model, double rate, int line, const char* what) const;
    // A second rate where the extended stepwise model uses it: from 0 to 1.
    void CheckSecondRate(double rate2, int file_model, int line, const char* what) const;
    void ResolveCaseDna();
    void OtherDatabases();
    void DatabaseMinorAlleleFrequency(System& s);
    void Dvi();
    // A number of extra persons of a family pedigree after its key, alone on its line.
    int NeedExtraCount(std::string_view key, const char* what);
    // Refuses a template pedigree that no pedigree can be built from.
    void CheckTemplateRelations(const Family& family, const Pedigree& pedigree);
    // The "[[Unidentified persons]]" block of "[DVI]", which repeats the person block by name.
    void UnidentifiedPersons();
    // After the families: "[Prior]" when the file holds it.
    void Prior();
    // After "[Prior]": "[Confirmed templates]" when the file holds it.
    void ConfirmedTemplates();
    void Familial();
    // "Male" or "Female" after the key Gender=, alone on its line: 1 or 0.
    int NeedGender();
    // Renames every member whose name an earlier member of the family holds ignoring letter case, noting
    // it with its line (`lines[j]`: where member j's name stands).
    void HoldMemberNamesApart(Family& family, const std::vector<int>& lines);
    void NoteMemberName(std::string line);
    // Renames every allele system whose name an earlier system of its database holds ignoring letter case,
    // so that no lookup by name finds the wrong one; noted with the line of its name.
    void HoldSystemNamesApart();
    void NoteSystemName(std::string line);
    NameIndex& Names();
    // The positions of the system and of the allele that the name on `line` names.
    int NamedSystem(std::string_view system_name, int line);
    int NamedAllele(int system, std::string_view name, int line);
    // The allele's position, or -1 when the system has none of that name: the name as written, else its
    // held form (older files name an allele as it was typed), each found as written before ignoring
    // letter case. A name found in another spelling than the system holds ("16.0" for 16, "ol" for OL)
    // is noted for the user with its `line`.
    int AlleleIn(int system, std::string_view name, int line);
    [[noreturn]] void MissingAllele(int system, std::string_view name, int line) const;
    // A typing named as a system and its alleles (names[0], then the alleles), each on its line.
    Observation NamedObservation(const std::vector<std::string>& names, const std::vector<int>& lines);
    // The line the cursor has just read to its end.
    int LineJustRead();
    void FamilialProfile(PackedProfiles& out);
    // A person holds one typing per system: of two, the later one read is kept, as the case
    // computation reads it; `lines[i]` is where dna[i] stands. Each one dropped is noted for the user.
    void KeepLaterTypings(const std::string& person, std::vector<Observation>& dna, const std::vector<int>& lines);
    void NoteRepeatedTyping(const std::string& person, int system, int line);
    bool Matrices();
    void RefuseEvidentlyCutLastLine();
    void Normalise(System& system, const std::string& where) const;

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
    int missing_line_ = 0;                              // and the line it stands on
    std::vector<int> allele_positions_;                 // and their positions (reused)
    std::vector<std::pair<std::string, int>> system_hints_;  // by place in a profile: a name and its system
    struct RepeatedTyping {
        std::string person;
        std::string system;
        int line = 0;  // of the later typing, the one kept
    };
    std::vector<RepeatedTyping> repeated_;              // the first few, in the order met
    std::size_t repeated_count_ = 0;
    static constexpr std::size_t kMemberNotesListed = 20;
    std::vector<std::string> member_notes_;             // the first few, in the order met
    std::size_t member_note_count_ = 0;
    std::vector<std::string> system_notes_;
    std::size_t system_note_count_ = 0;
    std::vector<std::string> template_notes_;           // the first few, in the order met
    std::size_t template_note_count_ = 0;
    std::vector<std::size_t> typed_in_profile_;         // per system: the serial of the profile that last typed it
    std::size_t profile_serial_ = 0;
};

}  // namespace project_file::parsing
