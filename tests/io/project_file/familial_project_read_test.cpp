// Reading a familial-search project into a project that keeps its active database: the database's
// profiles take their own packed path, so they are checked here against what the file says, by
// name, and against the same profiles read through the profile list's path: names that differ in
// letter case, mixtures, alleles the active database lacks (added or declined in the question, asked
// once each and in the switch's order), a system it lacks, and a file naming what its database lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "case/new_allele_dlg.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer.h"
#include "resources/project_templates.h"
#include "ui/headless/driver.h"
#include "ui/headless/headless_host.h"

namespace {

struct SystemSpec {
    std::string name;
    std::vector<std::string> alleles;
};

FrequencyDatabase* MakeDatabase(const std::string& name, const std::vector<SystemSpec>& systems) {
    auto* db = new FrequencyDatabase(name);
    for (const SystemSpec& spec : systems) {
        auto* system = new AlleleSystem(spec.name);
        system->female_model = system->male_model = 1;
        for (const std::string& a : spec.alleles)
            system->alleles.Append(new AlleleRecord(a, 1.0 / static_cast<double>(spec.alleles.size())));
        db->systems.Append(system);
    }
    return db;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The file's database, and the open project's: systems in another order and spelt otherwise, "Extra"
// missing, alleles missing here and there, "x" and "Y" spelt "X" and "y" where they are present.
const std::vector<SystemSpec> kFileSystems = {
    {"D3S1358", {"10", "11", "12", "13", "14", "15", "16", "x", "Y"}},
    {"VWA", {"10", "11", "12", "13", "14", "15", "16", "x", "Y"}},
    {"Extra", {"10", "11", "12"}},
    {"FGA", {"10", "11", "12", "13", "14", "15", "16", "x", "Y"}},
    {"TH01", {"10", "11", "12", "13", "14", "15", "16", "x", "Y"}},
};
const std::vector<SystemSpec> kActiveSystems = {
    {"th01", {"11", "12", "13", "14", "15", "16", "X", "Y"}},
    {"vWA", {"10", "11", "12", "13", "14", "15", "16", "X", "y"}},
    {"d3s1358", {"10", "11", "12", "13", "14", "X", "y"}},
    {"FGA", {"10", "12", "14", "x"}},
};

// One typing as the file gives it: a system and allele names of the file's database.
struct NamedTyping {
    std::string system;
    std::vector<std::string> alleles;
};
struct Profile {
    std::string name;
    std::vector<NamedTyping> typings;
};

// Profiles drawn with a fixed generator: every fifth a mixture of three or four alleles.
std::vector<Profile> DrawProfiles(int count) {
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    std::vector<Profile> out;
    for (int i = 0; i < count; ++i) {
        Profile p;
        p.name = "E" + std::to_string(i + 1);
        for (const SystemSpec& s : kFileSystems) {
            if (next(4) == 0) continue;
            NamedTyping t;
            t.system = s.name;
            const std::size_t alleles = i % 5 == 4 ? 3 + next(2) : 2;
            for (std::size_t k = 0; k < alleles; ++k)
                t.alleles.push_back(s.alleles[next(static_cast<std::uint32_t>(s.alleles.size()))]);
            p.typings.push_back(t);
        }
        out.push_back(p);
    }
    return out;
}

int Position(const std::vector<SystemSpec>& systems, const std::string& system, const std::string& allele,
             int* system_position) {
    for (std::size_t s = 0; s < systems.size(); ++s) {
        if (systems[s].name != system) continue;
        *system_position = static_cast<int>(s) + 1;
        for (std::size_t a = 0; a < systems[s].alleles.size(); ++a)
            if (systems[s].alleles[a] == allele) return static_cast<int>(a) + 1;
    }
    return 0;
}

PersonRecord* RecordOf(const Profile& profile, bool packed) {
    auto* r = new PersonRecord(profile.name, 1, false, 1, -1, -1);
    for (const NamedTyping& t : profile.typings) {
        int system = 0;
        std::vector<int> positions;
        for (const std::string& a : t.alleles) positions.push_back(Position(kFileSystems, t.system, a, &system));
        auto* obs = new DnaObservation(system, positions[0], positions[1]);
        obs->SetAlleles(positions);
        r->dna.Append(obs);
    }
    if (packed) r->PackDnaData();
    return r;
}

// The file: the profiles both in the familial-search database and as search profiles. With
// `unused_allele` its database also holds an allele "99" that no profile names and the active
// database lacks (so the question walk cannot stop once every missing allele was met).
std::string FileText(const std::vector<Profile>& profiles, bool unused_allele = false) {
    ProjectData f;
    FrequencyDatabase* db = MakeDatabase("File DB", kFileSystems);
    if (unused_allele)
        for (AlleleSystem& s : db->systems) s.alleles.Append(new AlleleRecord("99", 0.01));
    f.databases.Append(db);
    f.active_database = 1;
    f.SetMode(3);
    for (const Profile& p : profiles) {
        f.fs_database.Append(RecordOf(p, true));
        f.fs_profiles.Append(RecordOf(p, false));
    }
    return ProjectFileText(f);
}

std::unique_ptr<ProjectData> OpenProject() {
    auto p = std::make_unique<ProjectData>();
    p->databases.Append(MakeDatabase("Active", kActiveSystems));
    // A case person typed d3s1358 14/X: the alleles added before these must not move her typing.
    auto* mother = new PersonRecord("Mother", 0, false, 1, -1, -1);
    mother->dna.Append(new DnaObservation(3, 5, 6));
    p->persons.Append(mother);
    EXPECT_TRUE(p->SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));  // enters her
    return p;
}

// A person's typings by the active database's names: "system=a/b/c;" each.
std::string TypingsByName(const ProjectData& project, const PersonRecord& person) {
    const ItemList<AlleleSystem>& systems = *project.GetActiveSystems();
    std::string out;
    const std::unique_ptr<ItemList<DnaObservation>> list = person.CopyDnaList();
    for (const DnaObservation& d : *list) {
        const AlleleSystem* system = systems.GetAt(d.system);
        out += (system ? system->name : "?") + "=";
        for (std::size_t k = 0; k < d.alleles.size(); ++k) {
            const AlleleRecord* allele = system ? system->alleles.GetAt(d.alleles[k]) : nullptr;
            out += (k ? "/" : "") + (allele ? allele->name : "?");
        }
        out += ";";
    }
    return out;
}

struct Question {
    std::string sample, allele, system;
    bool operator==(const Question&) const = default;
};

// What reading must do, worked out from the names alone: the questions in the switch's order
// (database elements in order, each from its last typing to its first, alleles in order; once per
// active system and allele ignoring case), `add` deciding each answer, and each element's typings by
// the active database's names (a typing of a system or an allele the active database lacks is left
// out).
struct Expectation {
    std::vector<Question> questions;
    std::vector<std::string> typings;
};

Expectation Expect(const std::vector<Profile>& profiles, const std::function<bool(std::size_t)>& add) {
    std::map<std::string, std::map<std::string, std::string>> active;  // lower system -> lower allele -> name
    std::map<std::string, std::string> system_name;
    for (const SystemSpec& s : kActiveSystems) {
        system_name[Lower(s.name)] = s.name;
        for (const std::string& a : s.alleles) active[Lower(s.name)].emplace(Lower(a), a);
    }
    Expectation e;
    std::set<std::pair<std::string, std::string>> asked;
    for (const Profile& p : profiles)
        for (auto t = p.typings.rbegin(); t != p.typings.rend(); ++t) {
            const std::string system = Lower(t->system);
            if (!active.count(system)) continue;
            for (const std::string& a : t->alleles) {
                if (active[system].count(Lower(a)) || !asked.insert({system, Lower(a)}).second) continue;
                e.questions.push_back({p.name, a, system_name[system]});
                if (add(e.questions.size() - 1)) active[system].emplace(Lower(a), a);
            }
        }
    for (const Profile& p : profiles) {
        std::string text;
        for (const NamedTyping& t : p.typings) {
            const std::string system = Lower(t.system);
            if (!active.count(system)) continue;
            std::string names;
            bool complete = true;
            for (std::size_t k = 0; k < t.alleles.size(); ++k) {
                const auto found = active[system].find(Lower(t.alleles[k]));
                if (found == active[system].end()) complete = false;
                else names += (k ? "/" : "") + found->second;
            }
            if (complete) text += system_name[system] + "=" + names + ";";
        }
        e.typings.push_back(text);
    }
    return e;
}

// Spells the familial-search section's names otherwise, every other time they occur: system names in
// upper case, "x" as "X".
// `told`: the message on the alleles respelt, which the reader names with their lines (the first twenty).
std::string RespelledSection(std::string text, std::string& told) {
    const std::size_t section = text.find("[Familial searching]");
    std::istringstream in(text.substr(section));
    std::string out = text.substr(0, section), line, system;
    int line_number = static_cast<int>(std::count(out.begin(), out.end(), '\n'));
    int systems = 0, alleles = 0, respelt = 0;
    told = "Allele names were read in another form than the project holds them in:";
    while (std::getline(in, line)) {
        ++line_number;
        if (line.rfind("SystemName= ", 0) == 0) {
            system = line.substr(12);
            if (++systems % 2 == 0)
                for (char& c : line)
                    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        } else if (line.rfind("Allele", 0) == 0 && line.size() > 2 && line.compare(line.size() - 2, 2, " x") == 0) {
            if (++alleles % 2 == 0) {
                line.back() = 'X';
                if (++respelt <= 20)
                    told += "\nline " + std::to_string(line_number) + ": allele \"X\" of \"" + system + "\" is held as \"x\"";
            }
        }
        out += line + "\n";
    }
    if (respelt > 20) told += "\n... and " + std::to_string(respelt - 20) + " more";
    return out;
}

TEST(FamilialProjectRead, ElementsAreCarriedOverByNameAsTheProfilesAreAndAskedAboutInOrder) {
    const std::vector<Profile> profiles = DrawProfiles(60);
    // Every third question declined.
    auto add = [](std::size_t question) { return question % 3 != 2; };
    const Expectation expected = Expect(profiles, add);
    ASSERT_GE(expected.questions.size(), 6u);

    for (const bool respelled : {false, true}) {
        SCOPED_TRACE(respelled ? "names respelled in the familial-search section, an allele no one names"
                               : "names as written");
        ui::headless::HeadlessHost host;
        // An allele named in another letter case than its system holds it is told, with its line.
        std::string told;
        const std::string text = respelled ? RespelledSection(FileText(profiles, true), told) : FileText(profiles);
        if (respelled) host.script().message(told).answer(ui::IDOK);
        std::vector<Question> asked;
        for (std::size_t q = 0; q < expected.questions.size(); ++q)
            host.script().dialog("New allele found", [&asked, q, add](ui::headless::Driver& d) {
                auto after = [](const std::string& text, const std::string& label) {
                    return text.rfind(label, 0) == 0 ? text.substr(label.size()) : "(" + text + ")";
                };
                asked.push_back({after(d.text(IDC_NEW_ALLELE_SAMPLE), "Sample id: "),
                                 after(d.text(IDC_NEW_ALLELE_NAME), "Name: "),
                                 after(d.text(IDC_NEW_ALLELE_SYSTEM), "System: ")});
                if (add(q)) {
                    d.type(IDC_NEW_ALLELE_FREQUENCY, "0.05");
                    d.click(IDC_NEW_ALLELE_ADD);
                } else {
                    d.click(IDC_NEW_ALLELE_CANCEL);
                }
            });
        auto project = OpenProject();
        std::istringstream in(text);
        bool dvi = false;
        ASSERT_EQ(ReadProjectFile(in, dvi, *project, {}, 0, AskNewAlleleWithDialog), 1);
        host.Finish();

        EXPECT_EQ(asked, expected.questions);
        EXPECT_EQ(project->active_database, 1);
        ASSERT_EQ(project->fs_database.GetCount(), static_cast<int>(profiles.size()));
        ASSERT_EQ(project->fs_profiles.GetCount(), static_cast<int>(profiles.size()));
        auto element = project->fs_database.begin();
        auto profile = project->fs_profiles.begin();
        for (std::size_t i = 0; i < profiles.size(); ++i, ++element, ++profile) {
            EXPECT_TRUE(element->packed);
            EXPECT_EQ(element->name, profiles[i].name);
            EXPECT_EQ(element->sex, 1);
            EXPECT_EQ(element->IsMixture(), i % 5 == 4) << profiles[i].name;
            EXPECT_EQ(TypingsByName(*project, *element), expected.typings[i]) << profiles[i].name;
            // The profile list's own path gives the same typings, position for position.
            const std::unique_ptr<ItemList<DnaObservation>> a = element->CopyDnaList();
            const std::unique_ptr<ItemList<DnaObservation>> b = profile->CopyDnaList();
            ASSERT_EQ(a->GetCount(), b->GetCount()) << profiles[i].name;
            for (auto x = a->begin(), y = b->begin(); x != a->end(); ++x, ++y) {
                EXPECT_EQ(x->system, y->system);
                EXPECT_EQ(x->alleles, y->alleles);
            }
        }
        EXPECT_EQ(TypingsByName(*project, *project->persons.GetAt(1)), "d3s1358=14/X;");
    }
}

// A familial-search section naming a system or an allele its own database lacks is a malformed file:
// the message names the line of the name (also when the typing's other lines are read before it is
// said), and the open project keeps what it held.
TEST(FamilialProjectRead, ANameTheFilesDatabaseLacksIsAMalformedFile) {
    const std::string text = FileText(DrawProfiles(3));
    // The first typing of the section: its system line and its second allele's line.
    const std::size_t system_line = text.find("SystemName= ", text.find("[Familial searching]"));
    ASSERT_NE(system_line, std::string::npos);
    const std::size_t system_end = text.find('\n', system_line);
    const std::string system = text.substr(system_line + 12, system_end - system_line - 12);
    const std::size_t count_line = system_end + 1;
    const std::size_t allele2_line = text.find("Allele2= ", count_line);

    struct Case {
        std::size_t line_start;
        std::string line, message;
    };
    const std::vector<Case> cases = {
        {system_line, "SystemName= NOT" + system, "expected an allele system of database \"File DB\", found \"NOT" + system + "\""},
        {allele2_line, "Allele2= 99", "expected an allele of allele system \"" + system + "\", found \"99\""},
        {allele2_line, "Allele2= 1 0", "expected an allele of allele system \"" + system + "\", found \"1 0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string edited = text;
        const std::size_t line_end = edited.find('\n', c.line_start);
        edited.replace(c.line_start, line_end - c.line_start, c.line);
        const long line = 1 + std::count(edited.begin(), edited.begin() + static_cast<long>(c.line_start), '\n');

        ui::headless::HeadlessHost host;
        host.script().message("Malformed project file, line " + std::to_string(line) + ": " + c.message);
        auto project = OpenProject();
        std::istringstream in(edited);
        bool dvi = false;
        EXPECT_EQ(ReadProjectFile(in, dvi, *project), -1);
        host.Finish();
        EXPECT_EQ(project->fs_database.GetCount(), 0);
        EXPECT_EQ(project->databases.GetCount(), 1);
        EXPECT_EQ(TypingsByName(*project, *project->persons.GetAt(1)), "d3s1358=14/X;");
    }
}

}  // namespace

namespace {

// A stream that cannot tell its size (as a pipe): it hands out its text in small pieces and refuses
// to seek.
class PipeBuffer : public std::streambuf {
public:
    explicit PipeBuffer(std::string text) : text_(std::move(text)) {}

protected:
    int_type underflow() override {
        if (at_ >= text_.size()) return traits_type::eof();
        const std::size_t n = std::min<std::size_t>(4096, text_.size() - at_);
        char* piece = text_.data() + at_;
        setg(piece, piece, piece + n);
        at_ += n;
        return traits_type::to_int_type(*piece);
    }

private:
    std::string text_;
    std::size_t at_ = 0;
};

// A file larger than one reading block, read from a stream that cannot seek, reads as from one that
// can.
TEST(FamilialProjectRead, AStreamThatCannotSeekIsReadWhole) {
    const std::vector<Profile> profiles = DrawProfiles(4000);
    const std::string text = FileText(profiles);
    ASSERT_GT(text.size(), std::size_t{1} << 20);
    ui::headless::HeadlessHost host;
    ProjectData seekable, piped;
    std::istringstream in(text);
    PipeBuffer pipe(text);
    std::istream pipe_in(&pipe);
    bool dvi = false;
    ASSERT_EQ(ReadProjectFile(in, dvi, seekable), 1);
    ASSERT_EQ(ReadProjectFile(pipe_in, dvi, piped), 1);
    host.Finish();
    ASSERT_EQ(piped.fs_database.GetCount(), static_cast<int>(profiles.size()));
    auto a = seekable.fs_database.begin();
    for (const PersonRecord& b : piped.fs_database) {
        EXPECT_EQ(b.name, a->name);
        EXPECT_EQ(b.packed_entries, a->packed_entries);
        ++a;
    }
    EXPECT_EQ(piped.fs_database.GetAt(4000)->name, "E4000");
}

}  // namespace
