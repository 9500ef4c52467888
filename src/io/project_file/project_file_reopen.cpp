#include "io/project_file/project_file_reopen.h"

#include <utility>

#include "core/project/project_data.h"
#include "io/project_file/project_file_bridge.h"
#include "io/project_file/project_file_parser.h"
#include "io/project_file/project_file_writer_text.h"

namespace project_file {

ReopenedProject ReopenProjectFile(const ProjectData& project) {
    ReopenedProject result;
    // The reader's questions concern files that other programs or older builds wrote; a file of
    // this program's own asks none, and No keeps what was read as it stands.
    ReaderDialogs quiet;
    quiet.ask_yes_no = [](const std::string&) { return false; };
    quiet.tell = [](const std::string&) {};
    const ParseResult parsed =
        ParseProjectFile(RenderProjectFile(ContentFromProject(project, false)), quiet, result.read);
    if (parsed.code != 1) {
        result.refusal = parsed.message;
        return result;
    }
    // As File > Open: a new project without a database, whose calculation parameters are those
    // every opened project starts with; the file's first database becomes the active one.
    auto reopened = std::make_unique<ProjectData>();
    reopened->databases.RemoveAt(1);
    reopened->SetMode(0);
    *reopened->GetParameters() = project.opening_parameters;
    const ApplyResult applied = ApplyContent(result.read, *reopened, true);
    if (applied.code != 1) {
        result.refusal = applied.message;
        return result;
    }
    if (parsed.is_dvi_file) reopened->SetMode(kModeDvi);
    result.project = std::move(reopened);
    return result;
}

}  // namespace project_file
