// The file layout written out by hand, line by line, from the format's grammar: the writer must produce
// exactly these bytes for small projects of each mode, and the reader must take them (and the older
// layouts) back into the same project.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "core/project/project_data.h"
#include "io/project_file/project_file_parser.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer_text.h"
#include "io/project_file/project_file_writer.h"
#include "ui/headless/headless_host.h"

namespace {

AlleleSystem* System(FrequencyDatabase& db, const std::string& name, int female_model, int male_model,
                     std::initializer_list<std::pair<const char*, double>> alleles) {
    auto s = std::make_unique<AlleleSystem>(name);
    s->female_model = female_model;
    s->male_model = male_model;
    for (const auto& [n, f] : alleles) s->alleles.Append(new AlleleRecord(n, f));
    AlleleSystem* raw = s.get();
    db.systems.Append(std::move(s));
    return raw;
}

DnaObservation* Typing(PersonRecord& p, int system, int a1, int a2, double h1 = 0, double h2 = 0) {
    auto* d = new DnaObservation(system, a1, a2);
    d->peak_height1 = h1;
    d->peak_height2 = h2;
    p.dna.Append(d);
    return d;
}

std::unique_ptr<ProjectData> ReadText(const std::string& text, int expected = 1) {
    auto p = std::make_unique<ProjectData>();
    std::istringstream in(text);
    bool dvi = false;
    EXPECT_EQ(ReadProjectFile(in, dvi, *p), expected);
    return p;
}

// Three databases, the second active; two persons with peak heights, one with a typing that lacks an
// allele; a known relation; pedigrees with an extra person and an identity link; a silent allele in the
// first system, after which every real carries 10 significant digits.
std::unique_ptr<ProjectData> CaseProject() {
    auto p = std::make_unique<ProjectData>();
    p->mode = 1;
    p->notes = "N";
    p->logistic_dropout = true;
    p->GetParameters()->theta = 0.0001;

    auto first = std::make_unique<FrequencyDatabase>("First");
    first->theta = 0.01;
    AlleleSystem* x = System(*first, "X", 2, 4, {{"x y", 1.0}});
    x->female_rate = 0.001;
    x->male_rate = 0.002;
    x->female_range = 0.3;
    x->male_range = 0.4;
    x->female_second_rate = 5e-06;  // model 2: not written
    x->male_second_rate = 3e-06;
    x->database_size = 100;
    System(*first, "E", 1, 1, {});
    p->databases.Append(std::move(first));

    auto second = std::make_unique<FrequencyDatabase>("Second");
    second->theta = 0.05;
    AlleleSystem* s1 = System(*second, "S1", 5, 3, {{"9", 0.4}, {"10", 0.5876543211}});
    s1->female_rate = 0.00123456789;
    s1->male_rate = 0.002;
    s1->female_range = 0.15;
    s1->male_range = 0.25;
    s1->female_second_rate = 1.5e-06;
    s1->male_second_rate = 7e-06;  // model 3: "0.0"
    s1->silent_frequency = 0.0123456789;
    s1->database_size = 800;
    s1->dropout_probability = 0.05;
    s1->minor_allele_frequency = 0.001;
    AlleleSystem* s2 = System(*second, "S2", 1, 1, {{"a", 0.5}, {"b", 0.5}});
    s2->female_rate = 0.0012345678901;
    s2->male_rate = 0.00012345678912;
    s2->female_range = 0.7;  // model 1: "0.1"
    p->databases.Append(std::move(second));
    p->databases.Append(std::make_unique<FrequencyDatabase>("Third"));
    p->active_database = 2;

    auto* a = new PersonRecord("A", 1, false, 1, -1, 1970);
    a->consider_dropout = true;
    Typing(*a, 1, 1, 2, 1234.5678, 0);
    Typing(*a, 2, 1, 0);  // no second allele: not written, not counted
    p->persons.Append(a);
    p->persons.Append(new PersonRecord("B", 0, true, 1, -1, -1));
    p->known_relations.Append(new RelationRecord{0, 1, 0});
    auto p1 = std::make_unique<PedigreeRecord>("P1");
    p1->SetExtraFemaleCount(1);
    p1->relations.Append(new RelationRecord{2, 1, 0});
    p1->relations.Append(new RelationRecord{0, 2, 1});
    p->pedigrees.Append(std::move(p1));
    p->pedigrees.Append(std::make_unique<PedigreeRecord>("P2"));
    return p;
}

const char* const kCaseFile =
    "\"Output from Genarium, version 3.1.9.2\"\n"
    "\"DO NOT EDIT!\"\n"
    "3.1.9.2\n"
    "\"N\"\n"
    "2\n"
    "\"A\"\n#TRUE#\n1970\t(Consider dropouts)\n#FALSE#\n#TRUE#\n1\t(Peak heights)\n0 1234.57\n1 0\n0\n"
    "\"B\"\n#FALSE#\n-1\n#TRUE#\n#FALSE#\n0\t(Peak heights)\n"
    "\"Known relations\"\n0\n0\n1\n0\n1\n"
    "2\n"
    "0\n\"P1\"\n1\n0\n2\n2\n1\n0\t(Direct)\n2\n"
    "1\n\"P2\"\n0\n0\n0\n"
    "#FALSE# (#Databases: 3 ;Theta/Kinship/Fst: 0.0001 )\n"
    "2\n#TRUE#\n\"Second\"\n"
    "\"S1\"\n0.00123457\n0.002\n4\n2\n2\n0.15\n0.25\n1.5e-06\n0.0\n#TRUE#\n0.0123456789\n"
    "2\t(DatabaseSize = 800 , Dropout probability = 0.05 , Minor allele frequency = 0.001 )\n"
    "\"9\"\n0.4\n\"10\"\n0.5876543211\n"
    "\"S2\"\n0.00123456789\n0.0001234567891\n0\n0\n2\n0.1\n0.1\n0.0\n0.0\n#FALSE#\n0\n"
    "2\t(DatabaseSize = 2500 , Dropout probability = 0 , Minor allele frequency = 0 )\n"
    "\"a\"\n0.5\n\"b\"\n0.5\n"
    "\n[Databases]\n"
    "nDatabases= 3\n"
    "Name= First\nTheta= 0.01\n[[Systems]]\nnSystems= 2\n"
    "Name= X\n[[[System parameters]]]\nFemaleRate= 0.001\nMaleRate= 0.002\nFemaleModel= 1\nMaleModel= 3\n"
    "FemaleRange= 0.3\nMaleRange= 0.4\nFemaleRate2= 0.0\nMaleRate2= 3e-06\nSilentAlleleFreq= 0\n"
    "DatabaseSize= 100\nDropoutProbability= 0\n[[[Alleles]]]\nnAlleles= 1\nName\tFrequency\nx y\t1\n"
    "Name= E\n[[[System parameters]]]\nFemaleRate= 0\nMaleRate= 0\nFemaleModel= 0\nMaleModel= 0\n"
    "FemaleRange= 0.1\nMaleRange= 0.1\nFemaleRate2= 0.0\nMaleRate2= 0.0\nSilentAlleleFreq= 0\n"
    "DatabaseSize= 2500\nDropoutProbability= 0\n[[[Alleles]]]\nnAlleles= 0\nName\tFrequency\n"
    "Name= Third\nTheta= 0\n[[Systems]]\nnSystems= 0\n";

TEST(ProjectFileLayout, CaseProjectWritesTheLayoutByteForByte) {
    EXPECT_EQ(ProjectFileText(*CaseProject()), kCaseFile);
}

TEST(ProjectFileLayout, CaseLayoutReadsBackIntoTheProject) {
    ui::headless::HeadlessHost host;
    auto b = ReadText(kCaseFile);
    host.Finish();
    ASSERT_EQ(b->databases.GetCount(), 3);
    EXPECT_EQ(b->databases.GetAt(1)->name, "Second");  // the case part's database comes first
    EXPECT_EQ(b->databases.GetAt(2)->name, "First");
    EXPECT_EQ(b->databases.GetAt(3)->name, "Third");
    EXPECT_EQ(b->databases.GetAt(2)->systems.GetAt(1)->alleles.GetAt(1)->name, "x y");
    const AlleleSystem& s1 = *b->databases.GetAt(1)->systems.GetAt(1);
    EXPECT_EQ(s1.female_model, 5);
    EXPECT_EQ(s1.male_model, 3);
    EXPECT_DOUBLE_EQ(s1.female_second_rate, 1.5e-06);
    EXPECT_DOUBLE_EQ(s1.database_size, 800);
    EXPECT_DOUBLE_EQ(s1.minor_allele_frequency, 0.001);
    EXPECT_EQ(s1.alleles.GetAt(1)->name, "9");
    ASSERT_EQ(b->persons.GetCount(), 2);
    const PersonRecord& a = *b->persons.GetAt(1);
    EXPECT_TRUE(a.consider_dropout);
    EXPECT_EQ(a.year_of_birth, 1970);
    ASSERT_EQ(a.dna.GetCount(), 1);
    EXPECT_DOUBLE_EQ(a.dna.GetAt(1)->peak_height1, 1234.57);
    EXPECT_TRUE(b->persons.GetAt(2)->is_child);
    EXPECT_EQ(b->persons.GetAt(2)->sex, 0);
    ASSERT_EQ(b->pedigrees.GetCount(), 2);
    EXPECT_EQ(b->pedigrees.GetAt(1)->extra_females, 1);
    ASSERT_EQ(b->pedigrees.GetAt(1)->relations.GetCount(), 2);
    EXPECT_EQ(b->pedigrees.GetAt(1)->relations.GetAt(2)->direct, 1);
    EXPECT_DOUBLE_EQ(b->GetParameters()->theta, 0.0001);
}

void SmallDatabase(ProjectData& p) {
    auto db = std::make_unique<FrequencyDatabase>("D");
    System(*db, "S", 1, 1, {{"1", 0.5}, {"2", 0.5}});
    p.databases.Append(std::move(db));
}

const char* const kSmallCaseDatabase =
    "#FALSE# (#Databases: 1 ;Theta/Kinship/Fst: 0 )\n"
    "1\n#TRUE#\n\"D\"\n"
    "\"S\"\n0\n0\n0\n0\n2\n0.1\n0.1\n0.0\n0.0\n#FALSE#\n0\n"
    "2\t(DatabaseSize = 2500 , Dropout probability = 0 , Minor allele frequency = 0 )\n"
    "\"1\"\n0.5\n\"2\"\n0.5\n";

TEST(ProjectFileLayout, DviProjectWritesTheLayoutByteForByte) {
    ProjectData p;
    p.mode = 2;
    SmallDatabase(p);
    p.persons.Append(new PersonRecord("Case person", 0, false, 1, -1, -1));  // not written in mode 2
    auto* u = new PersonRecord("U1", 1, false, 1, -1, -1);
    Typing(*u, 1, 1, 2);
    p.unidentified_persons.Append(u);
    auto family = std::make_unique<ReferenceFamily>("F1");
    auto* father = new PersonRecord("Father", 1, false, 1, -1, -1);
    Typing(*father, 1, 2, 2);
    family->persons.Append(father);
    // The father's sample, a direct reference of the missing person, written either way round.
    auto ped = std::make_unique<PedigreeRecord>("Father sampled");
    ped->relations.Append(new RelationRecord{1, -1, 1});
    ped->relations.Append(new RelationRecord{-1, 1, 1});
    family->pedigrees.Append(std::move(ped));
    p.reference_families.Append(std::move(family));
    p.dvi_use_list = false;
    p.dvi_case_size = 120;
    const std::string expected = std::string(
        "\"Output from Genarium, version 3.1.9.2\"\n\"DO NOT EDIT!\"\n3.1.9.2 (DVI)\n\"\"\n"
        "1\n\"U1\"\n#FALSE#\n-1\n#FALSE#\n#TRUE#\n1\n0\n1\n0\n"
        "\"Known relations\"\n0\n0\n0\n"
        "0\n") + kSmallCaseDatabase +
        "\n[DVI]\n[[Unidentified persons]]\nnPersons= 1\n"
        "[[[Person 1 ]]]\nName= U1\n[[[[DNA data]]]]\nSystemName= S\nAllele1= 1\nAllele2= 2\n"
        "[[Reference Families]]\nnFamilies= 1\n"
        "[[[Family 1 ]]]\nName= F1\n[[[[Persons]]]]\nnPersons= 1\n"
        "[[[[[Person 1]]]]]\nName= Father\nGender= Male\n[[[[[[DNA data]]]]]]\nnSystems= 1\n"
        "SystemName= S\nAllele1= 2\nAllele2= 2\n"
        "[[[[Pedigrees]]]]\nnPedigrees= 2\n"
        "[[[[[Pedigree 1]]]]]\nName= Reference pedigree\nnRelations= 0\n"
        "[[[[[Pedigree 2]]]]]\nName= Father sampled\nnRelations= 2\n"
        "Parent= Father\nDirectRef= Missing person\nParent= Missing person\nDirectRef= Father\n"
        "[Prior]\nUseList= No\nSize= 120\n";
    EXPECT_EQ(ProjectFileText(p), expected);

    ui::headless::HeadlessHost host;
    auto b = ReadText(expected);
    host.Finish();
    EXPECT_EQ(b->mode, 2);
    ASSERT_EQ(b->unidentified_persons.GetCount(), 1);
    ASSERT_EQ(b->reference_families.GetCount(), 1);
    const ReferenceFamily& f = *b->reference_families.GetAt(1);
    ASSERT_EQ(f.pedigrees.GetCount(), 2);
    const PedigreeRecord& r = *f.pedigrees.GetAt(2);
    ASSERT_EQ(r.relations.GetCount(), 2);
    EXPECT_EQ(r.relations.GetAt(1)->parent, 1);
    EXPECT_EQ(r.relations.GetAt(1)->child, -1);
    EXPECT_EQ(r.relations.GetAt(1)->direct, 1);
    EXPECT_EQ(r.relations.GetAt(2)->parent, -1);
    EXPECT_EQ(r.relations.GetAt(2)->direct, 1);
    EXPECT_FALSE(b->dvi_use_list);
    EXPECT_EQ(b->dvi_case_size, 120);
    EXPECT_EQ(ProjectFileText(*b), expected);
}

TEST(ProjectFileLayout, FamilialProjectWritesTheLayoutByteForByte) {
    ProjectData p;
    p.mode = 3;
    SmallDatabase(p);
    p.persons.Append(new PersonRecord("C", 0, false, 1, -1, -1));
    auto* e = new PersonRecord("DB1", 0, false, 1, -1, -1);
    Typing(*e, 1, 1, 2);
    p.fs_database.Append(e);
    auto* profile = new PersonRecord("P12", 1, false, 1, -1, -1);
    Typing(*profile, 1, 1, 2)->SetAlleles({1, 2, 2});
    p.fs_profiles.Append(profile);
    const std::string expected = std::string(
        "\"Output from Genarium, version 3.1.9.2\"\n\"DO NOT EDIT!\"\n3.1.9.2 (FS)\n\"\"\n"
        "1\n\"C\"\n#FALSE#\n-1\n#FALSE#\n#FALSE#\n0\n"
        "\"Known relations\"\n0\n0\n0\n"
        "0\n") + kSmallCaseDatabase +
        "[Familial searching]\n[[Database]]\nNumberOfElements= 1\n"
        "[[[Person 1 ]]]\nName= DB1\nGender= Female\n[[[[DNA data]]]]\nnSystems= 1\n"
        "SystemName= S\nNumOfAlleles= 2\nAllele1= 1\nAllele2= 2\n"
        "[[Profiles]]\nNumberOfProfiles= 1\n"
        "[[[Person 1 ]]]\nName= P12 (mixture)\nGender= Male\n[[[[DNA data]]]]\nnSystems= 1\n"
        "SystemName= S\nNumOfAlleles= 3\nAllele1= 1\nAllele2= 2\nAllele3= 2\n";
    EXPECT_EQ(ProjectFileText(p), expected);

    ui::headless::HeadlessHost host;
    auto b = ReadText(expected);
    host.Finish();
    EXPECT_EQ(b->mode, 3);
    EXPECT_EQ(b->persons.GetCount(), 1);
    ASSERT_EQ(b->fs_profiles.GetCount(), 1);
    EXPECT_EQ(b->fs_profiles.GetAt(1)->name, "P12");
    EXPECT_TRUE(b->fs_profiles.GetAt(1)->IsMixture());
    EXPECT_EQ(ProjectFileText(*b), expected);
}

// An old layout: version 1.5 has no notes line, no database name lines and no second rates, and its
// database line "#TRUE#" is followed by stored results ((systems + 1) x pedigrees + 6 lines) to skip.
TEST(ProjectFileLayout, OlderLayoutWithStoredResultsReads) {
    std::string text =
        "\"Output from Genarium, version 1.5\"\n\"DO NOT EDIT!\"\n1.5\n"
        "1\n\"P\"\n#FALSE#\n-1\n#FALSE#\n#TRUE#\n1\n1\n0\n0\n"
        "\"Known relations\"\n0\n0\n0\n"
        "1\n0\n\"Ped\"\n0\n0\n0\n"
        "#TRUE#\n1\n";
    for (int i = 0; i < (1 + 1) * 1 + 6; ++i) text += "result " + std::to_string(i) + "\n";
    text += "\"S\"\n0.001\n0.001\n-1\n2\n2\n0.1\n0.2\n#TRUE#\n0.1\n2\n\"12\"\n0.45\n\"11\"\n0.45\n";
    ui::headless::HeadlessHost host;
    auto b = ReadText(text);
    host.Finish();
    ASSERT_EQ(b->databases.GetCount(), 1);
    EXPECT_EQ(b->databases.GetAt(1)->name, "New database");
    const AlleleSystem& s = *b->databases.GetAt(1)->systems.GetAt(1);
    EXPECT_EQ(s.female_model, 0);  // "-1" in the file: a model never set, evaluated as the simplest one
    EXPECT_EQ(s.male_model, 3);
    EXPECT_DOUBLE_EQ(s.male_second_rate, 1e-05);
    EXPECT_EQ(s.alleles.GetAt(1)->name, "11");
    ASSERT_EQ(b->persons.GetCount(), 1);
    EXPECT_EQ(b->persons.GetAt(1)->dna.GetAt(1)->allele1, 1);  // file position 1 ("11") sorts first
    EXPECT_EQ(b->persons.GetAt(1)->dna.GetAt(1)->allele2, 2);
    ASSERT_EQ(b->pedigrees.GetCount(), 1);
}

}  // namespace

