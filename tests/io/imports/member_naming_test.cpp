// Every import into a reference family names a new member by the one rule of the family editor
// (new_member_name.h): without the blanks around, free of the members' names, never like an entry of
// the person lists ("Missing person", "Extra Male 2"). A sample whose name is like an entry is left
// out and listed, whether the file names it so or a relation the import cannot place makes its name
// so; a sample whose name a member holds takes a free name; and every notice that says which name a
// sample is held as names the member the import made.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/project/fixed_person_entries.h"
#include "core/project/message_name.h"
#include "core/project/person_record.h"
#include "import_readers.h"
#include "import_temp_file.h"
#include "import_test_support.h"

using namespace import_test;
using V = std::vector<std::string>;

namespace {

struct Case {
    const char* name;
    Reader reader;
    std::string file;
    V members;  // the members of the family the samples go to ("Fam", the file's, or the specimen's)
    V told;     // what the import said, in order
};

const std::string kAt3 = " (file names.txt, line 3)";
const std::string kTable = "Sample id\tD3S1358 1\tD3S1358 2\n";
const std::string kGenemapper = "Sample\tMarker\tAllele 1\tAllele 2\n";
const std::string kFamilies = "Family id\tSample id\tD3S1358 1\tD3S1358 2\n";
const std::string kRelations = "Family id\t[Relation]\tSample id\tD3S1358 1\tD3S1358 2\n";

std::string Specimen(const std::string& id, const std::string& category) {
    return "<SPECIMEN>\n<SPECIMENID>" + id + "</SPECIMENID>\n<SPECIMENCATEGORY>" + category +
           "</SPECIMENCATEGORY>\n<LOCUS>\n<LOCUSNAME>D3S1358</LOCUSNAME>\n<ALLELEVALUE>15</ALLELEVALUE>\n"
           "</LOCUS>\n</SPECIMEN>\n";
}

std::string Notes(const V& items) {
    std::string text = "Not understood or not imported:";
    for (const std::string& item : items) text += "\n" + item;
    return text;
}

std::string Renamed(const V& items) {
    std::string text = "Members of a reference family must differ in more than letter case; new members were named "
                       "otherwise:";
    for (const std::string& item : items) text += "\n" + item;
    return text;
}

std::string EntryNote(const std::string& sample, const std::string& entry, const std::string& shown_for) {
    return "\"" + sample + "\" was not imported: a member cannot be named so, as it is the same name as \"" + entry +
           "\", " + shown_for;
}

const std::string kForMissing = "which the pedigrees show for the missing person";
const std::string kForExtra = "which the pedigrees show for an extra person";

}  // namespace

