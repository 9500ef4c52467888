// make_examples: writes the example projects of examples/ (all but the hand-written paternity
// case) through the program's own writers, or with --check tells whether the files there are
// still exactly what it would write. Every project file is first read back with the program's
// reader and written again; a file that would not survive that is refused.
//
//   make_examples FOLDER          write the files into FOLDER
//   make_examples --check FOLDER  compare; exit code 1 and the names of the files that differ

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/file_writer.h"
#include "core/project/project_data.h"
#include "examples/example_projects.h"
#include "io/reports/case_dna_export.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer.h"
#include "ui/headless/headless_host.h"

namespace {

struct ExampleFile {
    const char* name;
    std::function<std::unique_ptr<ProjectData>()> make;
    bool project_file;  // else the project's case persons as a DNA table
};

const std::vector<ExampleFile>& ExampleFiles() {
    static const std::vector<ExampleFile> files{
        {"blind_search.gnr", examples::MakeBlindSearchExample, true},
        {"familial_search.gnr", examples::MakeFamilialSearchExample, true},
        {"dvi.gnr", examples::MakeDviExample, true},
        {"missing_person.gnr", examples::MakeMissingPersonExample, true},
        {"database_samples.txt", examples::MakeTypedSamplesExample, false},
    };
    return files;
}

// The project file's text, or an empty text (and the reason) when reading it back and writing
// it again would not give the same text.
std::string ProjectFileThatRoundTrips(const ProjectData& project, std::string& problem) {
    const std::string text = ProjectFileText(project);
    // Any message the reader would show is recorded by the headless host, not shown.
    ui::headless::HeadlessHost host;
    ProjectData reread;
    std::istringstream in(text);
    bool is_dvi = false;
    if (ReadProjectFile(in, is_dvi, reread) != 1) {
        problem = "the program's reader refuses it";
        return {};
    }
    if (ProjectFileText(reread) != text) {
        problem = "read back and written again it differs";
        return {};
    }
    return text;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: make_examples [--check] FOLDER\n");
        return 2;
    }
    const std::string folder = argv[argc - 1];
    int failures = 0;
    for (const ExampleFile& file : ExampleFiles()) {
        const std::unique_ptr<ProjectData> project = file.make();
        std::string problem;
        const std::string text =
            file.project_file ? ProjectFileThatRoundTrips(*project, problem) : ComposeCaseProfiles(*project);
        const std::string path = folder + "/" + file.name;
        if (!problem.empty()) {
            std::fprintf(stderr, "%s: %s\n", file.name, problem.c_str());
            ++failures;
        } else if (check) {
            if (ReadWhole(path) != text) {
                std::fprintf(stderr, "%s differs from what make_examples writes: run make_examples %s\n", path.c_str(),
                             folder.c_str());
                ++failures;
            }
        } else {
            const WriteResult written = WriteWholeFile(path, text);
            if (!written.ok()) {
                std::fprintf(stderr, "%s\n", written.reason.c_str());
                ++failures;
            }
        }
    }
    if (failures == 0) std::printf(check ? "examples: up to date\n" : "examples: written\n");
    return failures == 0 ? 0 : 1;
}
