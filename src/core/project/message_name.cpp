#include "core/project/message_name.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include <unicode/uchar.h>
#include <utf8proc.h>

#include "core/project/canonical_form.h"
#include "core/project/joining_characters.h"
#include "core/project/look_alike.h"
#include "core/project/name_scripts.h"
#include "core/project/unseen_characters.h"
#include "core/project/utf8_sequence.h"

namespace {

// Where names alike up to the cut differ past it, each shows this many characters from its start, and
// this many before and from the first place where it differs from the name most like it.
constexpr std::size_t kHeadCharacters = 30;
constexpr std::size_t kAroundCharacters = 10;
// Unicode's stream-safe text holds at most 30 marks in a row; more on one character only smear it
// over its neighbours and the lines around.
constexpr std::size_t kMostMarks = 30;
// The characters of a long name taken apart for its cut: the 40 it can show, the cluster past them,
// however long (more than 40 characters part it into characters), and the tags of a flag.
constexpr std::size_t kAnalysedForTheCut = 6 * kMessageNameCharacters;

constexpr char kReplacementCharacter[] = "\xEF\xBF\xBD";  // U+FFFD
constexpr char kLeftToRightMark[] = "\xE2\x80\x8E";       // U+200E
constexpr char kFirstStrongIsolate[] = "\xE2\x81\xA8";    // U+2068
constexpr char kPopDirectionalIsolate[] = "\xE2\x81\xA9";  // U+2069

// kReadable is how a name shows. kExact shows besides each byte that is not UTF-8 by its value,
// doubles a backslash, shows each joiner, variation selector and tag shown as written by its code,
// and in a character that normalisation form C writes otherwise, the parts it could change: so that
// no two of its texts are one text, nor one text in another normal form. kDistinct shows besides
// every character outside ASCII that looks like another (a Cyrillic "а") by its code.
enum class Form { kReadable, kExact, kDistinct };

// How the readable form shows a character of the name.
enum class Way : unsigned char {
    kWritten,           // as it is
    kInvisibleWritten,  // as it is, though it shows as nothing: a joiner, a selector, a flag's tags
    kEscaped,           // as its escape
    kReplaced,          // a byte that is not UTF-8, as U+FFFD
};

struct Piece {
    std::size_t begin = 0;   // where its bytes start in the name
    char32_t code = 0;       // kNoCharacter for a byte that is not UTF-8
    unsigned char length = 0;
    Way way = Way::kWritten;
};

// A name taken apart: its characters and where the cut may fall. A unit is a grapheme cluster (a
// letter with its marks, an emoji sequence), or a character of one shown escaped (its marks can no
// longer sit on it), or, in a cluster too wide for any cut, each character.
struct Analysis {
    std::string_view name;
    std::vector<Piece> pieces;
    std::vector<std::size_t> unit_starts;  // the first piece of each unit, then pieces.size()
};

// One unit as a form shows it.
struct Shown {
    std::string text;
    std::size_t width = 0;  // the characters it shows; an escape counts as the characters it shows
    bool glued = false;     // it ends with a joiner shown as written: a cut never falls after it
};

using Units = std::vector<Shown>;

bool IsMark(char32_t code) {
    return code >= 0x80 && code <= 0x10FFFF && (U_GET_GC_MASK(static_cast<UChar32>(code)) & U_GC_M_MASK) != 0;
}

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

std::string Formatted(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Escape(char32_t code) {
    switch (code) {
        case '\t': return "\\t";
        case '\n': return "\\n";
        case '\r': return "\\r";
        default: break;
    }
    if (code < 0x20 || code == 0x7F) return Formatted("\\x%02X", static_cast<unsigned>(code));
    return Formatted(code > 0xFFFF ? "\\U%08X" : "\\u%04X", static_cast<unsigned>(code));
}

// Where the grapheme clusters of `codes` begin (true at each first character).
std::vector<bool> ClusterStarts(const std::vector<char32_t>& codes) {
    std::vector<bool> starts(codes.size(), true);
    utf8proc_int32_t state = 0;
    for (std::size_t i = 1; i < codes.size(); ++i) {
        if (codes[i - 1] == kNoCharacter || codes[i] == kNoCharacter ||
            (codes[i - 1] >= 0x20 && codes[i - 1] < 0x7F && codes[i] >= 0x20 && codes[i] < 0x7F)) {
            state = 0;  // printable ASCII parts from everything but what follows (marks, joiners)
            continue;
        }
        starts[i] = utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(codes[i - 1]),
                                                     static_cast<utf8proc_int32_t>(codes[i]), &state);
    }
    return starts;
}

// The name taken apart, or its first `most` characters: what the cut shows and the characters after
// it that decide how those show (their words are read whole all the same).
Analysis Analyse(std::string_view name, std::size_t most = std::string::npos) {
    Analysis a;
    a.name = name;
    std::vector<char32_t> codes;
    codes.reserve(std::min(name.size(), most));
    a.pieces.reserve(std::min(name.size(), most));
    for (std::size_t i = 0; i < name.size() && codes.size() < most;) {
        char32_t code = static_cast<unsigned char>(name[i]);
        std::size_t length = code < 0x80 ? 1 : Utf8SequenceAt(name, i, &code);
        if (length == 0) {
            code = kNoCharacter;
            length = 1;
        }
        codes.push_back(code);
        a.pieces.push_back({i, code, static_cast<unsigned char>(length), Way::kWritten});
        i += length;
    }
    const std::size_t n = codes.size();

    const std::vector<bool> other_script = OfAnotherScript(name, n);
    std::vector<bool> shows(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        Piece& piece = a.pieces[i];
        const char32_t code = codes[i];
        if (code == kNoCharacter) piece.way = Way::kReplaced;
        else if (code >= 0x20 && code < 0x7F) piece.way = Way::kWritten;
        else if (IsControl(code) || IsUnseenCharacter(code) || other_script[i]) piece.way = Way::kEscaped;
        shows[i] = piece.way == Way::kWritten;
    }
    const std::vector<bool> written = InvisiblesShownAsWritten(codes, shows);
    for (std::size_t i = 0; i < n; ++i)
        if (written[i]) a.pieces[i].way = Way::kInvisibleWritten;

    // A mark shows on the character before it in its cluster: with none, or with one shown escaped, it
    // would sit on nothing or on the escape's last letter; past the 30th, marks smear the line. Such
    // marks show escaped, and the cut may fall around each.
    const std::vector<bool> cluster_start = ClusterStarts(codes);
    for (std::size_t begin = 0; begin < n;) {
        std::size_t end = begin + 1;
        while (end < n && !cluster_start[end]) ++end;
        std::size_t marks = 0;
        bool on_shown = false;
        for (std::size_t i = begin; i < end; ++i) {
            Piece& piece = a.pieces[i];
            const bool mark = IsMark(codes[i]);
            marks += mark ? 1 : 0;
            if (mark && piece.way != Way::kEscaped && (marks > kMostMarks || !on_shown)) piece.way = Way::kEscaped;
            on_shown = piece.way == Way::kWritten || piece.way == Way::kInvisibleWritten;
        }
        begin = end;
    }
    // A joiner beside a mark shown escaped now joins nothing that shows.
    for (std::size_t i = 0; i < n; ++i) {
        Piece& piece = a.pieces[i];
        if (piece.way == Way::kInvisibleWritten && IsJoiner(piece.code) &&
            ((i > 0 && a.pieces[i - 1].way == Way::kEscaped) || (i + 1 < n && a.pieces[i + 1].way == Way::kEscaped)))
            piece.way = Way::kEscaped;
    }

    // The units: the clusters, each character of one shown escaped or too wide for any cut apart.
    std::vector<bool> unit_start(n, false);
    for (std::size_t begin = 0; begin < n;) {
        std::size_t end = begin + 1;
        while (end < n && !cluster_start[end]) ++end;
        std::size_t width = 0;
        for (std::size_t i = begin; i < end; ++i)
            width += a.pieces[i].way == Way::kEscaped ? Escape(codes[i]).size() : 1;
        const bool each = width > kMessageNameCharacters;
        unit_start[begin] = true;
        for (std::size_t i = begin + 1; i < end; ++i)
            unit_start[i] = each || a.pieces[i].way == Way::kEscaped || a.pieces[i - 1].way == Way::kEscaped;
        begin = end;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (unit_start[i]) a.unit_starts.push_back(i);
    a.unit_starts.push_back(n);
    return a;
}

std::string_view Bytes(const Analysis& a, std::size_t i) { return a.name.substr(a.pieces[i].begin, a.pieces[i].length); }

// Whether the characters of a unit are in normalisation form C.
bool Composed(const Analysis& a, std::size_t begin, std::size_t end) {
    bool may_change = false;
    for (std::size_t i = begin; i < end && !may_change; ++i) {
        const char32_t code = a.pieces[i].code;
        may_change = code != kNoCharacter && code >= 0x80 && ComposedFormMayChange(code);
    }
    if (!may_change) return true;
    const Piece& last = a.pieces[end - 1];
    const std::string_view unit = a.name.substr(a.pieces[begin].begin, last.begin + last.length - a.pieces[begin].begin);
    return ComposedForm(unit) == unit;
}

// The units of the name as `form` shows them; with `most`, only those a text of `most` characters
// can show, and one more where there are more.
Units UnitsOf(const Analysis& a, Form form, std::size_t most = std::string::npos) {
    Units units;
    if (most == std::string::npos) units.reserve(a.unit_starts.size());
    std::size_t width = 0;
    for (std::size_t u = 0; u + 1 < a.unit_starts.size() && width <= most; ++u) {
        const std::size_t begin = a.unit_starts[u];
        const std::size_t end = a.unit_starts[u + 1];
        const bool composed = form == Form::kReadable || Composed(a, begin, end);
        Shown shown;
        bool after_escape = false;
        for (std::size_t i = begin; i < end; ++i) {
            const Piece& piece = a.pieces[i];
            bool escaped = piece.way == Way::kEscaped;
            if (form != Form::kReadable && piece.way != Way::kReplaced && !escaped) {
                escaped = piece.way == Way::kInvisibleWritten || (after_escape && IsMark(piece.code)) ||
                          (!composed && piece.code >= 0x80 && ComposedFormMayChange(piece.code)) ||
                          (form == Form::kDistinct && LooksLikeAnother(piece.code));
            }
            // A character as written counts as one; U+FFFD for a byte, too; an escape as its length.
            std::string text;
            std::size_t width = 1;
            if (piece.way == Way::kReplaced) {
                if (form == Form::kReadable) {
                    text = kReplacementCharacter;
                } else {
                    text = Formatted("\\x%02X", static_cast<unsigned char>(a.name[piece.begin]));
                    width = text.size();
                }
            } else if (escaped) {
                text = Escape(piece.code);
                width = text.size();
            } else if (piece.code == '\\' && form != Form::kReadable) {
                text = "\\\\";
                width = text.size();
            } else {
                text = std::string(Bytes(a, i));
            }
            shown.text += text;
            shown.width += width;
            after_escape = escaped || piece.way == Way::kReplaced;
        }
        const Piece& last = a.pieces[end - 1];
        shown.glued = last.way == Way::kInvisibleWritten && IsJoiner(last.code) && form == Form::kReadable;
        width += shown.width;
        units.push_back(std::move(shown));
    }
    return units;
}

// The whole name as `form` shows it, unit by unit.
Units ShownCharacters(std::string_view name, Form form) { return UnitsOf(Analyse(name), form); }

// The units of `shown` from `begin` while their width stays within `characters`; `end` is where it
// stopped. A unit that ends with a joiner shown as written is never the last before a cut: it would
// join nothing (a conjunct of an Indic script would lose its second letter).
std::string Take(const Units& shown, std::size_t begin, std::size_t characters, std::size_t& end) {
    std::size_t width = 0;
    for (end = begin; end < shown.size() && width + shown[end].width <= characters; ++end) width += shown[end].width;
    if (end < shown.size())
        while (end > begin + 1 && shown[end - 1].glued) --end;
    std::string text;
    for (std::size_t i = begin; i < end; ++i) text += shown[i].text;
    return text;
}

std::string Whole(const Units& shown) {
    std::string text;
    for (const Shown& unit : shown) text += unit.text;
    return text;
}

std::string Cut(const Units& shown) {
    std::size_t end = 0;
    std::string text = Take(shown, 0, kMessageNameCharacters, end);
    if (end < shown.size()) text += "...";
    return text;
}

// The name's start, then what lies around `differ`, the first unit in which it differs from the name
// most like it; `before` is where that stretch starts, the same for both names, as the units before
// `differ` are the same in both.
std::string AroundDifference(const Units& shown, std::size_t head_end, std::size_t before, std::size_t differ) {
    std::string text;
    for (std::size_t i = 0; i < head_end; ++i) text += shown[i].text;
    if (before > head_end) text += "...";
    for (std::size_t i = before; i < differ && i < shown.size(); ++i) text += shown[i].text;
    std::size_t end = differ;
    if (differ < shown.size()) {
        // At least the unit that differs, however wide; then what fits of the stretch after it.
        text += shown[differ].text;
        const std::size_t rest = kAroundCharacters > shown[differ].width ? kAroundCharacters - shown[differ].width : 0;
        text += Take(shown, differ + 1, rest, end);
    }
    if (end < shown.size()) text += "...";
    return text;
}

std::size_t FirstDifference(const Units& a, const Units& b) {
    std::size_t differ = 0;
    while (differ < a.size() && differ < b.size() && a[differ].text == b[differ].text) ++differ;
    return differ;
}

// `name` shown so that it differs from `nearest`, the name most like it, which first differs from it
// at unit `differ`: cut as usual when the cut shows the difference, else around it.
std::string ToldApart(const Units& name, const Units& nearest, std::size_t differ) {
    std::size_t width = std::max(differ < name.size() ? name[differ].width : 0,
                                 differ < nearest.size() ? nearest[differ].width : 0);
    for (std::size_t i = 0; i < differ; ++i) width += name[i].width;
    if (width <= kMessageNameCharacters) {
        std::size_t end = 0;
        std::string text = Take(name, 0, kMessageNameCharacters, end);
        if (end > differ || end == name.size()) return end < name.size() ? text + "..." : text;
    }
    std::size_t head_end = 0;
    (void)Take(name, 0, kHeadCharacters, head_end);
    head_end = std::min(head_end, differ);
    std::size_t before = differ;
    for (std::size_t around = 0; before > head_end && around + name[before - 1].width <= kAroundCharacters; --before)
        around += name[before - 1].width;
    // The stretch after "..." never opens inside a conjunct joined by a joiner shown as written.
    while (before > head_end && before < differ && name[before - 1].glued) ++before;
    return AroundDifference(name, head_end, before, differ);
}

bool UnitsLess(const Units& a, const Units& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](const Shown& x, const Shown& y) { return x.text < y.text; });
}

