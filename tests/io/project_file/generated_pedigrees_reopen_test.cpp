// Generated pedigrees saved and opened again: the same file byte for byte, every record at the
// engine pedigree of its position holding the same persons and links, and the same priors and
// likelihoods, bit for bit. Opening adds pedigrees one by one and enters the known relations after
// them; neither may move a pedigree or its number.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "core/project/engine_wrappers.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_writer.h"
#include "project_reopen.h"
#include "ui/headless/headless_host.h"

namespace {

// Holds one engine run's output: a prior per pedigree, a likelihood per pedigree and system, and
// the status code, which stays -1 unless the engine writes it.
struct Computed {
    std::vector<double> priors;
    std::vector<double> likelihoods;
    int code = -1;
};

// Sizes both buffers from engine 0's own pedigree and system counts before the call fills them in
// place, so two projects whose engines differ in either count give vectors of different lengths.
Computed Compute(ProjectData& project) {
    kinship_engine* e = project.GetEngine(0);
    const CalculationParameters& p = *project.GetParameters();
    Computed out;
    out.priors.assign(static_cast<std::size_t>(e->pedigrees.pedigree_count), 0.0);
    // One likelihood per pedigree and system: with the two systems below and, say, 60 pedigrees,
    // 120 entries.
    out.likelihoods.assign(static_cast<std::size_t>(e->pedigrees.pedigree_count) * e->system_count, 0.0);
    engine_compute_checked(e, 1, -1, p.generation_parameter, p.inbreeding, p.promiscuity, p.theta, p.max_generations,
                           out.priors.data(), out.likelihoods.data(), &out.code);
    return out;
}

// Mother, alleged father and child typed at two systems, the mother known; every pedigree with up
// to one extra female and one extra male, less one from the middle.
std::unique_ptr<ProjectData> GeneratedCase() {
    auto project = std::make_unique<ProjectData>();
    auto* db = new FrequencyDatabase("DB");
    for (const char* name : {"S1", "S2"}) {
        auto* system = new AlleleSystem(name);
        // The four frequencies sum to exactly 1 (0.125 + 0.25 + 0.5 + 0.125).
        for (const auto& [allele, frequency] : {std::pair{"10", 0.125}, {"11", 0.25}, {"12", 0.5}, {"13", 0.125}})
            system->alleles.Append(new AlleleRecord(allele, frequency));
        system->female_model = 1;
        system->male_model = 1;
        system->male_rate = 0.002;
        db->systems.Append(system);
    }
    project->databases.Append(db);
    project->active_database = 1;
    *project->GetParameters() = project->opening_parameters;
    // Systems are reloaded only after the database is appended and made active, so the case
    // persons below can be typed at S1 and S2.
    EXPECT_TRUE(project->ReloadSystems());
    project->SetMode(1);
    EXPECT_EQ(AddCasePerson(*project, "Mother", 0, 1960, false), 0);
    EXPECT_EQ(AddCasePerson(*project, "Alleged father", 1, 1958, false), 0);
    EXPECT_EQ(AddCasePerson(*project, "Child", 0, 1990, false), 0);
    // Indexed as [person][system][allele]; person p + 1 and system s + 1 in the calls below.
    const int typings[3][2][2] = {{{1, 2}, {3, 3}}, {{3, 4}, {1, 2}}, {{2, 3}, {3, 1}}};
    for (int p = 0; p < 3; ++p)
        for (int s = 0; s < 2; ++s) EXPECT_EQ(SetCaseGenotype(*project, p + 1, s + 1, typings[p][s][0], typings[p][s][1]), 0);
    EXPECT_EQ(AddKnownRelation(*project, 1, 3), 0);
    EXPECT_EQ(GenerateCasePedigrees(*project, 1, 1), 0);
    // After this removal the test still expects indices to run 0, 1, 2 without a gap, in both the
    // built and the reopened project.
    EXPECT_EQ(RemoveCasePedigree(*project, 7), 0);
    return project;
}

// Read in binary so the comparison is byte for byte, with no line-ending translation.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GeneratedPedigrees, SavedAndOpenedGiveTheSameFileNumberingAndLikelihoods) {
    ui::headless::HeadlessHost host;
    const std::unique_ptr<ProjectData> project = GeneratedCase();
    // Many pedigrees, so that a shift in numbering after the removed one would show at many
    // positions.
    ASSERT_GT(project->pedigrees.GetCount(), 50);
    // The process id keeps concurrent runs from writing the same temporary file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("genarium-generated-" + std::to_string(::getpid()) + ".gnr"))
                                 .string();
    ASSERT_EQ(WriteProjectFile(*project, path), 0);
    const std::string written = FileText(path);
    const std::unique_ptr<ProjectData> opened = project_reopen::Open(path);
    ASSERT_NE(opened, nullptr);
    // Writing the reopened project over the same path lets the second read be compared with the
    // first text.
    ASSERT_EQ(WriteProjectFile(*opened, path), 0);
    EXPECT_EQ(FileText(path), written);
    std::filesystem::remove(path);

    // Engine-side sets, compared by position to check that neither adding pedigrees nor entering
    // relations moved one.
    const pedigree_set& before = project->GetEngine(0)->pedigrees;
    const pedigree_set& after = opened->GetEngine(0)->pedigrees;
    ASSERT_EQ(opened->pedigrees.GetCount(), project->pedigrees.GetCount());
    ASSERT_EQ(after.pedigree_count, before.pedigree_count);
    auto record = opened->pedigrees.begin();
    int position = 0;
    for (const PedigreeRecord& original : project->pedigrees) {
        SCOPED_TRACE(original.name);
        EXPECT_EQ(record->name, original.name);
        EXPECT_EQ(original.index, position);
        EXPECT_EQ(record->index, position);
        // The record's index must also be its slot in the engine set, so the engine pedigree is
        // looked up by the same position.
        EXPECT_TRUE(pedigree_equal(pedigree_set_at(&after, position), pedigree_set_at(&before, position)));
        ++record;
        ++position;
    }

    const Computed a = Compute(*project);
    const Computed b = Compute(*opened);
    ASSERT_EQ(a.code, 0);
    ASSERT_EQ(b.code, 0);
    // Vectors of doubles compare with ==, so priors and likelihoods must agree bit for bit.
    EXPECT_EQ(b.priors, a.priors);
    EXPECT_EQ(b.likelihoods, a.likelihoods);
    host.Finish();
}

}  // namespace
