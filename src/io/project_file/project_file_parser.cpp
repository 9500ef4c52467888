#include "io/project_file/project_file_parser.h"

#include "io/project_file/project_file_parser_parts.h"
#include "io/text/file_place.h"

namespace project_file {
namespace parsing {
namespace {

// A user matrix (model 6) that the file does not hold (files written before matrices were saved): that
// side gets the identity matrix, that is no mutation, and the user is told.
void CompleteUserMatrices(Content& content, const ReaderDialogs& dialogs) {
    for (Database& db : content.databases)
        for (System& s : db.systems) {
            const std::size_t n = s.alleles.size() + (s.silent_frequency > 0.0 ? 1 : 0);
            if (n == 0) continue;  // a system without alleles has nothing to mutate: no matrix is missing
            for (int male = 0; male < 2; ++male) {
                const int model = male ? s.male_model : s.female_model;
                Matrix& m = male ? s.male_matrix : s.female_matrix;
                if (model != 6 || !m.empty()) continue;
                m.assign(n, std::vector<double>(n, 0.0));
                for (std::size_t i = 0; i < n; ++i) m[i][i] = 1.0;
                if (dialogs.tell)
                    dialogs.tell("The file does not hold the user mutation matrix of allele system " + Shorten(s.name) + " (" +
                                 (male ? "male" : "female") +
                                 " side); no mutation is assumed there until a matrix is given." +
                                 (dialogs.file_name.empty() ? std::string() : AtFileLine(dialogs.file_name, s.line)));
            }
        }
}

}  // namespace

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
    if (familial_) Familial();
    const bool reached_end_before_matrices = in_.AtEnd();
    if (Matrices()) {
        // Only this program writes matrices, always with the final line break: without it the last entry
        // may have lost digits. Nothing but blank lines follows them.
        for (;;) {
            const int line = in_.LineNumber();
            const auto text = in_.LineView();
            if (!text) break;
            if (!IsBlank(*text)) MalformedAt(line, "the end of the file", std::string(*text));
        }
        if (!in_.InputEmpty() && !in_.EndsInLineBreak())
            RefuseAt(in_.LineNumber(), "the last line is incomplete (the file was cut short)");
    } else if (reached_end_before_matrices) {
        RefuseEvidentlyCutLastLine();
    }
    CompleteUserMatrices(content_, dialogs_);
    HoldSystemNamesApart();
}

void Parser::HoldSystemNamesApart() {
    // Done once the whole file is read: the keyed sections name systems as the file has them.
    for (std::size_t d = 0; d < content_.databases.size(); ++d) {
        std::vector<System>& systems = content_.databases[d].systems;
        auto taken = [&systems](const std::string& name, std::size_t but) {
            for (std::size_t i = 0; i < systems.size(); ++i)
                if (i != but && EqualNoCase(systems[i].name, name)) return true;
            return false;
        };
        for (std::size_t j = 1; j < systems.size(); ++j) {
            bool repeated = false;
            for (std::size_t i = 0; i < j && !repeated; ++i) repeated = EqualNoCase(systems[i].name, systems[j].name);
            if (!repeated) continue;
            const std::string read = systems[j].name;
            std::string held;
            for (long long n = 2; held.empty() || taken(held, j); ++n) held = read + " " + std::to_string(n);
            systems[j].name = held;
            const auto [read_shown, held_shown] = QuotedMessageNames(read, held);
            NoteSystemName(FileLine(dialogs_.file_name, systems[j].line) + ": allele system " + read_shown +
                           " of database \"" + Shorten(content_.databases[d].name) + "\" is held as " + held_shown +
                           ": another system of the database has that name in some letter case");
        }
    }
}

void Parser::NoteSystemName(std::string line) {
    ++system_note_count_;
    if (system_notes_.size() < kMemberNotesListed) system_notes_.push_back(std::move(line));
}

std::string Parser::SystemNamesMessage() const {
    if (system_note_count_ == 0) return {};
    std::string text = "The allele systems of a database must differ in more than letter case:";
    for (const std::string& line : system_notes_) text += "\n" + line;
    if (system_note_count_ > system_notes_.size())
        text += "\n... and " + std::to_string(system_note_count_ - system_notes_.size()) + " more";
    return text;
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
        RefuseAt(in_.LineNumber(), "the last line \"" + Shorten(last) + "\" is incomplete (the file was cut short)");
}

void Parser::Header() {
    content_.mode = kModeCase;
    auto first = in_.Line();
    // A file saved again by a text editor may start with the UTF-8 byte order mark; it is no part of the
    // header line.
    if (first && StartsWith(*first, "\xEF\xBB\xBF")) first->erase(0, 3);
    if (!first || first->size() < 9 || first->compare(1, 6, "Output") != 0)
        throw Failure{-1, std::string(kHeaderMessage) + (dialogs_.file_name.empty() ? "" : AtFileLine(dialogs_.file_name, 1))};
    NeedLine("the second header line");
    version_line_ = NeedLine("the version line");
    version_ = ParseNumber(version_line_);
    // Blanks after the mark ("3.1.9.2 (DVI) ") are no part of it: read as a case file, a DVI file would
    // lose its families.
    const std::string v = version_line_.substr(0, version_line_.find_last_not_of(" \t") + 1);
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

}  // namespace parsing

namespace {

int IndexOfNameNoCase(std::size_t count, const std::function<const std::string&(std::size_t)>& name_at,
                      std::string_view name) {
    for (std::size_t i = 0; i < count; ++i)
        if (parsing::EqualNoCase(name_at(i), name)) return static_cast<int>(i) + 1;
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

ParseResult Parse(TextCursor& in, std::size_t size_hint, const ReaderDialogs& dialogs, Content& content) {
    ParseResult result;
    content = Content{};
    parsing::Parser parser(in, size_hint, dialogs, content);
    try {
        parser.Run();
    } catch (const parsing::Failure& failure) {
        result.code = failure.code;
        result.message = failure.message;
        result.line = in.LineNumber();
        content = Content{};
        return result;
    }
    result.line = in.LineNumber();
    result.is_dvi_file = parser.is_dvi_file();
    if (!parser.changes().Empty() && dialogs.tell) dialogs.tell(parser.changes().Message());
    if (const std::string repeated = parser.RepeatedTypingsMessage(); !repeated.empty() && dialogs.tell)
        dialogs.tell(repeated);
    if (const std::string members = parser.MemberNamesMessage(); !members.empty() && dialogs.tell)
        dialogs.tell(members);
    if (const std::string systems = parser.SystemNamesMessage(); !systems.empty() && dialogs.tell)
        dialogs.tell(systems);
    if (const std::string templates = parser.UnbuildableTemplatesMessage(); !templates.empty() && dialogs.tell)
        dialogs.tell(templates);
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
