// The new-allele question names the sample it found the allele in. A sample that a held person's name
// would look the same as (the held name lacks only a joiner the sample holds, shown as written where
// it joins) shows the character that tells them apart, whichever import reads it and whichever list
// it goes into; a sample no held name looks like shows as written.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "import_temp_file.h"
#include "import_test_support.h"
#include "io/imports/dna_import.h"

using namespace import_test;
using V = std::vector<std::string>;

namespace {

// Yes to the format questions and OK to the others, every sample picked; each new allele is
// refused, the sample it names kept.
class NewAlleleSamples : public ImportQuestions {
public:
    bool AskYesNo(const std::string&) override { return true; }
    bool AskOkCancel(const std::string&) override { return true; }
    void Tell(const std::string&) override {}
    std::optional<double> NewAllele(const NewAlleleQuery& query) override {
        shown.push_back(query.sample_shown);
        return std::nullopt;
    }
    std::vector<int> PickSamples(const std::vector<std::string>& names) override {
        std::vector<int> all;
        for (std::size_t i = 1; i <= names.size(); ++i) all.push_back(static_cast<int>(i));
        return all;
    }
    V shown;
};

// Persian "Alireza" with and without a zero-width non-joiner after its "Ali"; the joiner does work
// in Arabic script, so it shows as written where nothing needs telling apart.
const std::string kAli = "\xD8\xB9\xD9\x84\xDB\x8C";
const std::string kReza = "\xD8\xB1\xD8\xB6\xD8\xA7";
const std::string kJoined = kAli + kReza;
const std::string kApart = kAli + "\xE2\x80\x8C" + kReza;

// A right-to-left name in a message: after a left-to-right mark, between the isolate marks.
std::string InMessage(const std::string& text) { return "\xE2\x80\x8E\xE2\x81\xA8" + text + "\xE2\x81\xA9"; }

}  // namespace

TEST(NewAlleleSample, IsToldApartFromTheHeldNamesItLooksLike) {
    const std::string table = "Sample id\tvWA 1\tvWA 2\n" + kApart + "\t16\t30\n";
    const std::string genemapper = "Sample\tMarker\tAllele 1\tAllele 2\n" + kApart + "\tvWA\t16\t30\n";
    const std::string codis = "<?xml version=\"1.0\"?>\n<CODISIMPORTFILE>\n<SPECIMEN>\n<SPECIMENID>" + kApart +
                              "</SPECIMENID>\n<LOCUS>\n<LOCUSNAME>vWA</LOCUSNAME>\n<ALLELEVALUE>16</ALLELEVALUE>\n"
                              "<ALLELEVALUE>30</ALLELEVALUE>\n</LOCUS>\n</SPECIMEN>\n</CODISIMPORTFILE>\n";
    const struct {
        const char* route;
        const std::string& text;
        const char* file_name;
    } routes[] = {{"DNA table", table, "sample.txt"}, {"Genemapper", genemapper, "sample.txt"},
                  {"CODIS", codis, "sample.xml"}};
    const std::string told_apart = InMessage(kAli + "\\u200C" + kReza);
    const std::string as_written = InMessage(kApart);
    for (const auto& route : routes)
        for (const int kind : {1, 2})
            for (const bool held : {true, false}) {
                SCOPED_TRACE(std::string(route.route) + ", kind " + std::to_string(kind) +
                             (held ? ", the name without the joiner held" : ", nothing alike held"));
                auto project = StandardProject();
                ItemList<PersonRecord>& list = *project->GetPersonList(kind);
                list.Append(std::make_unique<PersonRecord>(held ? kJoined : std::string("Anna"), 0, false, 1, 0, -1));
                TempFile file(route.text, route.file_name);
                NewAlleleSamples q;
                ImportDnaFile(file.path(), q, kind, *project);
                EXPECT_EQ(q.shown, V{held ? told_apart : as_written});
            }
}
