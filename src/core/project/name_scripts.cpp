#include "core/project/name_scripts.h"

#include <bitset>
#include <cstddef>
#include <string_view>

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include "core/project/utf8_sequence.h"

namespace {

// Enough for every script code ICU knows (about 200); codes past it are left out.
constexpr std::size_t kScriptCodes = 256;
using ScriptSet = std::bitset<kScriptCodes>;

bool IsAsciiLetter(char32_t code) { return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'); }

void Add(ScriptSet& set, int script) {
    if (script >= 0 && static_cast<std::size_t>(script) < kScriptCodes) set.set(static_cast<std::size_t>(script));
}

// The scripts of the character, Common and Inherited left out; with `widened`, the writing systems
// that mix scripts by nature added (Unicode's augmented script sets).
ScriptSet ScriptsOf(char32_t code, bool widened) {
    ScriptSet set;
    if (code > 0x10FFFF) return set;
    if (code < 0x80) {
        if (IsAsciiLetter(code)) set.set(USCRIPT_LATIN);
        return set;
    }
    UScriptCode scripts[32];
    UErrorCode status = U_ZERO_ERROR;
    int count = uscript_getScriptExtensions(static_cast<UChar32>(code), scripts, 32, &status);
    if (U_FAILURE(status)) {
        // More than 32 scripts: the character is used nearly everywhere, as Common is.
        return set;
    }
    for (int i = 0; i < count; ++i) {
        const UScriptCode script = scripts[i];
        if (script == USCRIPT_COMMON || script == USCRIPT_INHERITED) continue;
        Add(set, script);
        if (!widened) continue;
        switch (script) {
            case USCRIPT_HAN:
                Add(set, USCRIPT_HAN_WITH_BOPOMOFO);
                Add(set, USCRIPT_JAPANESE);
                Add(set, USCRIPT_KOREAN);
                break;
            case USCRIPT_HIRAGANA:
            case USCRIPT_KATAKANA: Add(set, USCRIPT_JAPANESE); break;
            case USCRIPT_HANGUL: Add(set, USCRIPT_KOREAN); break;
            case USCRIPT_BOPOMOFO: Add(set, USCRIPT_HAN_WITH_BOPOMOFO); break;
            default: break;
        }
    }
    return set;
}

bool IsJoinerCode(char32_t code) { return code == 0x200C || code == 0x200D; }

bool InWord(char32_t code) {
    if (code < 0x80) return IsAsciiLetter(code) || (code >= '0' && code <= '9');
    if (code > 0x10FFFF) return false;
    if (IsJoinerCode(code)) return true;
    const auto mask = U_GET_GC_MASK(static_cast<UChar32>(code));
    return (mask & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

// The characters of a name read one at a time, a byte that is not UTF-8 as kNoCharacter.
struct Reader {
    std::string_view text;
    std::size_t at = 0;
    bool Done() const { return at >= text.size(); }
    char32_t Next() {
        const Utf8Character character = Utf8CharacterAt(text, at);
        at += character.length;
        return character.code;
    }
};

// The word that starts at `word` (a reader at its first character, `index` its number among the
// name's characters): marks in other[] those of its characters numbered below other.size() that are
// of another script than the word. Reads the word three times at most, keeping nothing per character.
// Returns the reader past the word and its number of characters.
std::size_t MarkWord(Reader word, std::vector<bool>& other, std::size_t index, Reader& after) {
    ScriptSet common;
    common.set();
    bool any = false;
    std::size_t length = 0;
    for (Reader r = word; !r.Done();) {
        const Reader before = r;
        const char32_t code = r.Next();
        if (!InWord(code)) {
            after = before;
            break;
        }
        after = r;
        ++length;
        if (code < 0x80 && !IsAsciiLetter(code)) continue;  // digits: Common
        const ScriptSet set = ScriptsOf(code, true);
        if (set.none()) continue;
        common &= set;
        any = true;
    }
    if (!any || common.any() || index >= other.size()) return length;
    // The script of most characters; of two as many, the one met first.
    std::vector<std::size_t> count(kScriptCodes, 0);
    std::vector<std::size_t> first(kScriptCodes, 0);
    Reader r = word;
    for (std::size_t k = 0; k < length; ++k) {
        const ScriptSet set = ScriptsOf(r.Next(), true);
        if (set.none()) continue;
        for (std::size_t s = 0; s < kScriptCodes; ++s)
            if (set.test(s) && count[s]++ == 0) first[s] = k;
    }
    std::size_t best = 0;
    for (std::size_t s = 1; s < kScriptCodes; ++s)
        if (count[s] > count[best] || (count[s] == count[best] && count[s] > 0 && first[s] < first[best])) best = s;
    r = word;
    for (std::size_t k = 0; k < length && index + k < other.size(); ++k) {
        const ScriptSet set = ScriptsOf(r.Next(), true);
        if (set.any() && !set.test(best)) other[index + k] = true;
    }
    return length;
}

}  // namespace

bool ShareScript(char32_t a, char32_t b) { return (ScriptsOf(a, false) & ScriptsOf(b, false)).any(); }

std::vector<bool> OfAnotherScript(std::string_view name, std::size_t count) {
    std::vector<bool> other(count, false);
    Reader r{name};
    for (std::size_t index = 0; index < count && !r.Done();) {
        const Reader before = r;
        if (!InWord(r.Next())) {
            ++index;
            continue;
        }
        Reader after = r;
        index += MarkWord(before, other, index, after);
        r = after;
    }
    return other;
}