namespace {

project_file::ReaderDialogs Silent() {
    project_file::ReaderDialogs d;
    d.ask_yes_no = [](const std::string&) { return true; };
    d.tell = [](const std::string&) {};
    return d;
}

// A last line without its line break is common in files edited by hand; it reads like the full file.
// A last line that is visibly broken off is refused: a quoted allele line shorter than three characters
// would otherwise end the allele list early and drop an allele without a word.
TEST(ProjectFileLayout, LastLineWithoutLineBreak) {
    const std::string full = ProjectFileText(*CaseProject());
    project_file::Content expected;
    ASSERT_EQ(project_file::ParseProjectFile(full, Silent(), expected).code, 1);
    for (const std::string& text : {full.substr(0, full.size() - 1), full.substr(0, full.size() - 1) + "\r"}) {
        project_file::Content c;
        EXPECT_EQ(project_file::ParseProjectFile(text, Silent(), c).code, 1);
        EXPECT_EQ(c.databases.size(), expected.databases.size());
    }

    // Saved again by an editor that starts the file with a UTF-8 byte order mark and ends it in CR LF.
    {
        std::string edited = "\xEF\xBB\xBF";
        for (char ch : full) edited += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        project_file::Content c;
        EXPECT_EQ(project_file::ParseProjectFile(edited, Silent(), c).code, 1);
        EXPECT_EQ(project_file::RenderProjectFile(c), project_file::RenderProjectFile(expected));
    }

    // The case part alone, its last system holding three alleles of which the third is cut.
    ProjectData p;
    SmallDatabase(p);
    p.databases.GetAt(1)->systems.GetAt(1)->alleles.Append(new AlleleRecord("3", 0.0));
    const std::string three = ProjectFileText(p);
    const std::size_t third = three.rfind("\"3\"");
    ASSERT_NE(third, std::string::npos);
    for (std::size_t keep : {std::size_t{1}, std::size_t{2}}) {
        project_file::Content c;
        const project_file::ParseResult r = project_file::ParseProjectFile(three.substr(0, third + keep), Silent(), c);
        EXPECT_EQ(r.code, -1) << keep;
        EXPECT_NE(r.message.find("cut short"), std::string::npos) << r.message;
        EXPECT_TRUE(c.databases.empty());
    }
    // A frequency broken off inside its exponent.
    project_file::Content c;
    const std::size_t f = three.rfind("\n0\n");
    EXPECT_EQ(project_file::ParseProjectFile(three.substr(0, f + 1) + "1e-", Silent(), c).code, -1);
    EXPECT_EQ(project_file::ParseProjectFile(three.substr(0, f + 1) + "1e-7", Silent(), c).code, 1);
}

}  // namespace

