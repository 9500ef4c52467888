// Names read from a file show on screen as what they are: in the family editor's member list, in the
// import's questions and in the new-allele question, a direction override, a zero-width space, a
// byte-order mark, a line separator, a no-break space or a tab shows as its escape, and two names alike
// up to the cut show the part that tells them apart. The family editor's CODIS import asks before it
// adds to a member of the same name, as the DNA table import does; Cancel leaves the member as it was.
// The project file keeps every name byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "family_editor_fixture.h"
#include "io/imports/import_temp_file.h"
#include "project_round_trip.h"
#include "resources/dvi_wizard_templates.h"
#include "resources/project_templates.h"
#include "wizard_test_support.h"

namespace {

using ui::headless::Driver;
using Strings = std::vector<std::string>;

const std::string kLong = "Longname-" + std::string(36, 'x');  // 45 characters
// A 46-character name kLong + letter beside others alike up to the cut, as a list shows it.
std::string LongShown(char letter) { return "Longname-" + std::string(21, 'x') + "..." + std::string(10, 'x') + letter; }

struct ShownName {
    std::string name;
    std::string shown;
};

// Characters that show as nothing, as another blank, or that act on the text around them.
std::vector<ShownName> UnseenNames() {
    return {
        {"Eve\xE2\x80\xAE" "evil", "Eve\\u202Eevil"},          // right-to-left override
        {"Anna\xE2\x80\x8B Berg", "Anna\\u200B Berg"},          // zero-width space
        {"\xEF\xBB\xBF" "Bom", "\\uFEFFBom"},                   // byte-order mark
        {"Line\xE2\x80\xA8" "Break", "Line\\u2028Break"},       // line separator
        {"No\xC2\xA0" "Break", "No\\u00A0Break"},               // no-break space
        {"Tab\tbed", "Tab\\tbed"},
        {"Anna Berg", "Anna Berg"},
        {kLong + "a", LongShown('a')},
        {kLong + "b", LongShown('b')},
    };
}

class NamesOnScreen : public FamilyEditorFixture {};

// The member list shows each name escaped, and the two long names told apart.
TEST_F(NamesOnScreen, MemberListRowsShowEscapesAndTellAlikeNamesApart) {
    ReferenceFamily& family = wizard_test::AddFamily(*project, "F");
    for (const ShownName& n : UnseenNames()) family.persons.Append(wizard_test::Typed(n.name, 0, 1, 2));
    EditFamily(1, [](Driver& d) {
        const std::vector<ShownName> names = UnseenNames();
        ASSERT_EQ(d.row_count(res::IDC_FAMILY_PERSONS), static_cast<int>(names.size()));
        for (std::size_t k = 0; k < names.size(); ++k)
            EXPECT_EQ(d.cell(res::IDC_FAMILY_PERSONS, static_cast<int>(k), 0), names[k].shown) << k;
        d.click(res::IDC_FAMILY_CLOSE);
    });
    // Shown escaped, held as read: the saved project keeps every byte.
    for (std::size_t k = 0; k < UnseenNames().size(); ++k)
        EXPECT_EQ(family.persons.GetAt(static_cast<int>(k) + 1)->name, UnseenNames()[k].name);
    EXPECT_EQ(RoundTripDifference(*project), "");
}

// The family editor's import of a CODIS file: the members Mother and two long names alike up to the
// cut are in the family; the file brings Mother, the second long name and three new samples. Each
// held member is asked about with the DNA table import's question, naming the member so that the two
// long ones differ; OK adds the typing, Cancel leaves the member as it was and lists the sample as not
// imported. The new-allele question names its sample escaped and told apart.
TEST_F(NamesOnScreen, TheCodisImportAsksBeforeItAddsToAMember) {
    const std::string file =
        "<?xml version=\"1.0\"?>\n"
        "<SPECIMENID>Mother</SPECIMENID>\n"  // line 2
        "<LOCUSNAME>M</LOCUSNAME>\n<ALLELEVALUE>3</ALLELEVALUE>\n<ALLELEVALUE>4</ALLELEVALUE>\n</LOCUS>\n"
        "<SPECIMENID>" + kLong + "b</SPECIMENID>\n"  // line 7
        "<LOCUSNAME>M</LOCUSNAME>\n<ALLELEVALUE>14</ALLELEVALUE>\n</LOCUS>\n"
        "<SPECIMENID>Eve\xE2\x80\xAE" "evil</SPECIMENID>\n"
        "<LOCUSNAME>M</LOCUSNAME>\n<ALLELEVALUE>11</ALLELEVALUE>\n</LOCUS>\n"
        "<SPECIMENID>Tab\tbed</SPECIMENID>\n"
        "<LOCUSNAME>M</LOCUSNAME>\n<ALLELEVALUE>12</ALLELEVALUE>\n</LOCUS>\n"
        "<SPECIMENID>" + kLong + "c</SPECIMENID>\n"
        "<LOCUSNAME>M</LOCUSNAME>\n<ALLELEVALUE>13</ALLELEVALUE>\n</LOCUS>\n";
    const std::string question = "Person already exists, append new data?\nThe sample ";
    struct Case {
        int answer;
        Strings new_allele_samples;  // as the new-allele question shows them, in order
        std::string notice;          // the notes after the import; empty when none
        int mother_typings;
        int long_typings;
    };
    const std::vector<Case> cases = {
        {ui::IDOK,
         {"Sample id: " + LongShown('b'), "Sample id: Eve\\u202Eevil", "Sample id: Tab\\tbed", "Sample id: " + LongShown('c')},
         "", 1, 1},
        {ui::IDCANCEL,
         {"Sample id: Eve\\u202Eevil", "Sample id: Tab\\tbed", "Sample id: " + LongShown('c')},
         "Not understood or not imported:\n"
         "\"Mother\" was not imported: no new data were appended to Mother (file names.xml, line 2)\n"
         "\"" + LongShown('b') + "\" was not imported: no new data were appended to " + LongShown('b') +
             " (file names.xml, line 7)",
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == ui::IDOK ? "OK" : "Cancel");
        SetUp();
        TempFile xml(file, "names.xml");
        ReferenceFamily& family = wizard_test::AddFamily(*project, "F");
        for (const std::string& name : {std::string("Mother"), kLong + "a", kLong + "b"})
            family.persons.Append(wizard_test::Typed(name, 0, 0, 0));
        EditFamily(1, [&](Driver& d) {
            ui::headless::Script& script = host.script();
            script.file().choose(xml.path());
            script.message("Is the file in CODIS xml format?").answer(ui::IDYES);
            script.message(question + "\"Mother\" (file names.xml, line 2) is Mother.").answer(c.answer);
            script.message(question + "\"" + LongShown('b') + "\" (file names.xml, line 7) is " + LongShown('b') + ".")
                .answer(c.answer);
            for (const std::string& sample : c.new_allele_samples)
                script.dialog("New allele found", [sample](Driver& a) {
                    EXPECT_EQ(a.text(IDC_NEW_ALLELE_SAMPLE), sample);
                    a.type(IDC_NEW_ALLELE_FREQUENCY, "0.01");
                    a.click(IDC_NEW_ALLELE_ADD);
                });
            if (!c.notice.empty()) script.message(c.notice).answer(ui::IDOK);
            d.click(res::IDC_FAMILY_IMPORT);
            EXPECT_EQ(d.cell(res::IDC_FAMILY_PERSONS, 0, 0), "Mother");
            const Strings rows = {"Mother", LongShown('a'), LongShown('b'), "Eve\\u202Eevil", "Tab\\tbed", LongShown('c')};
            ASSERT_EQ(d.row_count(res::IDC_FAMILY_PERSONS), static_cast<int>(rows.size()));
            for (std::size_t k = 0; k < rows.size(); ++k)
                EXPECT_EQ(d.cell(res::IDC_FAMILY_PERSONS, static_cast<int>(k), 0), rows[k]) << k;
            d.click(res::IDC_FAMILY_CLOSE);
        });
        EXPECT_EQ(family.persons.GetAt(1)->dna.GetCount(), c.mother_typings);
        EXPECT_EQ(family.persons.GetAt(3)->dna.GetCount(), c.long_typings);
        EXPECT_EQ(family.persons.GetAt(4)->name, "Eve\xE2\x80\xAE" "evil");
        EXPECT_EQ(family.persons.GetAt(5)->name, "Tab\tbed");
        EXPECT_EQ(RoundTripDifference(*project), "");
    }
}

}  // namespace
