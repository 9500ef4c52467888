#include "core/project/written_name.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "core/project/message_name.h"
#include "core/project/text_columns.h"
#include "core/project/utf8_sequence.h"

namespace {

// What a file shows as one character of a name: a grapheme cluster of characters shown as written
// (a letter with its marks), or one escape, or U+FFFD; `columns` is the room it takes.
struct Piece {
    std::string text;
    std::size_t columns = 1;
    bool ends_with_joiner = false;  // a joiner shown as written closes it: no cut right after it
};

using Pieces = std::vector<Piece>;

// Where two names that look alike in a column differ past its cut, each shows a quarter of the
// column from its start, then, of what is left, at most a third before the difference.
constexpr std::size_t kColumnHeadDivisor = 4;
constexpr std::size_t kMinimumColumns = 8;
constexpr std::string_view kCutMark = "...";

// The two forms a name is written in: as WrittenName writes it, and as ExactWrittenName does.
enum class Form { kReadable, kExact };

std::string WrittenText(std::string_view name, Form form) {
    return form == Form::kReadable ? WrittenName(name) : ExactWrittenName(name);
}

bool IsCapitalHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// The length of the escape at text[i] ("\t", "\\", "\x1B", "\u202E", "\U000E0001"), or 0. A name
// that holds such a text as written ("\t" typed as a backslash and a "t") is read as one here too,
// which only keeps its characters together.
std::size_t EscapeAt(std::string_view text, std::size_t i) {
    if (text[i] != '\\' || i + 1 >= text.size()) return 0;
    auto hex = [&text, i](std::size_t digits) {
        if (i + 2 + digits > text.size()) return false;
        return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i + 2),
                           text.begin() + static_cast<std::ptrdiff_t>(i + 2 + digits), IsCapitalHex);
    };
    switch (text[i + 1]) {
        case 't': case 'n': case 'r': case '\\': return 2;
        case 'x': return hex(2) ? 4 : 0;
        case 'u': return hex(4) ? 6 : 0;
        case 'U': return hex(8) ? 10 : 0;
        default: return 0;
    }
}

bool EndsWithJoiner(std::string_view text) {
    constexpr std::string_view kNonJoiner = "\xE2\x80\x8C", kJoiner = "\xE2\x80\x8D";  // U+200C, U+200D
    return text.ends_with(kNonJoiner) || text.ends_with(kJoiner);
}

// The pieces of a name's written text: each escape, and the grapheme clusters of what lies between.
Pieces PiecesOf(std::string_view name, Form form) {
    const std::string text = WrittenText(name, form);
    Pieces pieces;
    std::size_t run = 0;  // where the characters shown as written since the last escape start
    auto close_run = [&pieces, &text, &run](std::size_t end) {
        const std::string_view characters = std::string_view(text).substr(run, end - run);
        for (const TextCluster& cluster : TextClusters(characters)) {
            std::string piece(characters.substr(cluster.begin, cluster.length));
            const bool joiner = EndsWithJoiner(piece);
            pieces.push_back({std::move(piece), cluster.columns, joiner});
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t escape = EscapeAt(text, i); escape > 0) {
            close_run(i);
            pieces.push_back({text.substr(i, escape), escape, false});
            run = i += escape;
        } else {
            i += std::max<std::size_t>(Utf8SequenceAt(text, i), 1);
        }
    }
    close_run(text.size());
    return pieces;
}

std::size_t ColumnsOf(const Pieces& pieces, std::size_t begin, std::size_t end) {
    std::size_t columns = 0;
    for (std::size_t i = begin; i < end && i < pieces.size(); ++i) columns += pieces[i].columns;
    return columns;
}

std::string Joined(const Pieces& pieces, std::size_t begin, std::size_t end) {
    std::string text;
    for (std::size_t i = begin; i < end && i < pieces.size(); ++i) text += pieces[i].text;
    return text;
}

// Where the pieces from `begin` that take at most `columns` end; never right after a joiner shown
// as written while more follows, which would join nothing.
std::size_t TakeColumns(const Pieces& pieces, std::size_t begin, std::size_t columns) {
    std::size_t end = begin;
    for (std::size_t used = 0; end < pieces.size() && used + pieces[end].columns <= columns; ++end)
        used += pieces[end].columns;
    while (end > begin && end < pieces.size() && pieces[end - 1].ends_with_joiner) --end;
    return end;
}

// The whole name when it fits the column, else its start and "...", within the column.
std::string Fitted(const Pieces& pieces, std::size_t columns) {
    if (ColumnsOf(pieces, 0, pieces.size()) <= columns) return Joined(pieces, 0, pieces.size());
    return Joined(pieces, 0, TakeColumns(pieces, 0, columns - kCutMark.size())) + std::string(kCutMark);
}

// `name` in a column, told apart from `nearest`, which first differs from it at piece `differ`: the
// usual cut when that shows the difference, else the name's start, "...", and what lies around the
// difference, the same for both names up to it.
std::string FittedApart(const Pieces& name, const Pieces& nearest, std::size_t differ, std::size_t columns) {
    const std::size_t differing = std::max(differ < name.size() ? name[differ].columns : 0,
                                           differ < nearest.size() ? nearest[differ].columns : 0);
    if (ColumnsOf(name, 0, differ) + differing + kCutMark.size() <= columns) return Fitted(name, columns);
    const std::size_t head_end = TakeColumns(name, 0, columns / kColumnHeadDivisor);
    const std::size_t head_columns = ColumnsOf(name, 0, head_end);
    // The room left once the head and the two marks are written.
    const std::size_t marks = 2 * kCutMark.size();
    const std::size_t room = columns > head_columns + marks ? columns - head_columns - marks : 0;
    std::size_t before = differ;
    std::size_t used = 0;
    while (before > head_end && used + name[before - 1].columns <= room / 3) used += name[--before].columns;
    std::string text = Joined(name, 0, head_end);
    if (before > head_end) text += kCutMark;
    text += Joined(name, before, differ);
    std::size_t end = differ;
    if (differ < name.size()) {
        // At least the piece that differs, however wide its escape.
        text += name[differ].text;
        used += name[differ].columns;
        end = TakeColumns(name, differ + 1, room > used ? room - used : 0);
        text += Joined(name, differ + 1, end);
    }
    if (end < name.size()) text += kCutMark;
    return text;
}

