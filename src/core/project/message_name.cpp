#include "core/project/message_name.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "core/project/canonical_form.h"
#include "core/project/joining_characters.h"
#include "core/project/unseen_characters.h"
#include "core/project/utf8_sequence.h"

namespace {

// Where names alike up to the cut differ past it, each shows this many characters from its start, and
// this many before and from the first place where it differs from the name most like it.
constexpr std::size_t kHeadCharacters = 30;
constexpr std::size_t kAroundCharacters = 10;

// One character of the name (or one byte that is none) as a message shows it.
struct Shown {
    std::string text;
    std::size_t width = 1;  // the characters it shows
    bool joiner = false;    // a joiner shown as written
};

using Characters = std::vector<Shown>;

// kExact shows every byte that is not UTF-8 by its value and doubles a backslash, so that two
// different names never show alike; it shows each joiner and tag by its code, and each character
// that normalisation could change or join with the one before it, so that no two of its texts are
// one text in another normal form.
enum class Form { kReadable, kExact };

Shown Escape(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    const std::string shown(text);
    return {shown, shown.size()};
}

Shown CodeEscape(char32_t code) {
    return Escape(code > 0xFFFF ? "\\U%08X" : "\\u%04X", static_cast<unsigned>(code));
}

Characters ShownCharacters(std::string_view name, Form form) {
    // The name's characters, each byte that is not UTF-8 as kNoCharacter, and where each starts.
    std::vector<char32_t> codes;
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < name.size();) {
        char32_t code = 0;
        std::size_t length = Utf8SequenceAt(name, i, &code);
        if (length == 0) {
            code = kNoCharacter;
            length = 1;
        }
        codes.push_back(code);
        starts.push_back(i);
        i += length;
    }
    starts.push_back(name.size());
    const std::vector<bool> written =
        form == Form::kReadable ? JoinersShownAsWritten(codes) : std::vector<bool>(codes.size(), false);

    Characters shown;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const char32_t code = codes[k];
        const std::string_view bytes = name.substr(starts[k], starts[k + 1] - starts[k]);
        if (code == kNoCharacter) {
            const auto byte = static_cast<unsigned char>(bytes.front());
            shown.push_back(form == Form::kExact ? Escape("\\x%02X", byte) : Shown{"\xEF\xBF\xBD", 1});
        } else if (written[k]) {
            // A flag's region tags are one piece, so that a cut never leaves them unclosed.
            if (IsTagCharacter(code) && k > 0 && written[k - 1] && IsTagCharacter(codes[k - 1])) {
                shown.back().text += bytes;
                ++shown.back().width;
            } else {
                shown.push_back({std::string(bytes), 1, IsJoiner(code)});
            }
        } else if (code == '\t') {
            shown.push_back({"\\t", 2});
        } else if (code == '\n') {
            shown.push_back({"\\n", 2});
        } else if (code == '\r') {
            shown.push_back({"\\r", 2});
        } else if (code < 0x20 || code == 0x7F) {
            shown.push_back(Escape("\\x%02X", static_cast<unsigned>(code)));
        } else if ((code >= 0x80 && code <= 0x9F) || IsUnseenCharacter(code) ||
                   (form == Form::kExact && code >= 0x80 && ComposedFormMayChange(code))) {
            shown.push_back(CodeEscape(code));
        } else if (code == '\\' && form == Form::kExact) {
            shown.push_back({"\\\\", 2});
        } else {
            shown.push_back({std::string(bytes), 1});
        }
    }
    return shown;
}

// How a shown text looks: its form C without the joiners and tags it shows as written, which show
// as nothing themselves ("An", U+200D, "na" looks like "Anna"; "Rene", U+0301, "e" like "Renée").
std::string Look(std::string_view text) {
    std::string seen;
    seen.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = std::max<std::size_t>(Utf8SequenceAt(text, i, &code), 1);
        if (!IsJoiner(code) && !IsTagCharacter(code)) seen.append(text.substr(i, length));
        i += length;
    }
    return ComposedForm(seen);
}

// The characters of `shown` from `begin` while their width stays within `characters`; `end` is
// where it stopped. A joiner shown as written is never the last before a cut: it would join
// nothing.
std::string Take(const Characters& shown, std::size_t begin, std::size_t characters, std::size_t& end) {
    std::size_t width = 0;
    for (end = begin; end < shown.size() && width + shown[end].width <= characters; ++end) width += shown[end].width;
    if (end < shown.size() && end > begin && shown[end - 1].joiner) --end;
    std::string text;
    for (std::size_t i = begin; i < end; ++i) text += shown[i].text;
    return text;
}

std::string Whole(const Characters& shown) {
    std::size_t end = 0;
    return Take(shown, 0, std::string::npos, end);
}

std::string Cut(const Characters& shown) {
    std::size_t end = 0;
    std::string text = Take(shown, 0, kMessageNameCharacters, end);
    if (end < shown.size()) text += "...";
    return text;
}

// The name's start, then what lies around `differ`, the first character in which it differs from
// the name most like it; `before` is where that stretch starts, the same for both names, as the
// characters before `differ` are the same in both.
std::string AroundDifference(const Characters& shown, std::size_t head_end, std::size_t before, std::size_t differ) {
    std::string text;
    for (std::size_t i = 0; i < head_end; ++i) text += shown[i].text;
    if (before > head_end) text += "...";
    for (std::size_t i = before; i < differ && i < shown.size(); ++i) text += shown[i].text;
    std::size_t end = differ;
    if (differ < shown.size()) {
        // At least the character that differs, however wide its escape.
        text += shown[differ].text;
        text += Take(shown, differ + 1, kAroundCharacters > shown[differ].width ? kAroundCharacters - shown[differ].width : 0, end);
    }
    if (end < shown.size()) text += "...";
    return text;
}

