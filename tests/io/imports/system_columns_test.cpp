// Headers naming one allele system in two columns, and files that are no text, in every table
// whose columns name systems: the import refuses the file naming it, the line and the columns,
// and the project is as it was.

#include "io/imports/system_columns.h"

#include <gtest/gtest.h>

#include <functional>

#include "import_temp_file.h"
#include "import_test_support.h"
#include "io/imports/dna_import.h"
#include "io/imports/dna_table_import.h"
#include "io/imports/reference_family_keyword.h"
#include "io/imports/reference_family_table.h"
#include "project_snapshot.h"

using namespace import_test;

namespace {

using Reader = std::function<void(ProjectData&, const std::string&, ImportQuestions&)>;

void ExpectRefused(const Reader& read, const std::string& content, const std::string& told) {
    SCOPED_TRACE(content);
    auto project = StandardProject();
    const std::string before = WholeProjectSnapshot(*project);
    TempFile file(content, "f.txt");
    ScriptedQuestions q;
    read(*project, file.path(), q);
    q.ExpectDone();
    ASSERT_FALSE(q.told.empty());
    EXPECT_EQ(q.told.back(), told);
    EXPECT_EQ(WholeProjectSnapshot(*project), before);
}

const Reader kKeywordFile = [](ProjectData& p, const std::string& path, ImportQuestions& q) {
    EXPECT_FALSE(ReadReferenceFamilyKeywordFile(p, path, q));
};
const Reader kFamilyTable = [](ProjectData& p, const std::string& path, ImportQuestions& q) {
    EXPECT_FALSE(ReadReferenceFamilyTable(p, path, q));
};
const Reader kRelationTable = [](ProjectData& p, const std::string& path, ImportQuestions& q) {
    EXPECT_FALSE(ReadReferenceFamilyRelationTable(p, path, q));
};
const Reader kDnaTable = [](ProjectData& p, const std::string& path, ImportQuestions& q) {
    EXPECT_EQ(ImportDnaFile(path, q, 1, p), kDnaTableStopped);
};

std::string Columns(int a, const std::string& first, int b, const std::string& second) {
    return "f.txt, line 1: columns " + std::to_string(a) + " \"" + first + "\" and " + std::to_string(b) + " \"" +
           second + "\" name one system. The file is malformed; nothing was imported.";
}

}  // namespace

TEST(SystemColumns, OneSystemInTwoColumnsIsMalformed) {
    ExpectRefused(kKeywordFile,
                  "Sample id\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\td3s1358 1\td3s1358 2\nA\t14\t15\t16\t17\t14\t15\n",
                  Columns(2, "D3S1358", 6, "d3s1358"));
    ExpectRefused(kKeywordFile, "Sample id\tvWA 1\tvWA 2\tvWA 1\tvWA 2\nA\t16\t17\t16\t18\n", Columns(2, "vWA", 4, "vWA"));
    ExpectRefused(kFamilyTable,
                  "Family id\tSample id\tD3S1358 1\tD3S1358 2\tD3S1358 1\tD3S1358 2\nF1\tA\t14\t15\t16\t17\n",
                  Columns(3, "D3S1358", 5, "D3S1358"));
    ExpectRefused(kFamilyTable, "Family id\tSample id\tPenta E\tvWA\tPENTA_E\nF1\tA\t5,7\t16,17\t5,12\n",
                  Columns(3, "Penta E", 5, "PENTA_E"));
    ExpectRefused(kRelationTable, "Family id\tRelation\tSample id\tvWA\tVWA\nF1\t[Mother]\tA\t16,17\t16,18\n",
                  Columns(4, "vWA", 5, "VWA"));
    ExpectRefused(kDnaTable, "Sample id\tAMEL\tD3S1358\tvWA\tD3s1358\nA\tX,Y\t14,15\t16,17\t16,17\n",
                  Columns(3, "D3S1358", 5, "D3s1358"));
    // Two columns of one system unknown to the database are one system still.
    ExpectRefused(kFamilyTable, "Family id\tSample id\tTPOX\tD3S1358\ttpox\nF1\tA\t8,9\t14,15\t8,9\n",
                  Columns(3, "TPOX", 5, "tpox"));
}

TEST(SystemColumns, FilesThatAreNoTextAreRefused) {
    const std::string nul = "f.txt, line 2: a NUL byte: this is not a text file. Nothing of the file was read.";
    // A keyword file that is binary once made a family of members named with control characters.
    ExpectRefused(kKeywordFile, "Sample id\tD3S1358 1\tD3S1358 2\n" + std::string(1, '\0') + "\x12\x05\tELF\t\x7f\n", nul);
    ExpectRefused(kKeywordFile, "Sample id\tD3S1358 1\tD3S1358 2\n[Mother]\nM\x1b[0m\t14\t15\n",
                  "f.txt, line 3: the control character 0x1B where names stand: this is not a text file. Nothing "
                  "of the file was read.");
    ExpectRefused(kFamilyTable, "Family id\tSample id\tvWA\nF" + std::string(1, '\0') + "\tA\t16,17\n", nul);
    ExpectRefused(kDnaTable, "Sample id\tvWA\nA" + std::string(1, '\0') + "\t16,17\n", nul);
}

TEST(SystemColumns, DistinctColumnsPass) {
    EXPECT_EQ(RepeatedSystemColumns({{"D3S1358", 2, 1}, {"vWA", 3, 2}, {"", 4, -1}, {"", 5, -1}, {"TPOX", 6, -1}}, "f"),
              "");
}
