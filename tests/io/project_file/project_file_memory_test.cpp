// A project file whose pedigrees do not fit in the memory: refused with a message, the program and
// the user's project going on, instead of ending in std::terminate.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "address_space_limit.h"
#include "core/project/case_edits.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_bridge.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer_text.h"
#include "ui/headless/headless_host.h"

namespace {

// Three persons and `count` pedigrees with two extra persons and two relations each.
std::string ManyPedigreesText(int count) {
    ProjectData project;
    auto* db = new FrequencyDatabase("DB");
    auto* system = new AlleleSystem("S1");
    system->alleles.Append(new AlleleRecord("10", 0.5));
    system->alleles.Append(new AlleleRecord("11", 0.5));
    db->systems.Append(system);
    project.databases.Append(db);
    project.active_database = 1;
    EXPECT_TRUE(project.ReloadSystems());
    project.SetMode(1);
    EXPECT_EQ(AddCasePerson(project, "Mother", 0, -1, false), 0);
    EXPECT_EQ(AddCasePerson(project, "Father", 1, -1, false), 0);
    EXPECT_EQ(AddCasePerson(project, "Child", 0, -1, false), 0);
    EXPECT_EQ(AddCasePedigree(project, "Pedigree", 1, 1), 0);
    EXPECT_EQ(AddPedigreeRelation(project, 1, 3, 0, false), 0);  // the extra woman is the mother's mother
    EXPECT_EQ(AddPedigreeRelation(project, 1, 4, 2, false), 0);  // the extra man is the child's father
    project_file::Content content = project_file::ContentFromProject(project);
    const project_file::Pedigree one = content.pedigrees.front();
    content.pedigrees.assign(static_cast<std::size_t>(count), one);
    for (int i = 0; i < count; ++i) content.pedigrees[static_cast<std::size_t>(i)].name = "P" + std::to_string(i + 1);
    return project_file::RenderProjectFile(content);
}

using address_space::kSanitized;
using address_space::VirtualBytes;

}  // namespace

TEST(ProjectFileMemoryDeathTest, PedigreesBeyondTheMemoryAreRefusedWithAMessage) {
    if (kSanitized) GTEST_SKIP() << "the sanitizer's shadow memory does not live under an address-space limit";
    // 200,000 pedigrees take some hundreds of MB as records and engine pedigrees; the reading gets
    // 100 MB more address space than the process has. It must come back with its message (exit 0).
    EXPECT_EXIT(
        {
            const std::string text = ManyPedigreesText(200000);
            ui::headless::HeadlessHost host;
            std::string shown;
            host.message_pilot = [&shown](const std::string& message, unsigned) {
                shown = message;
                return ui::IDOK;
            };
            ProjectData project;
            std::istringstream in(text);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(VirtualBytes() + 100LL * 1000 * 1000);
            if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(3);
            bool dvi = true;
            const int result = ReadProjectFile(in, dvi, project, "many.gnr");
            std::cerr << shown << std::endl;
            std::exit(result == -1 && !dvi && shown.find("not enough memory") != std::string::npos ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "many.gnr cannot be opened: there is not enough memory");
}