TEST(MemberNaming, NoImportMakesAMemberNamedLikeAnEntryAndEachNoticeNamesTheMemberMade) {
    const Case cases[] = {
        // A DNA table, a Genemapper export and CODIS profiles into family "Fam", which holds "Extra
        // Male": "extra male" is a new sample (the lists into a family find members as written), and a
        // new member of that name would be "extra male 2", an extra person's entry.
        {"table into a family", Reader::kDnaFile,
         kTable + "extra male\t15\t16\nExtra Male 2\t15\t15\n  Anna \t14\t14\n",
         {"Extra Male F", "extra male (2) F", "Anna F"},
         {"No gender information in file (file names.txt, line 1)",
          Renamed({"names.txt, line 2: \"extra male\" is held as \"extra male (2)\""}),
          Notes({EntryNote("Extra Male 2", "Extra Male 2", kForExtra) + kAt3})}},
        {"Genemapper into a family", Reader::kDnaFile,
         kGenemapper + "extra male\tD3S1358\t15\t16\nMissing Person\tD3S1358\t14\t14\n",
         {"Extra Male F", "extra male (2) F"},
         {Renamed({"names.txt, line 2: \"extra male\" is held as \"extra male (2)\""}),
          Notes({EntryNote("Missing Person", "Missing person", kForMissing) + kAt3})}},
        {"CODIS profiles into a family", Reader::kDnaFile,
         kCodisXmlStart + Specimen("extra male", "Biological Child") + Specimen("Virtual person", "Biological Child") +
             "</CODISIMPORTFILE>\n",
         {"Extra Male F", "extra male (2) F"},
         {Renamed({"names.xml, line 4: \"extra male\" is held as \"extra male (2)\""}),
          Notes({EntryNote("Virtual person", "Virtual person",
                           "which the reference pedigree shows for the missing person") +
                 " (file names.xml, line 12)"})}},
        // The keyword file adds every line as a new member: a second "Extra Male" is no "Extra Male 2".
        {"keyword file: two samples of one name", Reader::kKeywordFile,
         kTable + "Extra Male\t15\t16\nExtra Male\t15\t15\nMissing person\t14\t14\n  Anna \t14\t14\n",
         {"Extra Male F", "Extra Male (2) F", "Anna F"},
         {Notes({"The sample \"Extra Male\" is held as \"Extra Male (2)\" (file names.txt, line 3)",
                 EntryNote("Missing person", "Missing person", kForMissing) + " (file names.txt, line 4)"})}},
        // A relation that is no keyword goes into the name in a family without a template: "Missing"
        // of relation "person" would be "Missing person".
        {"relation table: a relation that makes an entry", Reader::kFamilyRelationTable,
         kRelations + "F1\tperson\tMissing\t15\t16\nF1\tMale 2\tExtra\t15\t15\nF1\tfriend\tAnna\t14\t14\n",
         {"Anna friend F"},
         {Notes({"The sample \"Missing\" of relation \"person\" was not imported: a member cannot be named \"Missing "
                 "person\", as it is the same name as \"Missing person\", " +
                     kForMissing + " (file names.txt, line 2)",
                 "The sample \"Extra\" of relation \"Male 2\" was not imported: a member cannot be named \"Extra "
                 "Male 2\", as it is the same name as \"Extra Male 2\", " +
                     kForExtra + kAt3,
                 "The relation \"friend\" of \"Anna\" is not understood or cannot be placed; the sample has no "
                 "relation and is held as \"Anna friend\" (file names.txt, line 4)"})}},
        // Once the family has its template, the sample keeps its own name: "Missing" is a member.
        {"relation table: the same relation once the family has a template", Reader::kFamilyRelationTable,
         kRelations + "F1\t[Mother]\tM1\t15\t16\nF1\tperson\tMissing\t15\t15\n",
         {"M1 F", "Missing F"},
         {Notes({"The relation \"person\" of \"Missing\" is not understood or cannot be placed; the sample has no "
                 "relation" +
                 kAt3})}},
        {"family table: samples named like entries", Reader::kFamilyTable,
         kFamilies + "F1\tA\t15\t16\nF1\t extra Male 1\t15\t15\nF1\tSelect child...\t14\t14\n",
         {"A F"},
         {Notes({EntryNote(" extra Male 1", "Extra Male 1", kForExtra) + kAt3,
                 EntryNote("Select child...", "Select child...",
                           "which the child list shows before a person is chosen") +
                     " (file names.txt, line 4)"})}},
        // A CODIS family is named after its specimen; a sibling's linking parents are named freely.
        {"CODIS families", Reader::kCodisFamilies,
         kCodisXmlStart + Specimen("Missing person", "Biological Child") + Specimen(" Father ", "Biological Sibling") +
             "</CODISIMPORTFILE>\n",
         {"Father F", "Father 2 M", "Mother F"},
         {Notes({EntryNote("Missing person", "Missing person", kForMissing) + " (file names.xml, line 4)"})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = StandardProject();
        auto family = std::make_unique<ReferenceFamily>("Fam");
        family->persons.Append(std::make_unique<PersonRecord>("Extra Male"));
        project->reference_families.Append(std::move(family));
        const bool xml = c.file.rfind("<?xml", 0) == 0;
        TempFile file(c.file, xml ? "names.xml" : "names.txt");
        FormatAnswers q;
        TypedSampleLists unused;
        ReadWith(c.reader, file.path(), q, *project, 8, unused);
        EXPECT_EQ(q.told, c.told);
        EXPECT_EQ(q.asked, V{});
        // The family the samples went to: "Fam", or the one the import made.
        const ReferenceFamily& target = *project->reference_families.GetAt(project->reference_families.GetCount());
        V members;
        for (const PersonRecord& p : target.persons) members.push_back(p.name + (p.sex ? " M" : " F"));
        EXPECT_EQ(members, c.members);
        // No member the import made is named like an entry; "Fam"'s own "Extra Male" is none either.
        for (const ReferenceFamily& f : project->reference_families)
            for (const PersonRecord& p : f.persons) EXPECT_EQ(FixedPersonEntry(p.name), "") << p.name;
    }
}
