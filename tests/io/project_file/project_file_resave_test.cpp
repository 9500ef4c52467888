// A project saved and opened again, and again: every value the project holds comes back, and
// nothing moves from one save to the next.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../project_round_trip.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_bridge.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer_text.h"
#include "ui/headless/headless_host.h"

namespace {

AlleleSystem* AddSystem(FrequencyDatabase& db, const std::string& name, const std::vector<double>& frequencies) {
    auto s = std::make_unique<AlleleSystem>(name);
    s->female_model = s->male_model = 1;
    int allele = 10;
    for (double f : frequencies) s->alleles.Append(new AlleleRecord(std::to_string(allele++), f));
    AlleleSystem* raw = s.get();
    db.systems.Append(std::move(s));
    return raw;
}

std::string Saved(const ProjectData& project) {
    return project_file::RenderProjectFile(project_file::ContentFromProject(project));
}

// Opened as File > Open opens it; every message shown is kept.
std::unique_ptr<ProjectData> Opened(const std::string& text, std::vector<std::string>* shown = nullptr) {
    ui::headless::HeadlessHost host;
    host.message_pilot = [](const std::string&, unsigned) { return ui::IDOK; };
    auto project = std::make_unique<ProjectData>();
    std::istringstream in(text);
    bool is_dvi = false;
    const int result = ReadProjectFile(in, is_dvi, *project, "x.gnr");
    if (shown != nullptr) *shown = host.transcript().Texts("message");
    EXPECT_EQ(result, 1) << text;
    return project;
}

// The minimum allele frequency of a system of a database that is not the active one (a frequency table
// imported beside the case's database) comes back from the file; older files without it still open.
TEST(ProjectFileResave, MinimumAlleleFrequencyOfAnotherDatabaseIsKept) {
    ProjectData project;
    auto active = std::make_unique<FrequencyDatabase>("Case DB");
    AddSystem(*active, "S", {0.5, 0.5})->minor_allele_frequency = 0.001;
    project.databases.Append(std::move(active));
    auto other = std::make_unique<FrequencyDatabase>("Imported");
    AddSystem(*other, "T", {0.25, 0.75})->minor_allele_frequency = 0.002;
    AddSystem(*other, "U", {0.5, 0.5});
    project.databases.Append(std::move(other));
    project.active_database = 1;

    const std::string text = Saved(project);
    EXPECT_NE(text.find("\nDropoutProbability= 0\t(Minor allele frequency = 0.002 )\n"), std::string::npos) << text;
    std::vector<std::string> shown;
    auto back = Opened(text, &shown);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(back->databases.GetCount(), 2);
    EXPECT_EQ(back->databases.GetAt(2)->systems.GetAt(1)->minor_allele_frequency, 0.002);
    EXPECT_EQ(back->databases.GetAt(2)->systems.GetAt(2)->minor_allele_frequency, 0.0);
    EXPECT_EQ(back->databases.GetAt(1)->systems.GetAt(1)->minor_allele_frequency, 0.001);
    EXPECT_EQ(RoundTripDifference(project), "");

    // A file written before the note: the line holds the dropout probability alone.
    std::string older = text;
    older.replace(older.find("\t(Minor allele frequency = 0.002 )"), 34, "");
    EXPECT_EQ(Opened(older)->databases.GetAt(2)->systems.GetAt(1)->minor_allele_frequency, 0.0);
}

// Frequencies are written with ten digits and scaled on reading when they do not add up to 1. What the
// file's digits already give as 1 is taken as written: scaled on every reading, a third of each, written
// 0.3333333333, would come back as 0.3333333334, then as 0.3333333333, and so on at every save.
TEST(ProjectFileResave, FrequenciesStayAsTheyAreFromOneSaveToTheNext) {
    ProjectData project;
    auto db = std::make_unique<FrequencyDatabase>("DB");
    AddSystem(*db, "Thirds", {1.0 / 3, 1.0 / 3, 1.0 / 3});
    AddSystem(*db, "Sevenths", {1.0 / 7, 2.0 / 7, 4.0 / 7});
    AddSystem(*db, "Counts", {3, 5, 11});  // not frequencies yet: scaled on the first reading
    AlleleSystem* silent = AddSystem(*db, "Silent", {0.3, 0.3, 0.3});
    silent->silent_frequency = 0.1;
    project.databases.Append(std::move(db));
    auto other = std::make_unique<FrequencyDatabase>("Other");
    AddSystem(*other, "Thirds", {1.0 / 3, 1.0 / 3, 1.0 / 3});
    project.databases.Append(std::move(other));
    project.active_database = 1;

    std::string text = Saved(project);
    std::vector<std::string> saves;
    for (int i = 0; i < 4; ++i) {
        text = Saved(*Opened(text));
        saves.push_back(text);
    }
    EXPECT_EQ(saves[1], saves[0]);
    EXPECT_EQ(saves[3], saves[0]);
    EXPECT_NE(saves[0].find("\n\"10\"\n0.3333333333\n"), std::string::npos) << saves[0];
    EXPECT_NE(saves[0].find("\n\"10\"\n0.1578947368\n"), std::string::npos) << saves[0];  // 3 / 19
}

}  // namespace
