#include "core/project/shown_name.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <unordered_map>
#include <utility>

#include <unicode/uchar.h>
#include <utf8proc.h>

#include "core/project/canonical_form.h"
#include "core/project/joining_characters.h"
#include "core/project/look_alike.h"
#include "core/project/name_scripts.h"
#include "core/project/text_columns.h"
#include "core/project/unseen_characters.h"
#include "core/project/utf8_sequence.h"

namespace {

// Unicode's stream-safe text holds at most 30 marks in a row; more on one character only smear it
// over its neighbours and the lines around.
constexpr std::size_t kMostMarks = 30;
// A cluster of more characters than this (an escape counting as the characters it shows) is too wide
// for a message's cut: it is taken apart into its characters, wherever the name shows.
constexpr std::size_t kWidestCluster = 40;

constexpr char kReplacementCharacter[] = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kCutMark = "...";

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
    std::size_t width = 0;  // the room it takes (NameWidthUnit)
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
        const Utf8Character character = Utf8CharacterAt(name, i);
        codes.push_back(character.code);
        a.pieces.push_back({i, character.code, static_cast<unsigned char>(character.length), Way::kWritten});
        i += character.length;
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
        const bool each = width > kWidestCluster;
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

// The units of the name as `form` shows them, each as wide as `unit` counts it; with `most`, only those
// a text `most` wide can show, and one more where there are more.
Units UnitsOf(const Analysis& a, Form form, NameWidthUnit unit, std::size_t most = std::string::npos) {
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
        if (unit == NameWidthUnit::kColumns) shown.width = TextColumns(shown.text);
        width += shown.width;
        units.push_back(std::move(shown));
    }
    return units;
}

// The whole name as `form` shows it, unit by unit.
Units ShownCharacters(std::string_view name, Form form) {
    return UnitsOf(Analyse(name), form, NameWidthUnit::kCharacters);
}

// How many characters of a name are taken apart for its cut in the room: those of the units the room
// can show, those of the unit past them, however long (a cluster of more than kWidestCluster
// characters is parted into characters), and the tags of a flag. A unit takes at least as many
// characters of room as it holds, and at least one column.
std::size_t AnalysedForTheCut(const NameRoom& room) {
    if (room.width == std::string::npos) return std::string::npos;
    const std::size_t most_in_a_unit = room.unit == NameWidthUnit::kColumns ? kWidestCluster : 1;
    return room.width * most_in_a_unit + 5 * kWidestCluster;
}