// The position in `order` of the neighbour of position p whose units agree with p's longest, and
// the first unit where they differ; order.size() when p has no neighbour.
std::pair<std::size_t, std::size_t> Nearest(const std::vector<Units>& shown, const std::vector<std::size_t>& order,
                                            std::size_t p) {
    std::size_t nearest = order.size();
    std::size_t differ = 0;
    for (const std::size_t q : {p - 1, p + 1}) {
        if (q >= order.size()) continue;  // p - 1 wraps round for the first
        const std::size_t d = FirstDifference(shown[order[p]], shown[order[q]]);
        if (nearest == order.size() || d > differ) {
            nearest = q;
            differ = d;
        }
    }
    return {nearest, differ};
}

// Gives the names at `group` (positions in `names`, each a different name) texts that tell each apart
// from the name of the group most like it, which sorts beside it: readable, or, with `exact`, the
// units between the start and the end the two share in the exact form, the rest readable (so that
// names alike but for a joiner show that joiner's code, not every mark of both names).
void TellApart(const std::vector<Analysis>& analyses, const std::vector<std::size_t>& group, bool exact,
               std::vector<std::string>& texts) {
    std::vector<Units> shown;
    std::vector<Units> readable;
    for (std::size_t k = 0; k < group.size(); ++k) {
        shown.push_back(UnitsOf(analyses[k], exact ? Form::kExact : Form::kReadable));
        if (exact) readable.push_back(UnitsOf(analyses[k], Form::kReadable));
    }
    std::vector<std::size_t> order(group.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&shown](std::size_t a, std::size_t b) { return UnitsLess(shown[a], shown[b]); });
    for (std::size_t p = 0; p < order.size(); ++p) {
        // Named apart, not bound: a lambda below uses `differ` (clang 14 captures no binding).
        const std::pair<std::size_t, std::size_t> nearest = Nearest(shown, order, p);
        const std::size_t q = nearest.first;
        const std::size_t differ = nearest.second;
        if (q == order.size()) continue;
        const std::size_t self = order[p];
        const std::size_t other = order[q];
        if (!exact) {
            texts[group[self]] = ToldApart(shown[self], shown[other], differ);
            continue;
        }
        // The units after the difference that both names end with show readable.
        const Units& a = shown[self];
        const Units& b = shown[other];
        std::size_t same_end = 0;
        while (same_end < a.size() - differ && same_end < b.size() - differ &&
               a[a.size() - 1 - same_end].text == b[b.size() - 1 - same_end].text)
            ++same_end;
        auto mixed = [&](std::size_t k) {
            const Units& exact_units = shown[k];
            Units units = readable[k];
            for (std::size_t u = differ; u + same_end < units.size(); ++u) units[u] = exact_units[u];
            return units;
        };
        texts[group[self]] = ToldApart(mixed(self), mixed(other), differ);
    }
}

