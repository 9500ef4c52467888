// libFuzzer target: the DNA table reader (both forms) on arbitrary bytes, into the case persons
// and the packed familial-search database. It must never read past a line's end, and must leave
// a consistent project whether it imports or stops.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "import_fuzz_support.h"
#include "io/imports/dna_import_text.h"
#include "io/imports/dna_table_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = SplitImportLines(text);
    for (int model : import_fuzz::kModels) {
        for (int kind : {1, 4, 8}) {
            auto project = import_fuzz::MakeProject(model);
            import_fuzz::FuzzQuestions questions;
            const std::string before = import_fuzz::Fingerprint(*project);
            const int result = ReadDnaTable(lines, "fuzz.txt", kind, *project, questions);
            import_fuzz::Require(result == kDnaTableAllMatched || result == kDnaTableSomeUnmatched ||
                                     result == kDnaTableStopped || result == kDnaTableBadGender ||
                                     result == kDnaTableBadCell,
                                 "unexpected result");
            import_fuzz::CheckProject(*project);
            if (result >= 0) import_fuzz::CheckRoundTrip(*project);
            if (result < 0)
                import_fuzz::Require(import_fuzz::Fingerprint(*project) == before, "a stopped import changed the project");
        }
    }
    return 0;
}
