// Names no one would type but files can hold: a name of 200 KB (letters, accents and a long run of
// marks), a name made only of combining marks, one made only of characters that show nothing. Every
// table import takes each as a name like any other: nothing else of the file is lost, no name's bytes
// change, the rows of such names are found again by the next import, and a saved project gives them
// back as they are.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/project/reference_family.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "io/imports/dna_import.h"
#include "io/imports/reference_family_table.h"
#include "project_round_trip.h"

using namespace import_test;
using V = std::vector<std::string>;

namespace {

// 200 KB: accented letters and, in the middle, a run of marks of two classes that canonical ordering
// must sort.
std::string LongName() {
    std::string name = "Long ";
    while (name.size() < 100000) name += "Ren\xC3\xA9" "e ";
    name += "e";
    while (name.size() < 200000) name += "\xCC\x81\xCC\x96";
    return name;
}

std::vector<std::string> UnusualNames() {
    return {LongName(), "\xCC\x81\xCC\x96\xCC\x81", "\xE2\x80\x8B\xE2\x81\xA0\xE2\x80\x8B", "Anna"};
}

std::vector<std::string> NamesOf(const ItemList<PersonRecord>& persons) {
    std::vector<std::string> names;
    for (const PersonRecord& p : persons) names.push_back(p.name);
    return names;
}

}  // namespace

TEST(UnusualNames, TheDnaTableKeepsEveryNameAndEveryRow) {
    const std::vector<std::string> names = UnusualNames();
    std::string table = "Sample id\tAMEL 1\tAMEL 2\tvWA 1\tvWA 2\t\n";
    for (const std::string& name : names) table += name + "\tX\tX\t17\t18\t\n";
    for (const int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        auto project = StandardProject();
        ItemList<PersonRecord>& list = kind == 1 ? project->persons : project->unidentified_persons;
        TempFile file(table, "unusual.txt");
        ScriptedQuestions q;
        ImportDnaFile(file.path(), q, kind, *project);
        q.ExpectDone();
        EXPECT_EQ(q.told, V{});
        EXPECT_EQ(NamesOf(list), names);
        for (const PersonRecord& person : list) EXPECT_EQ(person.dna.GetCount(), 1);
        project->SetMode(kind == 1 ? project_file::kModeCase : project_file::kModeDvi);
        EXPECT_EQ(RoundTripDifference(*project), "");
        // Imported again, each row is its person: the same name, byte for byte. (The long name is left
        // out here: it is shown in the questions, and showing it is not what this test is about.)
        std::string short_names = "Sample id\tAMEL 1\tAMEL 2\tvWA 1\tvWA 2\t\n";
        for (std::size_t k = 1; k < names.size(); ++k) short_names += names[k] + "\tX\tX\t17\t18\t\n";
        TempFile again_file(short_names, "again.txt");
        PermissiveQuestions again;
        ImportDnaFile(again_file.path(), again, kind, *project);
        EXPECT_EQ(NamesOf(list), names);
    }
}

TEST(UnusualNames, TheFamilyTableKeepsEveryNameAndEveryRow) {
    const std::vector<std::string> names = UnusualNames();
    std::string table = "Family id\tSample id\tAMEL 1\tAMEL 2\tvWA 1\tvWA 2\n";
    for (const std::string& name : names) table += name + "\t" + name + "\tX\tX\t17\t18\n";
    auto project = StandardProject();
    TempFile file(table);
    ScriptedQuestions q;
    ASSERT_TRUE(ReadReferenceFamilyTable(*project, file.path(), q));
    EXPECT_EQ(q.told, V{});
    std::vector<std::string> families;
    for (const ReferenceFamily& family : project->reference_families) {
        families.push_back(family.name);
        EXPECT_EQ(NamesOf(family.persons), V{family.name});
        EXPECT_EQ(family.persons.GetAt(1)->dna.GetCount(), 1);
    }
    EXPECT_EQ(families, names);
    project->SetMode(project_file::kModeDvi);
    EXPECT_EQ(RoundTripDifference(*project), "");
}
