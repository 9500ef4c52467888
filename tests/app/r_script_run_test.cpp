// The exported R script run by R itself: each example project, its persons, pedigrees, systems and
// alleles renamed with names users really have (quotes, backslashes, R code, line breaks, control
// characters, bidirectional controls, Persian with joiners, combining marks, bytes that are not
// UTF-8, long names), is exported with every part ticked and run with Rscript, in a UTF-8 session
// and in the C locale. A stand-in for the package the script loads records every value it is given
// as its bytes: each name reaches R exactly, and none runs code. Skipped where Rscript is not
// installed (Debian's r-base-core provides it).

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/example_test_support.h"
#include "core/engine/kinship_engine.h"
#include "io/reports/report_case.h"
#include "resources/command_ids.h"
#include "resources/report_templates.h"

extern char** environ;

using namespace example_test;
using ui::headless::Driver;

namespace {

// Rscript on the search path, or "" when there is none.
std::string FindRscript() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : folder) / "Rscript";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
}

struct RunResult {
    int status = -1;  // exit code; -1 when it did not end by itself
    std::string output;
    std::string errors;
};

// Runs `program` with `arguments` in `folder`, with `settings` (NAME=value) over this environment.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
              const std::filesystem::path& folder, const std::vector<std::string>& settings) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        bool replaced = false;
        for (const std::string& setting : settings)
            if (text.compare(0, setting.find('=') + 1, setting, 0, setting.find('=') + 1) == 0) replaced = true;
        if (!replaced) environment.push_back(text);
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    std::vector<char*> env;
    for (std::string& text : environment) env.push_back(text.data());
    env.push_back(nullptr);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string out = (folder / "r-output.txt").string();
    const std::string err = (folder / "r-errors.txt").string();

    RunResult result;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0 || !std::freopen(out.c_str(), "w", stdout) ||
            !std::freopen(err.c_str(), "w", stderr))
            ::_exit(127);
        ::execve(program.c_str(), argv.data(), env.data());
        ::_exit(127);
    }
    if (child < 0) return result;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.output = ReadText(out);
    result.errors = ReadText(err);
    return result;
}

// The stand-in for the package, loaded from the user profile: the package's functions record
// each value they are given, one line each: what it is, a tab, its bytes in hex ("NA" for NA);
// at the end of the session, the persons, their sexes and the data frame as the script left them.
// Attached as the package itself, so that library(Genarium) finds it loaded; after the default
// packages, so that its title() is the one the script's plots call.
constexpr const char* kStandIn = R"R(
local({
  for (p in getOption("defaultPackages")) suppressPackageStartupMessages(library(p, character.only = TRUE))
  genarium <- new.env()
  genarium$hex <- function(x) if (is.na(x)) "NA" else paste(as.character(charToRaw(x)), collapse = "")
  genarium$put <- function(kind, values) {
    values <- as.character(values)
    if (length(values) > 0)
      cat(paste0(kind, "\t", vapply(values, genarium$hex, "", USE.NAMES = FALSE), "\n"),
          file = "records.txt", sep = "", append = TRUE)
  }
  genarium$GenariumPedigree <- function(id, dadid, momid, sex) {
    genarium$put("id", id); genarium$put("dadid", dadid); genarium$put("momid", momid); genarium$put("sex", sex)
    structure(list(id = id), class = "GenariumPedigree")
  }
  genarium$title <- function(main, ...) genarium$put("title", main)
  genarium$GenariumLocus <- function(frequencies, name, allelenames, ...) {
    genarium$put("locus", name); genarium$put("allele", allelenames)
    list(name = name)
  }
  genarium$GenariumPosterior <- function(pedigrees, loci, datamatrix, ref, kinship = 0) {
    genarium$put("row", rownames(datamatrix)); genarium$put("posterior", ref)
    "posteriors"
  }
  registerS3method("plot", "GenariumPedigree", function(x, ...) invisible(NULL))
  attach(genarium, name = "package:Genarium", warn.conflicts = FALSE)
})
.Last <- function() {
  put <- get("put", envir = as.environment("package:Genarium"))
  if (exists("persons", envir = globalenv(), inherits = FALSE)) put("persons", get("persons", envir = globalenv()))
  if (exists("sex", envir = globalenv(), inherits = FALSE)) put("persons sex", get("sex", envir = globalenv()))
  if (exists("datamatrix", envir = globalenv(), inherits = FALSE)) {
    data <- get("datamatrix", envir = globalenv())
    for (column in names(data)) put(paste("cell", column), data[[column]])
  }
}
)R";

// What a name that ran as code would leave behind, in the folder R runs in.
constexpr const char* kRanMark = "ran-by-name";

std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int k = 0; k < times; ++k) repeated += text;
    return repeated;
}

