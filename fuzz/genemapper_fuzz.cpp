// libFuzzer target: the Genemapper export reader on arbitrary bytes, as a DNA import (four and six
// fields) and as the typed-sample import of database creation.
#include <cstddef>
#include <cstdint>

#include "import_fuzz_support.h"
#include "io/imports/genemapper_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = import_fuzz::WriteInput(data, size);
    for (int model : import_fuzz::kModels) {
        for (int fields : {4, 6}) {
            auto project = import_fuzz::MakeProject(model);
            import_fuzz::FuzzQuestions questions;
            const int result = ReadGenemapperExport(fields == 4 ? 1 : 4, nullptr, *project, path, questions, nullptr, fields);
            import_fuzz::Require(result == 1 || result == -1 || result == kGenemapperMalformed, "unexpected result");
            import_fuzz::CheckProject(*project);
            if (result == 1) import_fuzz::CheckRoundTrip(*project);
        }
        auto project = import_fuzz::MakeProject(model);
        import_fuzz::FuzzQuestions questions;
        ItemList<PersonRecord> samples;
        ItemList<AlleleSystem> markers;
        ReadGenemapperExport(kTypedSamples, &samples, *project, path, questions, &markers, 4);
        for (const PersonRecord& sample : samples)
            for (const PackedTypings::Entry entry : sample.packed_entries) {
                import_fuzz::Require(entry.size() == 3, "a typed sample's typing is not a pair");
                const AlleleSystem* m = markers.GetAt(entry[0]);
                import_fuzz::Require(m != nullptr, "a typed sample names no marker");
                const int n = m->alleles.GetCount();
                import_fuzz::Require(entry[1] >= 1 && entry[1] <= n && entry[2] >= 1 && entry[2] <= n,
                                     "a typed allele out of range");
            }
    }
    return 0;
}
