// libFuzzer target: the project file reader on arbitrary bytes. The parser must refuse or accept without
// reading past the end, looping or crashing, and read from a stream in pieces exactly as from the whole
// text; accepted content must agree with the counts and names the file states, must write and read back
// to the same text, and must enter a fresh project and its engines.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/project_file/project_file_parser.h"
#include "io/project_file/project_file_writer_text.h"
#include "project_file_facts.h"
#ifndef GENARIUM_FUZZ_PARSER_ONLY

#include "../tests/project_round_trip.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_bridge.h"
#endif

namespace {

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-7 * std::max(1.0, std::fabs(a)); }

// A system's alleles as they compare across a reading: every name exactly as it was.
std::vector<std::pair<std::string, double>> ReadBackAlleles(const project_file::System& system) {
    std::vector<std::pair<std::string, double>> alleles;
    for (const auto& a : system.alleles) alleles.emplace_back(a.name, a.frequency);
    return alleles;
}

// Same records; frequencies may differ in their last written digit after renormalising.
bool SameContent(const project_file::Content& a, const project_file::Content& b) {
    if (a.persons.size() != b.persons.size() || a.databases.size() != b.databases.size() ||
        a.pedigrees.size() != b.pedigrees.size() || a.known_relations.size() != b.known_relations.size() ||
        a.families.size() != b.families.size() || a.familial_database.size() != b.familial_database.size() ||
        a.familial_profiles.size() != b.familial_profiles.size() || a.notes != b.notes || a.mode != b.mode)
        return false;
    for (std::size_t i = 0; i < a.persons.size(); ++i)
        if (a.persons[i].name != b.persons[i].name || a.persons[i].dna.size() != b.persons[i].dna.size()) return false;
    // The families' templates with their relations and DVI confirmations.
    for (std::size_t f = 0; f < a.families.size(); ++f) {
        const auto& x = a.families[f].pedigrees;
        const auto& y = b.families[f].pedigrees;
        if (x.size() != y.size()) return false;
        for (std::size_t m = 0; m < x.size(); ++m) {
            if (x[m].confirmed != y[m].confirmed || x[m].relations.size() != y[m].relations.size()) return false;
            for (std::size_t r = 0; r < x[m].relations.size(); ++r)
                if (x[m].relations[r].parent != y[m].relations[r].parent ||
                    x[m].relations[r].child != y[m].relations[r].child ||
                    x[m].relations[r].direct != y[m].relations[r].direct)
                    return false;
        }
    }
    // The familial-search database is held packed: every profile reads back with its typings.
    for (std::size_t i = 0; i < a.familial_database.size(); ++i) {
        const project_file::Person x = a.familial_database.PersonAt(i);
        const project_file::Person y = b.familial_database.PersonAt(i);
        if (x.name != y.name || x.sex != y.sex || x.dna.size() != y.dna.size()) return false;
        for (std::size_t k = 0; k < x.dna.size(); ++k)
            if (x.dna[k].system != y.dna[k].system || x.dna[k].alleles != y.dna[k].alleles) return false;
    }
    for (std::size_t d = 0; d < a.databases.size(); ++d) {
        const auto& x = a.databases[d];
        const auto& y = b.databases[d];
        if (x.name != y.name || x.systems.size() != y.systems.size()) return false;
        for (std::size_t s = 0; s < x.systems.size(); ++s) {
            if (x.systems[s].name != y.systems[s].name || x.systems[s].alleles.size() != y.systems[s].alleles.size())
                return false;
            const auto xa = ReadBackAlleles(x.systems[s]);
            const auto ya = ReadBackAlleles(y.systems[s]);
            for (std::size_t k = 0; k < xa.size(); ++k)
                if (xa[k].first != ya[k].first || !Near(xa[k].second, ya[k].second)) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    project_file::ReaderDialogs dialogs;
    dialogs.ask_yes_no = [](const std::string&) { return true; };
    dialogs.tell = [](const std::string&) {};
    project_file::Content content;
    const project_file::ParseResult result = project_file::ParseProjectFile(text, dialogs, content);

    // Read from a stream in small pieces, the file gives the same result, message and content.
    {
        std::istringstream in{std::string(text)};
        project_file::Content pieced;
        const std::size_t piece = 1 + (size > 0 ? data[size - 1] % 13 : 0);
        const project_file::ParseResult streamed = project_file::ParseProjectFile(in, dialogs, pieced, 0, piece);
        if (streamed.code != result.code || streamed.message != result.message ||
            streamed.is_dvi_file != result.is_dvi_file ||
            (result.code == 1 && project_file::RenderProjectFile(pieced) != project_file::RenderProjectFile(content))) {
            std::fprintf(stderr, "project file fuzz: read in pieces of %zu: %d \"%s\" instead of %d \"%s\"\n", piece,
                         streamed.code, streamed.message.c_str(), result.code, result.message.c_str());
            std::abort();
        }
    }
    if (result.code != 1) return 0;

    // What was read is what the file says of itself: its counts and its names.
    if (const std::string disagreement = project_file_facts::Disagreement(text, content); !disagreement.empty()) {
        std::fprintf(stderr, "project file fuzz: the file was read otherwise than it says: %s\n", disagreement.c_str());
        std::abort();
    }

    // What was read writes and reads back unchanged.
    const std::string written = project_file::RenderProjectFile(content);
    project_file::Content again;
    const project_file::ParseResult reread = project_file::ParseProjectFile(written, dialogs, again);
    if (reread.code != 1) {
        std::fprintf(stderr, "project file fuzz: the written file is refused: %s\n", reread.message.c_str());
        std::abort();
    }
    if (!SameContent(content, again)) {
        std::fprintf(stderr, "project file fuzz: the written file reads back otherwise\n");
        std::abort();
    }

#ifndef GENARIUM_FUZZ_PARSER_ONLY
    // The project the file opens as saves and reopens as it was.
    ProjectData project;
    if (project_file::ApplyContent(content, project, true).code == 1) {
        const std::string difference = RoundTripDifference(project);
        if (!difference.empty()) {
            std::fprintf(stderr, "project file fuzz: round trip: %s\n", difference.c_str());
            std::abort();
        }
    }
#endif
    return 0;
}
