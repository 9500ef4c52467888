#include "io/reports/case_dna_export.h"

#include <gtest/gtest.h>

#include "io/reports/report_case.h"
#include "ui/headless/headless_host.h"
#include "file_test_support.h"

using ui::headless::HeadlessHost;

TEST(ExportCaseProfiles, SmallCaseMatchesTheExpectedFile) {
    HeadlessHost host;
    auto project = MakeReportCase();
    const std::string path = TestOutputFolder("ExportCaseProfiles.SmallCase") + "/trio.txt";
    EXPECT_EQ(ExportCaseProfiles(path, *project), 0);
    EXPECT_EQ(ReadWholeFile(path), ReadFixture("trio_dna_export.txt"));
    host.Finish();
}

TEST(ExportCaseProfiles, OnlyObservedSystemsAndBlankCells) {
    auto project = MakeReportCase();
    auto* db = project->GetActiveDatabase();
    db->systems.InsertAt(1, new AlleleSystem("TPOX"));  // nobody typed: no columns
    for (PersonRecord& person : project->persons)
        for (DnaObservation& observation : person.dna) ++observation.system;
    project->persons.GetAt(3)->dna.RemoveAt(1);           // the alleged father lacks D3S1358
    AddPerson(project->persons, "No DNA", 1, -1, false, {});
    // Allele position 0 gives the no-allele text the import reads back as none.
    project->persons.GetAt(2)->dna.GetAt(2)->allele2 = 0;
    // A second observation of a system: the first one is written.
    project->persons.GetAt(1)->dna.Append(new DnaObservation(2, 3, 3));
    EXPECT_EQ(ComposeCaseProfiles(*project),
              "Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\t\n"
              "Mother\tX\tX\t15\t16\t17\t18\t\n"
              "Child\tX\tY\t15\t17\t17\t-\t\n"
              "Alleged father\tX\tY\t \t \t18\t18\t\n"
              "No DNA\tX\tY\t \t \t \t \t\n");
}

TEST(ExportCaseProfiles, UnopenableFileIsReported) {
    HeadlessHost host;
    auto project = MakeReportCase();
    const std::string folder = TestOutputFolder("ExportCaseProfiles.Unopenable");
    host.script()
        .message(test_files::OutputFailure(test_files::NoFolderReason(folder + "/missing", "x.txt")))
        .expect_caption("Genarium");
    EXPECT_EQ(ExportCaseProfiles(folder + "/missing/x.txt", *project), -1);
    host.Finish();
}