std::size_t FirstDifference(const Characters& a, const Characters& b) {
    std::size_t differ = 0;
    while (differ < a.size() && differ < b.size() && a[differ].text == b[differ].text) ++differ;
    return differ;
}

// `name` shown so that it differs from `nearest`, the name most like it, which first differs from it
// at character `differ`: cut as usual when the cut shows the difference, else around it.
std::string ToldApart(const Characters& name, const Characters& nearest, std::size_t differ) {
    std::size_t width = std::max(differ < name.size() ? name[differ].width : 0,
                                 differ < nearest.size() ? nearest[differ].width : 0);
    for (std::size_t i = 0; i < differ; ++i) width += name[i].width;
    if (width <= kMessageNameCharacters) return Cut(name);
    std::size_t head_end = 0;
    (void)Take(name, 0, kHeadCharacters, head_end);
    std::size_t before = differ;
    for (std::size_t around = 0; before > head_end && around + name[before - 1].width <= kAroundCharacters; --before)
        around += name[before - 1].width;
    // The stretch after "..." never opens with a joiner shown as written: it would join nothing.
    if (before > head_end && before < differ && name[before].joiner) ++before;
    return AroundDifference(name, head_end, before, differ);
}

// Gives the names at `group` (positions in `names`, each a different name) the texts in `form` that
// tell each apart from the name of the group most like it, which sorts beside it.
void TellApart(const std::vector<std::string>& names, const std::vector<std::size_t>& group, Form form,
               std::vector<std::string>& texts) {
    std::vector<Characters> shown;
    for (const std::size_t i : group) shown.push_back(ShownCharacters(names[i], form));
    std::vector<std::size_t> order(group.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&shown](std::size_t a, std::size_t b) {
        return std::lexicographical_compare(shown[a].begin(), shown[a].end(), shown[b].begin(), shown[b].end(),
                                            [](const Shown& x, const Shown& y) { return x.text < y.text; });
    });
    for (std::size_t p = 0; p < order.size(); ++p) {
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
        if (nearest == order.size()) continue;
        texts[group[order[p]]] = ToldApart(shown[order[p]], shown[order[nearest]], differ);
    }
}

// The positions among `members` whose texts look like another member's text.
std::vector<std::size_t> Alike(const std::vector<std::size_t>& members, const std::vector<std::string>& texts) {
    std::vector<std::string> looks;
    std::unordered_map<std::string_view, std::size_t> count;
    looks.reserve(members.size());  // the views into it stay valid
    for (const std::size_t i : members) ++count[looks.emplace_back(Look(texts[i]))];
    std::vector<std::size_t> alike;
    for (std::size_t k = 0; k < members.size(); ++k)
        if (count[looks[k]] > 1) alike.push_back(members[k]);
    return alike;
}

}  // namespace

std::string MessageName(std::string_view name) { return Cut(ShownCharacters(name, Form::kReadable)); }

std::string QuotedMessageName(std::string_view name) { return "\"" + MessageName(name) + "\""; }

std::string MessageNameLook(std::string_view name) { return Look(MessageName(name)); }

std::vector<std::string> MessageNameList(const std::vector<std::string>& names) {
    std::vector<std::string> texts;
    texts.reserve(names.size());
    for (const std::string& name : names) texts.push_back(MessageName(name));

    // Each different name once (`first` its first position), grouped by how the text it shows looks.
    std::vector<std::size_t> first(names.size());
    std::vector<std::size_t> distinct;
    std::vector<std::vector<std::size_t>> groups;
    {
        std::unordered_map<std::string_view, std::size_t> seen;
        std::unordered_map<std::string, std::size_t> group_of;  // look -> its group
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto [at, fresh] = seen.emplace(names[i], i);
            first[i] = at->second;
            if (!fresh) continue;
            distinct.push_back(i);
            const auto [group, added] = group_of.emplace(Look(texts[i]), groups.size());
            if (added) groups.emplace_back();
            groups[group->second].push_back(i);
        }
    }
    for (const std::vector<std::size_t>& group : groups) {
        if (group.size() < 2) continue;
        TellApart(names, group, Form::kReadable, texts);
        // Readable, names can still look alike (a backslash written before "x1B" beside an escape, a
        // joiner shown as written, an accent written apart from its letter).
        if (const std::vector<std::size_t> alike = Alike(group, texts); !alike.empty())
            TellApart(names, alike, Form::kExact, texts);
    }
    // A text told apart may still look like another name's text; such names show whole in the exact
    // form, which is one look per name.
    std::vector<bool> whole(names.size(), false);
    for (;;) {
        std::vector<std::size_t> alike = Alike(distinct, texts);
        alike.erase(std::remove_if(alike.begin(), alike.end(), [&whole](std::size_t i) { return whole[i]; }),
                    alike.end());
        if (alike.empty()) break;
        for (const std::size_t i : alike) {
            whole[i] = true;
            texts[i] = Whole(ShownCharacters(names[i], Form::kExact));
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        if (first[i] != i) texts[i] = texts[first[i]];
    return texts;
}

ListedMessageNames::ListedMessageNames(const std::vector<std::string>& names) {
    const std::vector<std::string> shown = MessageNameList(names);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (shown[i] != MessageName(names[i])) told_apart_.emplace(names[i], shown[i]);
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

// ---- Names in written files ----

std::string WrittenName(std::string_view name) { return Whole(ShownCharacters(name, Form::kReadable)); }

std::string ExactWrittenName(std::string_view name) { return Whole(ShownCharacters(name, Form::kExact)); }

std::string WrittenTextLook(std::string_view text) { return Look(text); }