// How a shown text looks: its look (look_alike.h) without the characters that show as nothing, which
// in a shown text are the joiners, selectors and tags shown as written and the isolate marks ("An",
// U+200D, "na" looks like "Anna"; "Rene", U+0301, "e" like "Renée"; a Cyrillic "Рара" like "Papa").
std::string Look(std::string_view text) {
    bool ascii = true;
    for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return LookOf(text);
    std::string seen;
    seen.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = std::max<std::size_t>(Utf8SequenceAt(text, i, &code), 1);
        if (!u_hasBinaryProperty(static_cast<UChar32>(code), UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
            seen.append(text.substr(i, length));
        i += length;
    }
    return LookOf(seen);
}

// A shown text that holds a character written from right to left (a Hebrew or Arabic letter, an
// Arabic digit) is set apart from the message around it by Unicode's isolate marks, so that the
// message does not turn round it ("The sample "..." is" keeps its order around an Arabic name). A
// left-to-right mark goes before them: screens that take a line's direction from its first letter
// (GTK's) see through no isolate, and a line of a message that starts with such a name would turn
// right to left as a whole.
std::string Isolated(std::string text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = std::max<std::size_t>(Utf8SequenceAt(text, i, &code), 1);
        if (code >= 0x0590 && code <= 0x10FFFF) {
            const UCharDirection direction = u_charDirection(static_cast<UChar32>(code));
            if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC || direction == U_ARABIC_NUMBER)
                return kLeftToRightMark + (kFirstStrongIsolate + text) + kPopDirectionalIsolate;
        }
        i += length;
    }
    return text;
}

