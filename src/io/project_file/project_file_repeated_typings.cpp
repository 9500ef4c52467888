// A person holds one typing per allele system. A file that gives a person two typings of one system
// (edited by hand, or written before that rule held) keeps the later one, as the case computation
// reads it, and the user is told once the whole file is read which persons and lines that touched.
#include "io/text/file_place.h"
#include "io/project_file/project_file_parser_parts.h"

namespace project_file::parsing {
namespace {

// How many repeated typings the message lists one by one; a larger count is summed up.
constexpr std::size_t kRepeatedTypingsListed = 20;

}  // namespace

void Parser::NoteRepeatedTyping(const std::string& person, int system, int line) {
    ++repeated_count_;
    if (repeated_.size() >= kRepeatedTypingsListed) return;
    const std::vector<System>& systems = content_.databases.front().systems;
    const bool known = system >= 1 && system <= static_cast<int>(systems.size());
    repeated_.push_back({person, known ? systems[static_cast<std::size_t>(system - 1)].name : std::string(), line});
}

void Parser::KeepLaterTypings(const std::string& person, std::vector<Observation>& dna, const std::vector<int>& lines) {
    std::vector<bool> later(dna.size(), false);  // a later typing of the same system follows
    bool any = false;
    for (std::size_t i = 0; i < dna.size(); ++i)
        for (std::size_t j = i + 1; j < dna.size() && !later[i]; ++j)
            if (dna[j].system == dna[i].system) {
                later[i] = any = true;
                NoteRepeatedTyping(person, dna[j].system, j < lines.size() ? lines[j] : 0);
            }
    if (!any) return;
    std::vector<Observation> kept;
    for (std::size_t i = 0; i < dna.size(); ++i)
        if (!later[i]) kept.push_back(std::move(dna[i]));
    dna = std::move(kept);
}

std::string Parser::RepeatedTypingsMessage() const {
    if (repeated_count_ == 0) return {};
    std::string text = "A person holds two typings of one allele system; the later one was kept:";
    for (const RepeatedTyping& r : repeated_)
        text += "\n\"" + Shorten(r.person) + "\", allele system \"" + Shorten(r.system) + "\"" +
                AtFileLine(dialogs_.file_name, r.line);
    if (repeated_count_ > repeated_.size())
        text += "\nand " + std::to_string(repeated_count_ - repeated_.size()) + " more";
    return text;
}

}  // namespace project_file::parsing
