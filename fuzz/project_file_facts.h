#pragma once
// What a project file says of itself, told from its lines without the parser: the counts it states
// and the names it gives its databases, systems, families, members, pedigrees and profiles. A file
// the parser accepted must have been read as these facts say; a reading that disagrees has lost or
// made up something at parse time, which writing it back and reading it again cannot show.
//
// The keyed sections are found by their marker lines. Each marker stands once in a file the parser
// accepts, but older layouts skip lines in the case part that could read like one, so the last line
// equal to a marker is the marker: nothing after the keyed sections' start can equal one (every line
// there is a key with its value, another marker, an allele line with its TAB, or numbers).

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/project/person_name.h"
#include "io/project_file/project_file_content.h"
#include "io/project_file/project_file_number.h"
#include "io/project_file/project_file_text.h"

namespace project_file_facts {

// What ends a word for the reader, as for a stream.
inline constexpr const char* kBlanks = " \t\v\f\r";

inline std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

inline bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The last line equal to `marker` at or after `from`, or -1.
inline long Last(const std::vector<std::string>& lines, std::string_view marker, long from = 0) {
    for (long i = static_cast<long>(lines.size()) - 1; i >= from; --i)
        if (lines[static_cast<std::size_t>(i)] == marker) return i;
    return -1;
}

// The value after the key on line i, as written and decoded; nullopt past the file's lines. The key is
// one word, which the reader does not compare with anything: neither is it compared here.
inline std::optional<std::string> RawValue(const std::vector<std::string>& lines, long i) {
    if (i < 0 || i >= static_cast<long>(lines.size())) return std::nullopt;
    const std::string& line = lines[static_cast<std::size_t>(i)];
    const std::size_t key = line.find_first_not_of(kBlanks);
    if (key == std::string::npos) return std::nullopt;
    const std::size_t after = line.find_first_of(kBlanks, key);
    return after == std::string::npos ? std::string() : line.substr(after + 1);
}

inline std::optional<std::string> Value(const std::vector<std::string>& lines, long i) {
    const std::optional<std::string> raw = RawValue(lines, i);
    if (!raw) return std::nullopt;
    return project_file::DecodeText(*raw);
}

// True when `read` is the name `written`, or that name (without the blanks around it) held apart from
// another that differs only in letter case or blanks: the reader adds " 2", " 3", ... to the later one.
inline bool NamedAs(const std::optional<std::string>& written, const std::string& read) {
    if (!written) return false;
    if (*written == read) return true;
    for (const std::string& base : {*written, TrimmedName(*written)}) {
        if (read.size() < base.size() + 2 || read.compare(0, base.size(), base) != 0 || read[base.size()] != ' ')
            continue;
        const std::string_view number = std::string_view(read).substr(base.size() + 1);
        if (number.find_first_not_of("0123456789") == std::string_view::npos && number.front() != '0') return true;
    }
    return false;
}

inline std::optional<long long> Count(const std::vector<std::string>& lines, long i) {
    const std::optional<std::string> value = RawValue(lines, i);
    if (!value) return std::nullopt;
    try {
        return std::stoll(*value);
    } catch (...) {
        return std::nullopt;
    }
}

// The line `n` lines of text on from line i (back for a negative n), blank lines not counted: the reader
// passes over blank lines before a key.
inline long Step(const std::vector<std::string>& lines, long i, long n) {
    const long direction = n < 0 ? -1 : 1;
    for (long k = 0; k != n && i >= 0 && i < static_cast<long>(lines.size());) {
        i += direction;
        if (i >= 0 && i < static_cast<long>(lines.size()) &&
            lines[static_cast<std::size_t>(i)].find_first_not_of(kBlanks) != std::string::npos)
            k += direction;
    }
    return i;
}

// Lines from `from` to `to` (exclusive) that start with `prefix` (`whole`: that are `prefix`).
inline std::vector<long> Starting(const std::vector<std::string>& lines, std::string_view prefix, long from, long to,
                                  bool whole = false) {
    std::vector<long> found;
    for (long i = std::max(from, 0L); i < to && i < static_cast<long>(lines.size()); ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        if (whole ? line == prefix : StartsWith(line, prefix)) found.push_back(i);
    }
    return found;
}

// Empty when the content agrees with what the file says of itself; otherwise the first disagreement.
inline std::string Disagreement(std::string_view text, const project_file::Content& content) {
    const std::vector<std::string> lines = Lines(text);
    const long end = static_cast<long>(lines.size());
    const long matrices = Last(lines, "[User mutation matrices]");
    const long tail = matrices >= 0 ? matrices : end;
    auto differs = [](const std::string& what, long long stated, long long read) {
        return what + ": the file states " + std::to_string(stated) + ", " + std::to_string(read) + " were read";
    };

    // The person block's count follows the header: three lines, and the notes where the version has them.
    if (lines.size() > 3) {
        const double version = ::ParseNumber(lines[2]);
        std::size_t i = (version >= 3 || version == 0 || lines[2] == "1.97") ? 4 : 3;
        while (i < lines.size() && lines[i].find_first_not_of(kBlanks) == std::string::npos) ++i;
        long long stated = -1;
        try {
            if (i < lines.size()) stated = std::stoll(lines[i]);
        } catch (...) {
        }
        if (stated != static_cast<long long>(content.persons.size()))
            return differs("persons", stated, static_cast<long long>(content.persons.size()));
    }

    if (const long section = Last(lines, "[Databases]"); section >= 0 && content.databases.size() > 1) {
        const std::optional<long long> stated = Count(lines, Step(lines, section, 1));
        if (!stated || *stated != static_cast<long long>(content.databases.size()))
            return differs("databases", stated.value_or(-1), static_cast<long long>(content.databases.size()));
        // Each further database opens with its name and theta before "[[Systems]]".
        const std::vector<long> systems_lines = Starting(lines, "[[Systems]]", section, tail, true);
        if (systems_lines.size() + 1 != content.databases.size())
            return differs("[[Systems]] lines", static_cast<long long>(systems_lines.size()) + 1,
                           static_cast<long long>(content.databases.size()));
        for (std::size_t d = 0; d < systems_lines.size(); ++d) {
            const project_file::Database& db = content.databases[d + 1];
            const long at = systems_lines[d];
            if (Value(lines, Step(lines, at, -2)) != db.name) return "the name of database \"" + db.name + "\" differs";
            const long next = d + 1 < systems_lines.size() ? systems_lines[d + 1] : tail;
            const std::vector<long> parameters = Starting(lines, "[[[System parameters]]]", at, next, true);
            if (parameters.size() != db.systems.size())
                return differs("systems of \"" + db.name + "\"", static_cast<long long>(parameters.size()),
                               static_cast<long long>(db.systems.size()));
            for (std::size_t s = 0; s < parameters.size(); ++s) {
                const project_file::System& system = db.systems[s];
                if (!NamedAs(Value(lines, Step(lines, parameters[s], -1)), system.name))
                    return "the name of system \"" + system.name + "\" differs";
                // "[[[Alleles]]]", "nAlleles= n", "Name<TAB>Frequency", then the alleles, each with its TAB.
                const std::vector<long> alleles = Starting(lines, "[[[Alleles]]]", parameters[s], next, true);
                const std::optional<long long> listed =
                    alleles.empty() ? std::nullopt : Count(lines, Step(lines, alleles.front(), 1));
                if (!listed || *listed != static_cast<long long>(system.alleles.size()))
                    return differs("alleles of \"" + system.name + "\"", listed.value_or(-1),
                                   static_cast<long long>(system.alleles.size()));
                // The alleles follow the "Name<TAB>Frequency" line, each on the next line.
                const long first = Step(lines, alleles.front(), 1) + 2;
                for (long k = 0; k < *listed; ++k) {
                    const long i = first + k;
                    if (i >= end || lines[static_cast<std::size_t>(i)].find('\t') == std::string::npos)
                        return "system \"" + system.name + "\" lists fewer alleles than its count";
                }
            }
        }
    }

    if (content.mode == project_file::kModeDvi) {
        const long families_line = Last(lines, "[[Reference Families]]");
        const long prior = Last(lines, "[Prior]");
        const long families_end = prior >= 0 ? prior : tail;
        const std::optional<long long> stated = Count(lines, Step(lines, families_line, 1));
        const std::vector<long> openings = Starting(lines, "[[[Family ", families_line, families_end);
        if (!stated || *stated != static_cast<long long>(content.families.size()) ||
            openings.size() != content.families.size())
            return differs("families", stated.value_or(-1), static_cast<long long>(content.families.size()));
        for (std::size_t f = 0; f < openings.size(); ++f) {
            const project_file::Family& family = content.families[f];
            if (Value(lines, Step(lines, openings[f], 1)) != family.name) return "the name of family \"" + family.name + "\" differs";
            const long next = f + 1 < openings.size() ? openings[f + 1] : families_end;
            const std::vector<long> members = Starting(lines, "[[[[[Person ", openings[f], next);
            if (members.size() != family.persons.size())
                return differs("members of \"" + family.name + "\"", static_cast<long long>(members.size()),
                               static_cast<long long>(family.persons.size()));
            for (std::size_t j = 0; j < members.size(); ++j)
                if (!NamedAs(Value(lines, Step(lines, members[j], 1)), family.persons[j].name))
                    return "the name of member \"" + family.persons[j].name + "\" differs";
            const std::vector<long> pedigrees = Starting(lines, "[[[[[Pedigree ", openings[f], next);
            if (pedigrees.size() != family.pedigrees.size())
                return differs("pedigrees of \"" + family.name + "\"", static_cast<long long>(pedigrees.size()),
                               static_cast<long long>(family.pedigrees.size()));
            for (std::size_t m = 0; m < pedigrees.size(); ++m) {
                const project_file::Pedigree& pedigree = family.pedigrees[m];
                if (Value(lines, Step(lines, pedigrees[m], 1)) != pedigree.name)
                    return "the name of pedigree \"" + pedigree.name + "\" differs";
                // A pedigree that names extra persons gives their numbers before its number of relations.
                long at = Step(lines, pedigrees[m], 2);
                bool extra_persons = false;
                if (at >= 0 && at < static_cast<long>(lines.size())) {
                    const std::string& line = lines[static_cast<std::size_t>(at)];
                    const std::size_t word = line.find_first_not_of(kBlanks);
                    const std::size_t end = line.find_first_of(kBlanks, word);
                    extra_persons = word != std::string::npos &&
                                    line.substr(word, end == std::string::npos ? std::string::npos : end - word) ==
                                        project_file::kExtraFemalesKey;
                }
                const long long females = extra_persons ? Count(lines, at).value_or(-1) : 0;
                const long long males = extra_persons ? Count(lines, Step(lines, at, 1)).value_or(-1) : 0;
                if (females != pedigree.extra_females || males != pedigree.extra_males)
                    return "the numbers of extra persons of \"" + pedigree.name + "\" differ";
                if (extra_persons) at = Step(lines, at, 2);
                const std::optional<long long> relations = Count(lines, at);
                if (relations != static_cast<long long>(pedigree.relations.size()))
                    return differs("relations of \"" + pedigree.name + "\"", relations.value_or(-1),
                                   static_cast<long long>(pedigree.relations.size()));
            }
        }
        // The unidentified persons are the person block's; their section names as many.
        if (const long unidentified = Last(lines, "[[Unidentified persons]]"); unidentified >= 0) {
            const long long listed = static_cast<long long>(Starting(lines, "[[[Person ", unidentified, families_line).size());
            if (listed != static_cast<long long>(content.persons.size()))
                return differs("unidentified persons", listed, static_cast<long long>(content.persons.size()));
        }
        if ((prior >= 0) != content.prior_read) return "the prior was read otherwise than the file holds it";
        std::optional<std::string> use = Value(lines, Step(lines, prior, 1));
        if (use) {
            use->erase(0, use->find_first_not_of(kBlanks));
            use->resize(std::min(use->size(), use->find_first_of(kBlanks)));
        }
        if (prior >= 0 && (use != (content.dvi_use_list ? "Yes" : "No") ||
                           Count(lines, Step(lines, prior, 2)) != content.dvi_case_size))
            return "the prior differs";
    } else if (content.families.size() != 0 || content.prior_read) {
        return "a file not marked as a DVI file gave families or a prior";
    }

    if (content.mode == project_file::kModeFamilial) {
        const long database = Last(lines, "[[Database]]");
        const long profiles = Last(lines, "[[Profiles]]");
        struct Block {
            long from, to;
            std::string_view key;
            std::size_t read;
        };
        const Block blocks[] = {{database, profiles, "NumberOfElements=", content.familial_database.size()},
                                {profiles, tail, "NumberOfProfiles=", content.familial_profiles.size()}};
        for (const Block& b : blocks) {
            const std::optional<long long> stated = Count(lines, Step(lines, b.from, 1));
            const std::vector<long> openings = Starting(lines, "[[[Person ", b.from, b.to);
            if (!stated || *stated != static_cast<long long>(b.read) || openings.size() != b.read)
                return differs(std::string(b.key), stated.value_or(-1), static_cast<long long>(b.read));
            for (std::size_t i = 0; i < openings.size(); ++i) {
                // The mark of a mixture is no part of the name.
                std::optional<std::string> raw = RawValue(lines, Step(lines, openings[i], 1));
                constexpr std::string_view kMixture = " (mixture)";
                const bool mixture = raw && raw->size() >= kMixture.size() &&
                                     raw->compare(raw->size() - kMixture.size(), kMixture.size(), kMixture) == 0;
                if (mixture) raw->resize(raw->size() - kMixture.size());
                const bool in_database = b.from == database;
                const std::string read = in_database ? content.familial_database[i].name : content.familial_profiles[i].name;
                const bool read_mixture =
                    in_database ? content.familial_database[i].mixture : content.familial_profiles[i].mixture;
                if (!raw || project_file::DecodeText(*raw) != read || mixture != read_mixture)
                    return "the name of profile \"" + read + "\" differs";
            }
        }
    } else if (!content.familial_database.empty() || !content.familial_profiles.empty()) {
        return "a file not marked as a familial-search file gave profiles";
    }
    return {};
}

}  // namespace project_file_facts