bool IsPrintableAscii(std::string_view name) {
    for (const char c : name)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// MessageName without the isolate marks.
std::string ReadableName(std::string_view name) {
    if (IsPrintableAscii(name))
        return name.size() <= kMessageNameCharacters ? std::string(name)
                                                     : std::string(name.substr(0, kMessageNameCharacters)) + "...";
    // The cut shows 40 characters at most; the clusters around them are known from a few more.
    return Cut(UnitsOf(Analyse(name, kAnalysedForTheCut), Form::kReadable, kMessageNameCharacters));
}

// The texts of MessageNameList without the isolate marks, and whether each differs from ReadableName.
void ListTexts(const std::vector<std::string>& names, std::vector<std::string>& texts, std::vector<bool>& changed) {
    texts.clear();
    texts.reserve(names.size());
    for (const std::string& name : names) texts.push_back(ReadableName(name));
    changed.assign(names.size(), false);

    // Each different name once (`first` its first position), grouped by how the text it shows looks.
    std::vector<std::size_t> first(names.size());
    std::vector<std::size_t> distinct;
    std::vector<std::string> looks(names.size());
    std::vector<std::vector<std::size_t>> groups;  // those of two names or more
    {
        std::unordered_map<std::string_view, std::size_t> seen;
        std::unordered_map<std::string_view, std::size_t> first_of_look;
        std::vector<std::size_t> group_of(names.size(), std::string::npos);  // by first of a look
        seen.reserve(names.size());
        first_of_look.reserve(names.size());
        distinct.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto [at, fresh] = seen.emplace(names[i], i);
            first[i] = at->second;
            if (!fresh) continue;
            distinct.push_back(i);
            looks[i] = Look(texts[i]);
            const auto [look, added] = first_of_look.emplace(looks[i], i);
            if (added) continue;
            std::size_t& group = group_of[look->second];
            if (group == std::string::npos) {
                group = groups.size();
                groups.push_back({look->second});
            }
            groups[group].push_back(i);
        }
    }
    for (const std::vector<std::size_t>& group : groups) {
        std::vector<Analysis> analyses;
        for (const std::size_t i : group) analyses.push_back(Analyse(names[i]));
        TellApart(analyses, group, false, texts);
        // Readable, names can still look alike (a backslash written before "x1B" beside an escape, a
        // joiner shown as written, an accent written apart from its letter, a letter of one script
        // beside its look-alike of another).
        std::unordered_map<std::string, std::size_t> count;
        for (const std::size_t i : group) ++count[looks[i] = Look(texts[i])];
        std::vector<std::size_t> alike;
        std::vector<Analysis> alike_analyses;
        for (std::size_t k = 0; k < group.size(); ++k)
            if (count[looks[group[k]]] > 1) {
                alike.push_back(group[k]);
                alike_analyses.push_back(std::move(analyses[k]));
            }
        if (alike.empty()) continue;
        TellApart(alike_analyses, alike, true, texts);
        for (const std::size_t i : alike) looks[i] = Look(texts[i]);
    }
    // A text told apart may still look like another name's text; such names show whole in the
    // distinct form, which gives different names different looks but where ASCII letters look alike.
    std::vector<bool> whole(names.size(), false);
    // Without names of one look, every text is as MessageName gives it and every look its own.
    for (bool again = !groups.empty(); again;) {
        std::unordered_map<std::string_view, std::size_t> count;
        for (const std::size_t i : distinct) ++count[looks[i]];
        std::vector<std::size_t> alike;
        for (const std::size_t i : distinct)
            if (count[looks[i]] > 1 && !whole[i]) alike.push_back(i);
        again = !alike.empty();
        for (const std::size_t i : alike) {
            whole[i] = true;
            texts[i] = Whole(ShownCharacters(names[i], Form::kDistinct));
        }
        for (const std::size_t i : alike) looks[i] = Look(texts[i]);
    }
    for (const std::vector<std::size_t>& group : groups)
        for (const std::size_t i : group) changed[i] = texts[i] != ReadableName(names[i]);
    for (const std::size_t i : distinct)
        if (whole[i]) changed[i] = texts[i] != ReadableName(names[i]);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (first[i] != i) {
            texts[i] = texts[first[i]];
            changed[i] = changed[first[i]];
        }
}

}  // namespace