std::size_t FirstDifferentPiece(const Pieces& a, const Pieces& b) {
    std::size_t differ = 0;
    while (differ < a.size() && differ < b.size() && a[differ].text == b[differ].text) ++differ;
    return differ;
}

// The positions among `members` whose texts look like another member's text.
std::vector<std::size_t> Alike(const std::vector<std::size_t>& members, const std::vector<std::string>& texts) {
    std::vector<std::string> looks;
    std::unordered_map<std::string_view, std::size_t> count;
    looks.reserve(members.size());  // the views into it stay valid
    for (const std::size_t i : members) ++count[looks.emplace_back(WrittenTextLook(texts[i]))];
    std::vector<std::size_t> alike;
    for (std::size_t k = 0; k < members.size(); ++k)
        if (count[looks[k]] > 1) alike.push_back(members[k]);
    return alike;
}

// The names at `group` the names at `group` get the texts that tell each apart from the name of
// the group most like it, which sorts beside it.
void TellApartInColumns(const std::vector<std::string>& names, const std::vector<std::size_t>& group, Form form,
                        std::size_t columns, std::vector<std::string>& texts) {
    std::vector<Pieces> pieces;
    for (const std::size_t i : group) pieces.push_back(PiecesOf(names[i], form));
    std::vector<std::size_t> order(group.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&pieces](std::size_t a, std::size_t b) {
        return std::lexicographical_compare(pieces[a].begin(), pieces[a].end(), pieces[b].begin(), pieces[b].end(),
                                            [](const Piece& x, const Piece& y) { return x.text < y.text; });
    });
    for (std::size_t p = 0; p < order.size(); ++p) {
        std::size_t nearest = order.size();
        std::size_t differ = 0;
        for (const std::size_t q : {p - 1, p + 1}) {
            if (q >= order.size()) continue;  // p - 1 wraps round for the first
            const std::size_t d = FirstDifferentPiece(pieces[order[p]], pieces[order[q]]);
            if (nearest == order.size() || d > differ) {
                nearest = q;
                differ = d;
            }
        }
        if (nearest == order.size()) continue;
        texts[group[order[p]]] = FittedApart(pieces[order[p]], pieces[order[nearest]], differ, columns);
    }
}

// The texts of one list's names: `shown` gives each name's text; in each group of different names
// whose texts look alike, `apart` tells them apart (readable, then in the exact form for those still
// alike); a name whose text still looks like another's is written whole in the exact form, which is
// one look per name. The same name twice gets the same text.
template <class Show, class Apart>
std::vector<std::string> ListTexts(const std::vector<std::string>& names, Show show, Apart apart) {
    std::vector<std::string> texts;
    texts.reserve(names.size());
    std::vector<std::size_t> first(names.size());
    std::vector<std::size_t> distinct;
    std::vector<std::vector<std::size_t>> groups;
    {
        std::unordered_map<std::string_view, std::size_t> seen;
        std::unordered_map<std::string, std::size_t> group_of;  // look -> its group
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto [at, fresh] = seen.emplace(names[i], i);
            first[i] = at->second;
            texts.push_back(fresh ? show(names[i]) : std::string());
            if (!fresh) continue;
            distinct.push_back(i);
            const auto [group, added] = group_of.emplace(WrittenTextLook(texts[i]), groups.size());
            if (added) groups.emplace_back();
            groups[group->second].push_back(i);
        }
    }
    for (const std::vector<std::size_t>& group : groups) {
        if (group.size() < 2) continue;
        apart(group, Form::kReadable, texts);
        if (const std::vector<std::size_t> alike = Alike(group, texts); !alike.empty())
            apart(alike, Form::kExact, texts);
    }
    std::vector<bool> whole(names.size(), false);
    for (;;) {
        std::vector<std::size_t> alike = Alike(distinct, texts);
        alike.erase(std::remove_if(alike.begin(), alike.end(), [&whole](std::size_t i) { return whole[i]; }),
                    alike.end());
        if (alike.empty()) break;
        for (const std::size_t i : alike) {
            whole[i] = true;
            texts[i] = ExactWrittenName(names[i]);
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        if (first[i] != i) texts[i] = texts[first[i]];
    return texts;
}

}  // namespace

std::vector<std::string> WrittenNameList(const std::vector<std::string>& names) {
    // Whole names differ wherever they differ: only the exact form is left to tell alike ones apart.
    return ListTexts(names, [](const std::string& name) { return WrittenName(name); },
                     [](const std::vector<std::size_t>&, Form, std::vector<std::string>&) {});
}

std::vector<std::string> ColumnNameList(const std::vector<std::string>& names, std::size_t columns) {
    columns = std::max(columns, kMinimumColumns);
    return ListTexts(
        names, [columns](const std::string& name) { return Fitted(PiecesOf(name, Form::kReadable), columns); },
        [&names, columns](const std::vector<std::size_t>& group, Form form, std::vector<std::string>& texts) {
            TellApartInColumns(names, group, form, columns, texts);
        });
}
