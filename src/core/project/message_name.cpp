#include "core/project/message_name.h"

#include <unicode/uchar.h>

#include "core/project/shown_name.h"
#include "core/project/utf8_sequence.h"

namespace {

// A message shows kMessageNameCharacters of a name, "..." after them; names alike up to the cut show
// 30 characters from their start, and 10 before and 10 from the first place where each differs.
constexpr NameRoom kMessageRoom{kMessageNameCharacters, NameWidthUnit::kCharacters, false, 30, 10, 10};

constexpr char kLeftToRightMark[] = "\xE2\x80\x8E";       // U+200E
constexpr char kFirstStrongIsolate[] = "\xE2\x81\xA8";    // U+2068
constexpr char kPopDirectionalIsolate[] = "\xE2\x81\xA9";  // U+2069

// A shown text that holds a character written from right to left (a Hebrew or Arabic letter, an
// Arabic digit) is set apart from the message around it by Unicode's isolate marks, so that the
// message does not turn round it ("The sample "..." is" keeps its order around an Arabic name). A
// left-to-right mark goes before them: screens that take a line's direction from its first letter
// (GTK's) see through no isolate, and a line of a message that starts with such a name would turn
// right to left as a whole.
std::string Isolated(std::string text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Character character = Utf8CharacterAt(text, i);
        const char32_t code = character.code;
        if (code >= 0x0590 && code <= 0x10FFFF) {
            const UCharDirection direction = u_charDirection(static_cast<UChar32>(code));
            if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC || direction == U_ARABIC_NUMBER)
                return kLeftToRightMark + (kFirstStrongIsolate + text) + kPopDirectionalIsolate;
        }
        i += character.length;
    }
    return text;
}

}  // namespace

std::string MessageName(std::string_view name) { return Isolated(ShownName(name, kMessageRoom)); }

std::string QuotedMessageName(std::string_view name) { return "\"" + MessageName(name) + "\""; }

std::string MessageNameLook(std::string_view name) { return ShownTextLook(ShownName(name, kMessageRoom)); }

std::vector<std::string> MessageNameList(const std::vector<std::string>& names) {
    std::vector<std::string> texts = ShownNameList(names, kMessageRoom).texts;
    for (std::string& text : texts) text = Isolated(std::move(text));
    return texts;
}

ListedMessageNames::ListedMessageNames(const std::vector<std::string>& names) {
    ShownNameTexts shown = ShownNameList(names, kMessageRoom);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (shown.told_apart[i]) told_apart_.emplace(names[i], Isolated(std::move(shown.texts[i])));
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
