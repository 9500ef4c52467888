#include "io/project_file_reader.h"

#include <iterator>
#include <string>

#include "core/project/project_data.h"
#include "io/project_file_bridge.h"
#include "io/project_file_content.h"
#include "io/project_file_parser.h"
#include "ui/ids.h"
#include "ui/services.h"

int ReadProjectFile(std::istream& in, bool& is_dvi_file, ProjectData& project) {
    is_dvi_file = false;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    project_file::ReaderDialogs dialogs;
    dialogs.ask_yes_no = [](const std::string& question) {
        return ui::MessageBox(question, {}, ui::MB_YESNO) == ui::IDYES;
    };
    dialogs.tell = [](const std::string& message) { ui::MessageBox(message); };

    // The reader runs on the user-interface thread: the database switches speak through the windows.
    const UserMessages user = WindowMessages();
    project_file::Content content;
    const project_file::ParseResult parsed = project_file::ParseProjectFile(text, dialogs, content);
    if (parsed.code != 1) {
        ui::MessageBox(parsed.message);
        return parsed.code;
    }

    // What the engines would refuse shows on a fresh project first, so that `project` is touched only
    // by a file that enters completely.
    {
        ProjectData staging;
        const project_file::ApplyResult staged = project_file::ApplyContent(content, staging, true, user);
        if (staged.code != 1) {
            ui::MessageBox(staged.message);
            return staged.code;
        }
        // Reading into a project whose active database stays active: the file's typings are carried
        // over to that database by name, so that every stored typing indexes it.
        if (project_file::KeepsActiveDatabase(project)) {
            const project_file::ApplyResult carried = project_file::CarryContentOver(content, staging, project, user);
            if (carried.code != 1) {
                if (!carried.message.empty()) ui::MessageBox(carried.message);
                return carried.code;
            }
        }
    }
    const project_file::ApplyResult applied = project_file::ApplyContent(content, project, false, user);
    if (applied.code != 1) {
        if (!applied.message.empty()) ui::MessageBox(applied.message);
        return applied.code;
    }
    if (!applied.refusals.empty()) {
        std::string text = "Some of the file's case could not be entered and was left out:";
        for (const std::string& line : applied.refusals) text += "\n" + line;
        ui::MessageBox(text);
    }
    is_dvi_file = parsed.is_dvi_file;
    return 1;
}
