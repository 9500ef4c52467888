#include "core/project/allele_name.h"

#include <charconv>
#include <cmath>

#include "core/project/decimal_text.h"

namespace {

// Six significant digits in the "C" notation, as printf's "%.6g" writes them.
std::string SixDigits(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (ec != std::errc()) return {};
    return std::string(buffer, end);
}

constexpr std::size_t kListedChanges = 20;

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string HeldAlleleName(std::string_view name) {
    std::string held(name);
    ReplaceCommas(held);
    // A leading "0" keeps its notation, and -1 is the conversion's "no number".
    if (held.empty() || held.front() == '0') return held;
    double value = 0.0;
    if (!ReadLeadingNumber(held, value) || value == -1.0) return held;
    std::string formatted = SixDigits(value);
    if (formatted.empty()) return held;
    // A number that rounds to -1 or starts with "0" ("0.5", "0" from "1e-400") is held as rounded;
    // both read back as themselves.
    return formatted;
}

bool IsHeldAlleleName(std::string_view name) { return HeldAlleleName(name) == name; }

void AlleleNameChanges::Note(const std::string& where, const std::string& system, const std::string& read,
                             const std::string& held) {
    lines_.push_back(where + ": allele " + Quote(read) + " of " + Quote(system) + " is held as " + Quote(held));
}

void AlleleNameChanges::NoteKept(const std::string& where, const std::string& system, const std::string& read,
                                 const std::string& held) {
    lines_.push_back(where + ": allele " + Quote(read) + " of " + Quote(system) + " is kept as written: " +
                     Quote(held) + " is another allele read with it");
}

std::string AlleleNameChanges::Message() const {
    std::string text = "Allele names were read in another form than the project holds them in:";
    for (std::size_t i = 0; i < lines_.size() && i < kListedChanges; ++i) text += "\n" + lines_[i];
    if (lines_.size() > kListedChanges) text += "\n... and " + std::to_string(lines_.size() - kListedChanges) + " more";
    return text;
}

std::string FileLine(const std::string& file, long long line) {
    return (file.empty() ? std::string("line ") : file + ", line ") + std::to_string(line);
}

std::string CollapsedAlleleMessage(const std::string& where, const std::string& system, const std::string& read,
                                   const std::string& held) {
    std::string text = where + ": allele " + Quote(read) + " of " + Quote(system);
    if (read != held) text += " is held as " + Quote(held) + ", which";
    return text + " is already an allele of that system; nothing was changed.";
}