namespace {

// A TAB inside a name stays a TAB on its line, as in older files; only an allele name of "[Databases]",
// where a TAB separates name and frequency, needs it escaped.
TEST(ProjectFileLayout, TabsInNames) {
    ProjectData p;
    p.mode = 1;
    p.notes = "a\tb";
    SmallDatabase(p);
    auto other = std::make_unique<FrequencyDatabase>("O\tDB");
    System(*other, "T", 1, 1, {{"x\ty", 0.5}, {"z", 0.5}});
    p.databases.Append(std::move(other));
    p.persons.Append(new PersonRecord("P\tQ", 0, false, 1, -1, -1));
    const std::string text = ProjectFileText(p);
    EXPECT_NE(text.find("\n\"a\tb\"\n"), std::string::npos);
    EXPECT_NE(text.find("\n\"P\tQ\"\n"), std::string::npos);
    EXPECT_NE(text.find("\nName= O\tDB\n"), std::string::npos);
    ui::headless::HeadlessHost host;
    auto b = ReadText(text);
    host.Finish();
    EXPECT_EQ(b->notes, "a\tb");
    EXPECT_EQ(b->persons.GetAt(1)->name, "P\tQ");
    ASSERT_EQ(b->databases.GetCount(), 2);
    EXPECT_EQ(b->databases.GetAt(2)->name, "O\tDB");
    EXPECT_EQ(b->databases.GetAt(2)->systems.GetAt(1)->alleles.GetAt(1)->name, "x\ty");
}

}  // namespace

