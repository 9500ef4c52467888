#include "io/project_file/project_file_writer.h"

#include "core/project/project_data.h"
#include "io/project_file/project_file_bridge.h"
#include "io/project_file/project_file_output.h"
#include "io/project_file/project_file_writer_text.h"

std::string ProjectFileText(const ProjectData& project) {
    return project_file::RenderProjectFile(project_file::ContentFromProject(project));
}

int WriteProjectFile(const ProjectData& project, const std::string& path, std::string* error_text,
                     WriteFailure* failure) {
    if (project.databases.GetCount() == 0) return -1;
    FileWriter file(path);
    if (file.Open()) {
        // Written line by line through a buffer of one block: the text of a large project is never held
        // whole, nor is its familial-search database copied (its records are written one by one).
        const project_file::Content content = project_file::ContentFromProject(project, false);
        const project_file::ProfileSource database = project_file::FamilialDatabaseSource(project);
        project_file::TextOutput out(file);
        project_file::WriteProjectText(content, out, &database);
        out.Finish();
        file.Commit();
    }
    if (failure != nullptr) *failure = file.Result().failure;
    if (file.Result().ok()) return 0;
    if (error_text != nullptr) *error_text = file.Result().reason;
    return -2;
}
