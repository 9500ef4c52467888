#include "core/project/allele_name.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "core/project/decimal_text.h"
#include "core/project/message_name.h"

namespace {

// Six significant digits in the "C" notation, as printf's "%.6g" writes them.
std::string SixDigits(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (ec != std::errc()) return {};
    return std::string(buffer, end);
}

constexpr std::size_t kListedChanges = 20;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string HeldAlleleName(std::string_view name) {
    // Blanks around a name are no part of it ("OL " is OL); a name of blanks only stays as it is.
    std::size_t first = 0, last = name.size();
    while (first < last && IsBlank(name[first])) ++first;
    while (last > first && IsBlank(name[last - 1])) --last;
    std::string held(first == last ? name : name.substr(first, last - first));
    ReplaceCommas(held);
    // A leading "0" keeps its notation.
    if (held.empty() || held.front() == '0') return held;
    double value = 0.0;
    if (!ReadLeadingNumber(held, value)) return held;
    std::string formatted = SixDigits(value);
    if (formatted.empty()) return held;
    // A number that starts with "0" once rounded ("0.5", "0" from "1e-400") is held as rounded: it
    // reads back as itself. So is -1, whatever the conversion of older files made of it: "-1.0" and
    // "-1" are one allele.
    return formatted;
}

bool IsHeldAlleleName(std::string_view name) { return HeldAlleleName(name) == name; }

std::string AlleleKey(std::string_view name) {
    std::string key = HeldAlleleName(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

void AlleleNameChanges::Note(const std::string& where, const std::string& system, const std::string& read,
                             const std::string& held) {
    if (count_ < kListedChanges) {
        const auto [read_shown, held_shown] = QuotedMessageNames(read, held);
        Add(where + ": allele " + read_shown + " of " + QuotedMessageName(system) + " is held as " + held_shown);
    } else
        ++count_;
}

void AlleleNameChanges::NoteKept(const std::string& where, const std::string& system, const std::string& read,
                                 const std::string& held) {
    if (count_ < kListedChanges) {
        const auto [read_shown, held_shown] = QuotedMessageNames(read, held);
        Add(where + ": allele " + read_shown + " of " + QuotedMessageName(system) + " is kept as written: " + held_shown +
            " is another allele read with it");
    } else
        ++count_;
}

void AlleleNameChanges::Add(std::string line) {
    lines_.push_back(std::move(line));
    ++count_;
}

std::string AlleleNameChanges::Message() const {
    std::string text = "Allele names were read in another form than the project holds them in:";
    for (const std::string& line : lines_) text += "\n" + line;
    if (count_ > lines_.size()) text += "\n... and " + std::to_string(count_ - lines_.size()) + " more";
    return text;
}

std::string FileLine(const std::string& file, long long line) {
    return (file.empty() ? std::string("line ") : file + ", line ") + std::to_string(line);
}

std::string CollapsedAlleleMessage(const std::string& where, const std::string& system, const std::string& read,
                                   const std::string& held) {
    const auto [read_shown, held_shown] = QuotedMessageNames(read, held);
    std::string text = where + ": allele " + read_shown + " of " + QuotedMessageName(system);
    if (read != held) text += " is held as " + held_shown + ", which";
    return text + " is already an allele of that system; nothing was changed.";
}