namespace {

// A project whose databases have none marked active still writes every database: the first stands in the
// case part, which is where the file keeps the active one.
TEST(ProjectFileLayout, NoActiveDatabaseLosesNoDatabase) {
    ProjectData p;
    p.mode = 1;
    SmallDatabase(p);
    auto other = std::make_unique<FrequencyDatabase>("O");
    System(*other, "T", 1, 1, {{"1", 1.0}});
    p.databases.Append(std::move(other));
    p.active_database = 0;
    ui::headless::HeadlessHost host;
    auto b = ReadText(ProjectFileText(p));
    host.Finish();
    ASSERT_EQ(b->databases.GetCount(), 2);
    EXPECT_EQ(b->databases.GetAt(1)->name, "D");
    EXPECT_EQ(b->databases.GetAt(2)->name, "O");
}

}  // namespace

namespace {

// "Missing person" in a family relation is the mark of the missing person. A family member who really has
// that name is written so that the mark is not mistaken for them; in a file that does not set them apart
// the mark keeps its meaning.
TEST(ProjectFileLayout, MissingPersonMarkAndAPersonOfThatName) {
    ProjectData p;
    p.mode = 2;
    SmallDatabase(p);
    auto family = std::make_unique<ReferenceFamily>("F");
    family->persons.Append(new PersonRecord("Father", 1, false, 1, -1, -1));
    family->persons.Append(new PersonRecord("Missing person", 0, false, 1, -1, -1));
    auto ped = std::make_unique<PedigreeRecord>("H");
    ped->relations.Append(new RelationRecord{1, -1, 0});
    ped->relations.Append(new RelationRecord{1, 2, 0});
    family->pedigrees.Append(std::move(ped));
    p.reference_families.Append(std::move(family));
    const std::string ours = ProjectFileText(p);

    auto relations_of = [](const std::string& text) {
        project_file::Content c;
        EXPECT_EQ(project_file::ParseProjectFile(text, Silent(), c).code, 1);
        std::vector<int> children;
        for (const auto& r : c.families.at(0).pedigrees.at(1).relations) children.push_back(r.child);
        return children;
    };
    EXPECT_EQ(relations_of(ours), (std::vector<int>{-1, 2}));
    std::string older = ours;
    const std::size_t mark = older.find("Child= \x1bMissing person");
    ASSERT_NE(mark, std::string::npos);
    older.erase(mark + 7, 1);
    EXPECT_EQ(relations_of(older), (std::vector<int>{-1, -1}));
}

TEST(ProjectFileLayout, ConsiderDropoutsMarkNeedsItsTab) {
    std::string text = ProjectFileText(*CaseProject());
    const std::size_t at = text.find("1970\t(Consider dropouts)");
    ASSERT_NE(at, std::string::npos);
    text.erase(at + 4, 1);
    project_file::Content c;
    ASSERT_EQ(project_file::ParseProjectFile(text, Silent(), c).code, 1);
    EXPECT_FALSE(c.persons.at(0).consider_dropout);
    EXPECT_EQ(c.persons.at(0).year, 1970);
}

}  // namespace

