#include "io/project_file/project_file_reader.h"

#include <cstddef>
#include <istream>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/project/allele_name.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_bridge.h"
#include "io/project_file/project_file_content.h"
#include "io/project_file/project_file_parser.h"
#include "io/text/text_file.h"
#include "core/project/user_messages.h"
#include "ui/ids.h"
#include "ui/services.h"

namespace {

// What is left of the stream, where it can tell (a file, a string); 0 where it cannot (a pipe).
std::size_t RemainingSize(std::istream& in) {
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) return 0;
    const auto start = static_cast<std::streamoff>(buffer->pubseekoff(0, std::ios::cur, std::ios::in));
    if (start < 0) return 0;
    const auto end = static_cast<std::streamoff>(buffer->pubseekoff(0, std::ios::end, std::ios::in));
    const auto back = static_cast<std::streamoff>(buffer->pubseekoff(start, std::ios::beg, std::ios::in));
    if (back != start) return 0;
    return end > start ? static_cast<std::size_t>(end - start) : 0;
}

int ReadWholeFile(std::istream& in, bool& is_dvi_file, ProjectData& project, const std::string& file_name,
                  std::size_t size_hint, NewAlleleAsker ask_new_allele) {
    if (size_hint == 0) size_hint = RemainingSize(in);

    project_file::ReaderDialogs dialogs;
    dialogs.ask_yes_no = [](const std::string& question) {
        return ui::MessageBox(question, {}, ui::MB_YESNO) == ui::IDYES;
    };
    // What the parser tells waits until it is known that the text read was the whole file.
    std::vector<std::string> told;
    dialogs.tell = [&told](const std::string& message) { told.push_back(message); };
    dialogs.file_name = file_name;

    // The reader runs on the user-interface thread: the database switches speak through message boxes,
    // and ask about a missing allele through the caller's asker.
    const UserMessages user([](const std::string& message) { ui::MessageBox(message); }, std::move(ask_new_allele));
    project_file::Content content;
    // The text is read in pieces as it is parsed: only what it holds is kept, never the text itself.
    const project_file::ParseResult parsed = project_file::ParseProjectFile(in, dialogs, content, size_hint);
    // A file that changed or could not be read since it was checked ends its text early or differs: the
    // parser's message would then give the wrong reason, and a text it took would not be the file. A
    // refused text is read to its end first, so that a file whose size changed says so.
    auto* source = dynamic_cast<DecodedFileBuffer*>(in.rdbuf());
    if (source != nullptr && parsed.code != 1 && !source->failed()) {
        char rest[4096];
        while (source->sgetn(rest, sizeof rest) > 0) {
        }
    }
    if (source != nullptr && source->failed()) {
        ui::MessageBox(!source->refusal().empty()
                           ? source->refusal()
                           : FileLine(file_name, parsed.line) +
                                 ": the file could not be read to its end: it changed or became unreadable after it "
                                 "was checked. Nothing of it was read.");
        return -1;
    }
    if (parsed.code != 1) {
        ui::MessageBox(parsed.message);
        return parsed.code;
    }
    for (const std::string& message : told) ui::MessageBox(message);

    // What the engines would refuse shows on a fresh project first, so that `project` is touched only
    // by a file that enters completely. The staging project's familial-search database records are
    // the ones the project keeps: they move over at the end instead of being built a second time.
    // They are made last, as ApplyContent would make them, each block of profiles given back once
    // its records exist, so that a large database is not held as profiles and records at once.
    ProjectData staging;
    project_file::PackedProfiles familial = std::move(content.familial_database);
    content.familial_database.clear();
    project_file::ApplyResult staged = project_file::ApplyContent(content, staging, true, user, file_name);
    if (staged.code == 1) staged = project_file::AddFamilialDatabase(familial, staging);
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
    const project_file::ApplyResult applied = project_file::ApplyContent(content, project, false, user, file_name);
    if (applied.code != 1) {
        if (!applied.message.empty()) ui::MessageBox(applied.message);
        return applied.code;
    }
    project_file::TakeFamilialDatabase(staging, project);
    if (!applied.refusals.empty()) {
        std::string message = "Some of the file's case could not be entered and was left out:";
        for (const std::string& line : applied.refusals) message += "\n" + line;
        ui::MessageBox(message);
    }
    is_dvi_file = parsed.is_dvi_file;
    return 1;
}

}  // namespace

int ReadProjectFile(std::istream& in, bool& is_dvi_file, ProjectData& project, const std::string& file_name,
                    std::size_t size_hint, NewAlleleAsker ask_new_allele) {
    is_dvi_file = false;
    try {
        return ReadWholeFile(in, is_dvi_file, project, file_name, size_hint, std::move(ask_new_allele));
    } catch (const std::bad_alloc&) {
        // A file larger than the memory can hold (hundreds of thousands of pedigrees, say) is refused
        // with a word, instead of ending the program with the user's work unsaved.
        is_dvi_file = false;
        ui::MessageBox((file_name.empty() ? std::string("The project file") : file_name) +
                       " cannot be opened: there is not enough memory to hold what it contains. Nothing of it was "
                       "read.");
        return -1;
    }
}