// Names users really have, or imports bring: every one different.
const std::vector<std::string>& AwkwardNames() {
    static const std::vector<std::string> names = {
        "Say \"hi\" \\ back\\slash \\\\",
        "\"); system(\"touch ran-by-name\"); (\"",
        "'); system('touch ran-by-name'); ('",
        "\\\"); system(\"touch ran-by-name\"); #",
        "line\nsystem(\"touch ran-by-name\")\r\nand\ttab",
        "`system(\"touch ran-by-name\")`",
        "\x01\x02\x03\x1B\x1F\x7F",                           // only control characters
        "ctl\x01in\x0Bside\x0C",
        "abc\xE2\x80\xAE" "fdp.exe",                          // right-to-left override
        "\xE2\x81\xA6" "isolated\xE2\x81\xA9",                // left-to-right isolate
        "\xD9\x85\xD9\x87\xE2\x80\x8D\xD8\xB1\xD8\xA7\xD9\x86",  // Persian, a joiner between letters
        "\xD9\x85\xD9\x87\xD8\xB1\xE2\x80\x8F\xE2\x80\x8D",      // a mark and a joiner at the end
        "Rene\xCC\x81" "e",                                   // an accent as a combining mark
        "Ren\xC3\xA9" "e",                                    // the same accent as one character
        "M\xFCller",                                          // a Latin-1 byte
        "\xC3\xA9\xFF\xE2\x80\xAE\x01\n\"",                   // not UTF-8, with what hides and acts
        "\xED\xA0\x80 \xF4\x90\x80\x80 \xC0\xAF",             // a surrogate, past U+10FFFF, overlong
        Repeat("\xC3\xA9", 100) + Repeat("\xD9\x85", 100) + Repeat("x", 100),  // 300 characters
        Repeat("\xF3\xA0\x80\x81", 299) + "\xFF",             // 300, each written as four escapes
        "NA",
        "# not a comment",
        "\xE2\x80\x8B\xEF\xBB\xBF",                           // a zero-width space and a byte-order mark
        "\\u{202E}\\x41",                                     // escapes typed as text
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",  // a family emoji
    };
    return names;
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// The record lines the stand-in writes for these values; "" stands for NA.
void Expect(std::string& records, const std::string& kind, const std::vector<std::string>& values) {
    for (const std::string& value : values) records += kind + "\t" + (value.empty() ? "NA" : Hex(value)) + "\n";
}

// Gives every person, pedigree, system and allele of the open example an awkward name, adds a
// typed person for each awkward name left, and leaves the first system, named with a line break
// and R code, out of the LR (the script's comment names it).
void Rename(ProjectData& project) {
    const std::vector<std::string>& names = AwkwardNames();
    const std::size_t n = names.size();
    std::size_t k = 0;
    for (PersonRecord& person : project.persons) {
        person.name = k < n ? names[k] : names[k % n] + " " + std::to_string(k / n);
        ++k;
    }
    for (int sex = 0; k < n; ++k, sex = 1 - sex) AddPerson(project.persons, names[k], sex, -1, false, {{1, 1, 2}});
    k = 0;
    for (PedigreeRecord& pedigree : project.pedigrees) pedigree.name = names[(n - 1 - k++) % n];
    std::size_t j = 0;
    for (AlleleSystem& system : project.GetActiveDatabase()->systems) {
        ASSERT_LT(j, n);
        system.name = names[(5 * j + 4) % n];  // 5 and n have no common factor: all different
        std::size_t a = 0;
        for (AlleleRecord& allele : system.alleles)
            if (a < n) allele.name = names[(a++ + j) % n];
        ++j;
    }
    project.GetActiveDatabase()->systems.GetAt(1)->included = false;
}

// What the stand-in must record for the exported project, from the project itself; the parents
// as the case engine holds each pedigree.
std::string ExpectedRecords(const ProjectData& project) {
    std::string records;
    std::vector<std::string> names;
    std::vector<std::string> sexes;
    std::map<int, std::string> by_engine_position;
    for (const PersonRecord& person : project.persons) {
        names.push_back(person.name);
        sexes.push_back(person.sex != 0 ? "male" : "female");
        if (person.engine_index >= 0) by_engine_position[person.engine_index] = person.name;
    }
    const pedigree_set& set = project.GetEngine()->pedigrees;
    for (const PedigreeRecord& pedigree : project.pedigrees) {
        const Pedigree* engine_pedigree = pedigree_set_at(&set, pedigree.index);
        std::vector<std::string> fathers;
        std::vector<std::string> mothers;
        for (const PersonRecord& person : project.persons) {
            const int p = person.engine_index;
            const bool entered = p >= 0 && engine_pedigree != nullptr && p < engine_pedigree->named;
            fathers.push_back(entered && engine_pedigree->father[p] >= 0 ? by_engine_position.at(engine_pedigree->father[p]) : "");
            mothers.push_back(entered && engine_pedigree->mother[p] >= 0 ? by_engine_position.at(engine_pedigree->mother[p]) : "");
        }
        Expect(records, "id", names);
        Expect(records, "dadid", fathers);
        Expect(records, "momid", mothers);
        Expect(records, "sex", sexes);
    }
    int i = 0;
    for (const PedigreeRecord& pedigree : project.pedigrees)
        Expect(records, "title", {"ped" + std::to_string(++i) + ", " + pedigree.name});
    const FrequencyDatabase& database = *project.GetActiveDatabase();
    for (const AlleleSystem& system : database.systems) {
        Expect(records, "locus", {system.name});
        std::vector<std::string> alleles;
        for (const AlleleRecord& allele : system.alleles) alleles.push_back(allele.name);
        if (system.silent_frequency > 0.0) alleles.push_back("silent");
        Expect(records, "allele", alleles);
    }
    int reference = 2;  // when no pedigree is marked
    for (int k = project.pedigrees.GetCount(); k >= 1; --k)
        if (project.pedigrees.GetAt(k)->reference) reference = k;
    if (!project.pedigrees.IsEmpty()) {
        Expect(records, "row", names);
        Expect(records, "posterior", {std::to_string(reference)});
    }
    Expect(records, "persons", names);
    Expect(records, "persons sex", sexes);
    int j = 0;
    for (const AlleleSystem& system : database.systems) {
        ++j;
        for (int which : {1, 2}) {
            std::vector<std::string> cells;
            for (const PersonRecord& person : project.persons) {
                std::string cell;
                const std::unique_ptr<ItemList<DnaObservation>> typings = person.CopyDnaList();
                for (const DnaObservation& observation : *typings) {
                    if (observation.system != j) continue;
                    const AlleleRecord* allele = system.alleles.GetAt(which == 1 ? observation.allele1 : observation.allele2);
                    if (allele != nullptr) cell = allele->name;
                    break;
                }
                cells.push_back(cell);
            }
            Expect(records, "cell locus" + std::to_string(j) + "." + std::to_string(which), cells);
        }
    }
    return records;
}

struct Session {
    const char* example;
    const char* locale;
};

void PrintTo(const Session& session, std::ostream* out) { *out << session.example << " in " << session.locale; }

std::string SessionName(const ::testing::TestParamInfo<Session>& info) {
    std::string name = std::string(info.param.example) + "_" + info.param.locale;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class RScriptRun : public ExampleProjectTest, public ::testing::WithParamInterface<Session> {};

TEST_P(RScriptRun, EveryNameReachesRExactly) {
    const std::string rscript = FindRscript();
    if (rscript.empty()) GTEST_SKIP() << "Rscript is not installed (Debian package r-base-core)";

    ProjectData& project = Open(GetParam().example);
    Rename(project);
    const std::string script = folder.File("case.R");
    host.script().dialog("Export to R-Genarium", [](Driver& d) {
        for (int id : {res::IDC_R_PERSONS, res::IDC_R_PEDIGREES, res::IDC_R_PLOT, res::IDC_R_DATABASE,
                       res::IDC_R_CASE_DNA, res::IDC_R_RESULTS})
            d.click(id);
        d.click(res::IDC_R_EXPORT);
    });
    host.script().file().choose(script);
    Run(res::ID_EXPORT_R);
    host.Finish();
    const std::string text = ReadText(script);
    ASSERT_FALSE(text.empty());
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 4095u) << "R's console reader cuts it";
    EXPECT_NE(text.find("\n# Left out of the LR that Genarium computed, which R computes with every locus above:\n"
                        "#   locus1: line\\nsystem"),
              std::string::npos);

    const std::string profile = folder.Write("stand-in.R", kStandIn);
    const std::string locale = GetParam().locale;
    const RunResult run = RunProgram(rscript, {"case.R"}, folder.path(),
                              {"R_PROFILE_USER=" + profile, "LC_ALL=" + locale, "LANG=" + locale, "LANGUAGE="});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(ReadText(folder.File("records.txt")), ExpectedRecords(project)) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(folder.File(kRanMark))) << "a name ran as code";
}

INSTANTIATE_TEST_SUITE_P(Examples, RScriptRun,
                         ::testing::Values(Session{"paternity.gnr", "C.UTF-8"}, Session{"paternity.gnr", "C"},
                                           Session{"missing_person.gnr", "C.UTF-8"},
                                           Session{"missing_person.gnr", "C"}, Session{"blind_search.gnr", "C.UTF-8"},
                                           Session{"familial_search.gnr", "C.UTF-8"},
                                           Session{"dvi.gnr", "C.UTF-8"}, Session{"dvi.gnr", "C"}),
                         SessionName);

}  // namespace