namespace {

// Frequencies that do not add up to 1 with the silent allele are scaled, silent allele included, to what
// the engines use, and held as the file gives them back (ten significant digits): saving and reading
// again changes none of them (scaling the alleles alone would move them by the silent frequency's share
// on every save and load; scaling without the file's digits, in their last bits).
TEST(ProjectFileLayout, SilentFrequencyScaledOnceAndStable) {
    ProjectData p;
    SmallDatabase(p);
    p.databases.GetAt(1)->systems.GetAt(1)->silent_frequency = 0.1;  // 0.5 + 0.5 + 0.1 = 1.1
    project_file::Content first;
    ASSERT_EQ(project_file::ParseProjectFile(ProjectFileText(p), Silent(), first).code, 1);
    const project_file::System& s = first.databases.at(0).systems.at(0);
    EXPECT_EQ(s.alleles.at(0).frequency, 0.4545454545);  // 0.5 / 1.1
    EXPECT_EQ(s.silent_frequency, 0.09090909091);        // 0.1 / 1.1
    const std::string saved = project_file::RenderProjectFile(first);
    project_file::Content second;
    ASSERT_EQ(project_file::ParseProjectFile(saved, Silent(), second).code, 1);
    EXPECT_EQ(second.databases.at(0).systems.at(0).alleles.at(0).frequency, 0.4545454545);
    EXPECT_EQ(second.databases.at(0).systems.at(0).silent_frequency, 0.09090909091);
    EXPECT_EQ(project_file::RenderProjectFile(second), saved);
}

// Frequencies far from summing to 1 (counts, or numbers near the ends of the range) are scaled once, held
// as the file gives them back; a sum beyond the range of numbers refuses the file with a message.
TEST(ProjectFileLayout, FrequenciesFarFromOneAreScaledOnceOrRefused) {
    for (const double scale : {1e-200, 1e-9, 3.0, 1e9, 1e200}) {
        SCOPED_TRACE(scale);
        ProjectData p;
        SmallDatabase(p);
        AlleleSystem& s = *p.databases.GetAt(1)->systems.GetAt(1);
        s.alleles.GetAt(1)->frequency = 1 * scale;
        s.alleles.GetAt(2)->frequency = 2 * scale;
        project_file::Content first;
        ASSERT_EQ(project_file::ParseProjectFile(ProjectFileText(p), Silent(), first).code, 1);
        const project_file::System& read = first.databases.at(0).systems.at(0);
        EXPECT_EQ(read.alleles.at(0).frequency, 0.3333333333);
        EXPECT_EQ(read.alleles.at(1).frequency, 0.6666666667);
        const std::string saved = project_file::RenderProjectFile(first);
        project_file::Content second;
        ASSERT_EQ(project_file::ParseProjectFile(saved, Silent(), second).code, 1);
        EXPECT_EQ(project_file::RenderProjectFile(second), saved);
    }
    ProjectData p;
    SmallDatabase(p);
    for (AlleleRecord& a : p.databases.GetAt(1)->systems.GetAt(1)->alleles) a.frequency = 1e308;
    project_file::Content content;
    const project_file::ParseResult parsed = project_file::ParseProjectFile(ProjectFileText(p), Silent(), content);
    EXPECT_EQ(parsed.code, -1);
    EXPECT_NE(parsed.message.find("the frequencies of allele system \"S\" add up to inf, not a positive number"),
              std::string::npos)
        << parsed.message;
}

}  // namespace