// The units of `shown` from `begin` while their width stays within `room`; `end` is where it stopped.
// A unit that ends with a joiner shown as written is never the last before a cut: it would join
// nothing (a conjunct of an Indic script would lose its second letter).
std::string Take(const Units& shown, std::size_t begin, std::size_t room, std::size_t& end) {
    std::size_t width = 0;
    for (end = begin; end < shown.size() && width + shown[end].width <= room; ++end) width += shown[end].width;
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

std::size_t WidthOf(const Units& shown) {
    std::size_t width = 0;
    for (const Shown& unit : shown) width += unit.width;
    return width;
}

bool Fits(const Units& shown, const NameRoom& room) {
    return room.width == std::string::npos || WidthOf(shown) <= room.width;
}

// The room a cut leaves for the name's units.
std::size_t CutWidth(const NameRoom& room) {
    if (!room.cut_mark_inside || room.width == std::string::npos) return room.width;
    return room.width > kCutMark.size() ? room.width - kCutMark.size() : 0;
}

// The name whole where it fits the room, else cut, "..." saying so; `end` is where its units stop.
std::string Cut(const Units& shown, const NameRoom& room, std::size_t& end) {
    if (Fits(shown, room)) {
        end = shown.size();
        return Whole(shown);
    }
    return Take(shown, 0, CutWidth(room), end) + std::string(kCutMark);
}

// The name's start, then what lies around `differ`, the first unit in which it differs from the name
// most like it; `before` is where that stretch starts, the same for both names, as the units before
// `differ` are the same in both.
std::string AroundDifference(const Units& shown, std::size_t head_end, std::size_t before, std::size_t differ,
                             const NameRoom& room) {
    std::string text;
    for (std::size_t i = 0; i < head_end; ++i) text += shown[i].text;
    if (before > head_end) text += kCutMark;
    for (std::size_t i = before; i < differ && i < shown.size(); ++i) text += shown[i].text;
    std::size_t end = differ;
    if (differ < shown.size()) {
        // At least the unit that differs, however wide; then what fits of the stretch after it.
        text += shown[differ].text;
        const std::size_t rest = room.from > shown[differ].width ? room.from - shown[differ].width : 0;
        text += Take(shown, differ + 1, rest, end);
    }
    if (end < shown.size()) text += kCutMark;
    return text;
}

std::size_t FirstDifference(const Units& a, const Units& b) {
    std::size_t differ = 0;
    while (differ < a.size() && differ < b.size() && a[differ].text == b[differ].text) ++differ;
    return differ;
}

// `name` shown so that it differs from `nearest`, the name most like it, which first differs from it
// at unit `differ`: whole where it fits, cut as usual where the cut shows the difference in both
// names, else around the difference.
std::string ToldApart(const Units& name, const Units& nearest, std::size_t differ, const NameRoom& room) {
    std::size_t width = std::max(differ < name.size() ? name[differ].width : 0,
                                 differ < nearest.size() ? nearest[differ].width : 0);
    for (std::size_t i = 0; i < differ; ++i) width += name[i].width;
    if (width <= CutWidth(room) || Fits(name, room)) {
        std::size_t end = 0;
        std::string text = Cut(name, room, end);
        if (end > differ || end == name.size()) return text;
    }
    std::size_t head_end = 0;
    (void)Take(name, 0, room.head, head_end);
    head_end = std::min(head_end, differ);
    std::size_t before = differ;
    for (std::size_t around = 0; before > head_end && around + name[before - 1].width <= room.before; --before)
        around += name[before - 1].width;
    // The stretch after "..." never opens inside a conjunct joined by a joiner shown as written.
    while (before > head_end && before < differ && name[before - 1].glued) ++before;
    return AroundDifference(name, head_end, before, differ, room);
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
               const NameRoom& room, std::vector<std::string>& texts) {
    std::vector<Units> shown;
    std::vector<Units> readable;
    for (std::size_t k = 0; k < group.size(); ++k) {
        shown.push_back(UnitsOf(analyses[k], exact ? Form::kExact : Form::kReadable, room.unit));
        if (exact) readable.push_back(UnitsOf(analyses[k], Form::kReadable, room.unit));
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
            texts[group[self]] = ToldApart(shown[self], shown[other], differ, room);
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
        texts[group[self]] = ToldApart(mixed(self), mixed(other), differ, room);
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
        const Utf8Character character = Utf8CharacterAt(text, i);
        if (character.code == kNoCharacter ||
            !u_hasBinaryProperty(static_cast<UChar32>(character.code), UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
            seen.append(text.substr(i, character.length));
        i += character.length;
    }
    return LookOf(seen);
}

bool IsPrintableAscii(std::string_view name) {
    for (const char c : name)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

}  // namespace

std::string ShownName(std::string_view name, const NameRoom& room) {
    if (IsPrintableAscii(name))
        return name.size() <= room.width ? std::string(name)
                                         : std::string(name.substr(0, CutWidth(room))) + std::string(kCutMark);
    // The cut shows what fits the room; the clusters around it are known from a few more characters.
    std::size_t end = 0;
    return Cut(UnitsOf(Analyse(name, AnalysedForTheCut(room)), Form::kReadable, room.unit, room.width), room, end);
}

ShownNameTexts ShownNameList(const std::vector<std::string>& names, const NameRoom& room) {
    ShownNameTexts shown;
    std::vector<std::string>& texts = shown.texts;
    texts.reserve(names.size());
    for (const std::string& name : names) texts.push_back(ShownName(name, room));
    std::vector<bool>& changed = shown.told_apart;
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
        TellApart(analyses, group, false, room, texts);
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
        TellApart(alike_analyses, alike, true, room, texts);
        for (const std::size_t i : alike) looks[i] = Look(texts[i]);
    }
    // A text told apart may still look like another name's text; such names show whole in the
    // distinct form, which gives different names different looks but where ASCII letters look alike.
    std::vector<bool> whole(names.size(), false);
    // Without names of one look, every text is as ShownName gives it and every look its own.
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
        for (const std::size_t i : group) changed[i] = texts[i] != ShownName(names[i], room);
    for (const std::size_t i : distinct)
        if (whole[i]) changed[i] = texts[i] != ShownName(names[i], room);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (first[i] != i) {
            texts[i] = texts[first[i]];
            changed[i] = changed[first[i]];
        }
    return shown;
}

std::string ShownTextLook(std::string_view text) { return Look(text); }

bool ShowsAsWrittenButForControls(std::string_view name) {
    const Analysis a = Analyse(name);
    return std::all_of(a.pieces.begin(), a.pieces.end(), [](const Piece& piece) {
        return piece.code < 0x80 || piece.way == Way::kWritten || piece.way == Way::kInvisibleWritten;
    });
}