std::string MessageName(std::string_view name) { return Isolated(ReadableName(name)); }

std::string QuotedMessageName(std::string_view name) { return "\"" + MessageName(name) + "\""; }

std::string MessageNameLook(std::string_view name) { return Look(ReadableName(name)); }

std::vector<std::string> MessageNameList(const std::vector<std::string>& names) {
    std::vector<std::string> texts;
    std::vector<bool> changed;
    ListTexts(names, texts, changed);
    for (std::string& text : texts) text = Isolated(std::move(text));
    return texts;
}

ListedMessageNames::ListedMessageNames(const std::vector<std::string>& names) {
    std::vector<std::string> texts;
    std::vector<bool> changed;
    ListTexts(names, texts, changed);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (changed[i]) told_apart_.emplace(names[i], Isolated(std::move(texts[i])));
}

std::string ListedMessageNames::Shown(std::string_view name) const {
    const auto found = told_apart_.find(std::string(name));
    return found != told_apart_.end() ? found->second : MessageName(name);
}

std::pair<std::string, std::string> MessageNames(std::string_view first, std::string_view second) {
    const std::vector<std::string> shown = MessageNameList({std::string(first), std::string(second)});
    return {shown[0], shown[1]};
}

std::pair<std::string, std::string> QuotedMessageNames(std::string_view first, std::string_view second) {
    const auto [a, b] = MessageNames(first, second);
    return {"\"" + a + "\"", "\"" + b + "\""};
}

bool ShowsAsWrittenButForControls(std::string_view name) {
    const Analysis a = Analyse(name);
    return std::all_of(a.pieces.begin(), a.pieces.end(), [](const Piece& piece) {
        return piece.code < 0x80 || piece.way == Way::kWritten || piece.way == Way::kInvisibleWritten;
    });
}

// ---- Names in written files ----

std::string WrittenName(std::string_view name) { return Whole(ShownCharacters(name, Form::kReadable)); }

std::string ExactWrittenName(std::string_view name) { return Whole(ShownCharacters(name, Form::kDistinct)); }

std::string WrittenTextLook(std::string_view text) { return Look(text); }