namespace {

// An allele without a name (a frequency table line that starts with its TAB gives one) must not end the
// allele list when the file is read again.
TEST(ProjectFileLayout, EmptyAlleleNameReadsBack) {
    ProjectData p;
    p.mode = 1;
    auto db = std::make_unique<FrequencyDatabase>("D");
    System(*db, "S", 1, 1, {{"", 0.25}, {"7", 0.75}});
    System(*db, "T", 1, 1, {{"1", 1.0}});
    p.databases.Append(std::move(db));
    auto* person = new PersonRecord("P", 0, false, 1, -1, -1);
    Typing(*person, 1, 1, 2);
    p.persons.Append(person);
    ui::headless::HeadlessHost host;
    auto b = ReadText(ProjectFileText(p));
    host.Finish();
    ASSERT_EQ(b->databases.GetCount(), 1);
    const FrequencyDatabase& d = *b->databases.GetAt(1);
    ASSERT_EQ(d.systems.GetCount(), 2);
    ASSERT_EQ(d.systems.GetAt(1)->alleles.GetCount(), 2);
    EXPECT_EQ(d.systems.GetAt(1)->alleles.GetAt(1)->name, "");
    EXPECT_DOUBLE_EQ(d.systems.GetAt(1)->alleles.GetAt(1)->frequency, 0.25);
    EXPECT_EQ(d.systems.GetAt(2)->name, "T");
    ASSERT_EQ(b->persons.GetCount(), 1);
    EXPECT_EQ(b->persons.GetAt(1)->dna.GetAt(1)->allele1, 1);
    EXPECT_EQ(b->persons.GetAt(1)->dna.GetAt(1)->allele2, 2);
}

}  // namespace

