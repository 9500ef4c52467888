#pragma once
// The round trip a saved project must survive: whatever the project holds is written, read back into
// a fresh project as File > Open reads it, and written again; the two texts must agree line by line,
// the reading must tell the user nothing, and the reference families (their templates, relations and
// DVI confirmations) must be the project's.
// Numbers agree to the written precision: a frequency read back is divided by the sum of what was
// written, which can move its last written digit, so two numbers written differently still agree when
// both are real numbers ("0.333333", "1e-05") within a millionth of each other. A name never does:
// "16" against "16.0", or "3000000000" against "3e+09", is a difference.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/project/project_data.h"
#include "io/project_file/project_file_bridge.h"
#include "io/project_file/project_file_parser.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer_text.h"
#include "ui/headless/headless_host.h"

namespace round_trip_detail {

inline std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

// A whole field that is a real number as the writer writes one (a point or an exponent in it).
inline bool WrittenReal(const std::string& field, double& value) {
    if (field.find_first_of(".e") == std::string::npos) return false;
    char* end = nullptr;
    value = std::strtod(field.c_str(), &end);
    return !field.empty() && end == field.c_str() + field.size() && std::isfinite(value);
}

inline bool SameLine(const std::string& a, const std::string& b) {
    if (a == b) return true;
    const std::vector<std::string> x = Fields(a), y = Fields(b);
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] == y[i]) continue;
        double u = 0.0, v = 0.0;
        if (!WrittenReal(x[i], u) || !WrittenReal(y[i], v) || u == v) return false;
        if (std::fabs(u - v) > 1e-6 * std::fmax(std::fabs(u), std::fabs(v))) return false;
    }
    return true;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The written text read into `again` (a fresh project) as File > Open reads it, and written again;
// empty with `problem` set when it is refused or the reading tells the user anything (a file the
// program wrote has nothing to tell). The one exception is the notice on templates no search can
// build: it tells what the project holds (a template read so from an older file and kept as it was),
// not what the reading changed, and every reading of the file tells it again.
inline std::string ReadAndWriteAgain(const std::string& written, std::string& problem, ProjectData& again) {
    std::string told;
    project_file::ReaderDialogs dialogs;
    dialogs.ask_yes_no = [&told](const std::string& question) {
        told += "\n" + question;
        return true;
    };
    dialogs.tell = [&told](const std::string& message) {
        if (message.rfind(project_file::kUnbuildableTemplatesNotice, 0) != 0) told += "\n" + message;
    };
    project_file::Content content;
    const project_file::ParseResult parsed = project_file::ParseProjectFile(written, dialogs, content);
    if (parsed.code != 1) {
        problem = "the written file is refused: " + parsed.message;
        return {};
    }
    if (!told.empty()) {
        problem = "reading the written file tells the user:" + told;
        return {};
    }
    const project_file::ApplyResult applied = project_file::ApplyContent(content, again, true);
    if (applied.code != 1) {
        problem = "the written file does not enter a project: " + applied.message;
        return {};
    }
    return project_file::RenderProjectFile(project_file::ContentFromProject(again));
}

// The reference families as the DVI sections hold them: members by name and sex, templates by name,
// numbers of extra persons, relations and the confirmed mark. Compared apart from the text, since a mark the writer left out
// would read back as absent and the two texts agree all the same.
inline std::string FamiliesText(const ProjectData& project) {
    std::string text;
    for (const ReferenceFamily& family : project.reference_families) {
        text += "family " + family.name + ":";
        for (const PersonRecord& person : family.persons) text += " " + person.name + "/" + std::to_string(person.sex);
        text += "\n";
        for (const PedigreeRecord& pedigree : family.pedigrees) {
            text += "  " + pedigree.name + (pedigree.confirmed_template ? " (confirmed)" : "") + " extras " +
                    std::to_string(pedigree.extra_females) + "f" + std::to_string(pedigree.extra_males) + "m:";
            for (const RelationRecord& r : pedigree.relations)
                text += " " + std::to_string(r.parent) + (r.direct ? "=" : ">") + std::to_string(r.child);
            text += "\n";
        }
    }
    return text;
}

}  // namespace round_trip_detail

// Empty when the project writes and reads back as it is, telling nothing; otherwise what differs (or
// why the written file was not read back). Saved and opened once more, the file comes out exactly as
// it was written the second time: saving and opening again and again moves nothing.
inline std::string RoundTripDifference(const ProjectData& project) {
    using namespace round_trip_detail;
    const std::string written = project_file::RenderProjectFile(project_file::ContentFromProject(project));
    std::string problem;
    ProjectData again;
    const std::string rewritten = ReadAndWriteAgain(written, problem, again);
    if (!problem.empty()) return problem;
    const std::vector<std::string> a = Lines(written), b = Lines(rewritten);
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const std::string x = i < a.size() ? a[i] : "(no line)";
        const std::string y = i < b.size() ? b[i] : "(no line)";
        if (!SameLine(x, y))
            return "line " + std::to_string(i + 1) + " written \"" + x + "\", after reading \"" + y + "\"";
    }
    if (project.GetMode() == project_file::kModeDvi && FamiliesText(project) != FamiliesText(again))
        return "the reference families read back as\n" + FamiliesText(again) + "instead of\n" + FamiliesText(project);
    ProjectData third_reading;
    const std::string third = ReadAndWriteAgain(rewritten, problem, third_reading);
    if (!problem.empty()) return "saved a second time, " + problem;
    const std::vector<std::string> c = Lines(third);
    for (std::size_t i = 0; i < b.size() || i < c.size(); ++i) {
        const std::string x = i < b.size() ? b[i] : "(no line)";
        const std::string y = i < c.size() ? c[i] : "(no line)";
        if (x != y)
            return "line " + std::to_string(i + 1) + " saved a second time \"" + x + "\", a third time \"" + y + "\"";
    }
    return {};
}

// What reading `text` as File > Open reads it answers: "" when the file reads, else its message;
// `told` gathers what the reading tells the user.
inline std::string ReadingRefusal(const std::string& text, std::string* told = nullptr) {
    project_file::ReaderDialogs dialogs;
    dialogs.tell = [told](const std::string& message) {
        if (told) *told += message;
    };
    project_file::Content content;
    const project_file::ParseResult result = project_file::ParseProjectFile(text, dialogs, content);
    return result.code == 1 ? std::string() : result.message;
}

// The 1-based line of relation `mark` (0-based) of the pedigree or template `name` in a written
// project: where its "Parent=" stands; 0 when there is no such relation.
inline int RelationLine(const std::string& text, const std::string& name, std::size_t mark) {
    std::size_t at = text.find("Name= " + name + "\n");
    for (std::size_t r = 0; r <= mark && at != std::string::npos; ++r) at = text.find("\nParent= ", at + 1);
    if (at == std::string::npos) return 0;
    return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 2;
}

// `text` read into `project` as File > Open reads it, under the file name `file_name`; the reading
// must succeed and show no message.
inline void OpenQuietly(const std::string& text, ProjectData& project, const std::string& file_name) {
    ui::headless::HeadlessHost host;  // a message shown is one the script does not expect: it fails
    std::istringstream in(text);
    bool dvi = false;
    EXPECT_EQ(ReadProjectFile(in, dvi, project, file_name), 1);
    EXPECT_TRUE(host.script().empty()) << host.script().Leftover();
    host.Finish();
}
