#include "io/imports/codis_structure.h"

#include "io/imports/codis_line_parser.h"
#include "io/imports/dna_import_text.h"
#include "io/text/file_place.h"

namespace {

constexpr const char* kNothingImported = " Nothing was imported.";

}  // namespace

std::string CodisStructureProblem(const std::vector<std::string>& lines, const std::string& file_name,
                                  bool stop_at_empty_line) {
    bool any_specimen = false;
    std::string specimen;
    int specimen_line = 0;
    bool specimen_has_locus = true;
    std::string locus;
    int locus_line = 0;  // 0: no locus open

    auto unclosed_locus = [&](const char* before) {
        return "The locus " + QuoteForMessage(locus) + " of specimen " + QuoteForMessage(specimen) +
               " is not closed before " + before + ": the file is broken." + kNothingImported +
               AtFileLine(file_name, locus_line);
    };
    auto locus_less_specimen = [&] {
        return "The specimen " + QuoteForMessage(specimen) + " holds no locus: the file is broken." +
               kNothingImported + AtFileLine(file_name, specimen_line);
    };

    for (std::size_t n = 1; n < lines.size(); ++n) {
        if (stop_at_empty_line && lines[n].empty()) break;
        const CodisLine line = ParseCodisLine(lines[n]);
        if (!line.has_tag) continue;
        const int number = static_cast<int>(n + 1);
        if (line.tag == "SPECIMENID") {
            if (locus_line != 0) return unclosed_locus("the next specimen");
            if (!specimen_has_locus) return locus_less_specimen();
            any_specimen = true;
            specimen = line.value;
            specimen_line = number;
            specimen_has_locus = false;
        } else if (!any_specimen) {
            continue;  // nothing acts before the first specimen
        } else if (line.tag == "LOCUSNAME") {
            if (locus_line != 0) return unclosed_locus("the next locus");
            locus = line.value;
            locus_line = number;
            specimen_has_locus = true;
        } else if (line.tag == "/LOCUS") {
            locus_line = 0;
        }
    }
    if (!any_specimen)
        return "The file is not a CODIS export: it names no specimen (SPECIMENID)." + std::string(kNothingImported) +
               AtFileLine(file_name, 0);
    if (locus_line != 0) return unclosed_locus("the end of the file");
    if (!specimen_has_locus) return locus_less_specimen();
    return {};
}