namespace {

// The stored results of the older layout are counted with every pedigree of the file, also when a DVI
// file's pedigrees are not kept.
TEST(ProjectFileLayout, StoredResultsOfADviFileAreSkippedWhole) {
    std::string text =
        "\"Output from Genarium, version 3.1.9.2\"\n\"DO NOT EDIT!\"\n3.1.9.2 (DVI)\n\"\"\n"
        "0\n\"Known relations\"\n0\n0\n0\n"
        "1\n0\n\"Ped\"\n0\n0\n0\n"
        "#TRUE#\n1\n";
    for (int i = 0; i < (1 + 1) * 1 + 6; ++i) text += "result " + std::to_string(i) + "\n";
    text += "#TRUE#\n\"D\"\n\"S\"\n0\n0\n0\n0\n1\n0.1\n0.1\n0.0\n0.0\n#FALSE#\n0\n1\n\"12\"\n1\n"
            "\n[DVI]\n[[Unidentified persons]]\nnPersons= 0\n[[Reference Families]]\nnFamilies= 0\n";
    project_file::Content c;
    const project_file::ParseResult r = project_file::ParseProjectFile(text, Silent(), c);
    ASSERT_EQ(r.code, 1) << r.message;
    EXPECT_TRUE(r.is_dvi_file);
    EXPECT_TRUE(c.pedigrees.empty());
    ASSERT_EQ(c.databases.size(), 1u);
    EXPECT_EQ(c.databases[0].name, "D");
    EXPECT_EQ(c.databases[0].systems.at(0).name, "S");
}

}  // namespace
