#pragma once
// The import tests that run one table of files through every reader: the readers by name, one call
// that runs any of them, and the answers such a run gives.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/project/allele_system.h"
#include "core/project/import_options.h"
#include "core/project/person_record.h"
#include "io/imports/codis_reference_families.h"
#include "io/imports/dna_import.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/frequency_table.h"
#include "io/imports/reference_family_keyword.h"
#include "io/imports/reference_family_table.h"
#include "io/imports/typed_sample_import.h"

namespace import_test {

// Yes to the format questions, OK to any other question (kept in `asked`, which these files should
// leave empty), every sample picked; another Yes/No question or a new allele fails the test (the
// files name only alleles the database holds).
class FormatAnswers : public ImportQuestions {
public:
    bool AskYesNo(const std::string& text) override {
        if (text == "Is the file in CODIS xml format?" || text == "Is the file exported from Genemapper?") return true;
        ADD_FAILURE() << "unexpected question: " << text;
        return false;
    }
    bool AskOkCancel(const std::string& text) override {
        asked.push_back(text);
        return true;
    }
    void Tell(const std::string& text) override { told.push_back(text); }
    std::optional<double> NewAllele(const NewAlleleQuery& query) override {
        ADD_FAILURE() << "unexpected new allele " << query.allele_name << " of " << query.sample_id;
        return std::nullopt;
    }
    std::vector<int> PickSamples(const std::vector<std::string>& names) override {
        std::vector<int> all;
        for (std::size_t i = 1; i <= names.size(); ++i) all.push_back(static_cast<int>(i));
        return all;
    }
    std::vector<std::string> told;
    std::vector<std::string> asked;
};

enum class Reader {
    kDnaFile,              // a DNA table, Genemapper export or CODIS file into a list of the project
    kCodisFamilies,        // CODIS reference families
    kFamilyTable,          // the reference-family table
    kFamilyRelationTable,  // the same with a relation column
    kKeywordFile,          // the reference-family keyword file
    kTypedSamples,         // database creation's typed samples
    kFrequencyTable,       // a frequency table into the project's first database
};

// The lists database creation reads typed samples into.
struct TypedSampleLists {
    ItemList<PersonRecord> samples;
    ItemList<AlleleSystem> markers;
};

// Reads the file at `path` with `reader`: a DNA file into the list of target kind `kind`, typed
// samples into `typed`.
inline void ReadWith(Reader reader, const std::string& path, ImportQuestions& q, ProjectData& project, int kind,
                     TypedSampleLists& typed) {
    switch (reader) {
        case Reader::kDnaFile: ImportDnaFile(path, q, kind, project); break;
        case Reader::kCodisFamilies: ReadCodisReferenceFamilies(path, q, project); break;
        case Reader::kFamilyTable: ReadReferenceFamilyTable(project, path, q); break;
        case Reader::kFamilyRelationTable: ReadReferenceFamilyRelationTable(project, path, q); break;
        case Reader::kKeywordFile: ReadReferenceFamilyKeywordFile(project, path, q); break;
        case Reader::kTypedSamples: ImportDatabaseSamples(project, path, typed.samples, typed.markers, q); break;
        case Reader::kFrequencyTable: ImportDatabaseFile(DefaultMutationSettings{}, project, path, 1, q); break;
    }
}

// The start of a CODIS file: its lines 1 and 2.
inline const std::string kCodisXmlStart = "<?xml version=\"1.0\"?>\n<CODISIMPORTFILE>\n";

}  // namespace import_test
