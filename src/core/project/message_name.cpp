#include "core/project/message_name.h"

std::string MessageName(std::string_view name) {
    std::string out;
    std::size_t characters = 0;
    std::size_t i = 0;
    for (; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        const bool continues = (c & 0xC0) == 0x80;  // a UTF-8 continuation byte starts no character
        if (!continues && characters++ == kMessageNameCharacters) break;
        out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    }
    if (i < name.size()) out += "...";
    return out;
}

std::string QuotedMessageName(std::string_view name) { return "\"" + MessageName(name) + "\""; }
