#include "io/imports/codis_profiles.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/project/allele_system.h"
#include "core/project/project_data.h"
#include "io/imports/codis_line_parser.h"
#include "io/imports/codis_locus.h"
#include "io/imports/codis_structure.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/dna_import_stage.h"
#include "io/imports/dna_import_systems.h"
#include "io/imports/dna_import_text.h"
#include "io/text/file_names.h"
#include "io/text/text_file.h"

namespace {

bool IsAmelogeninText(const std::string& t) { return t == "X" || t == "x" || t == "Y" || t == "y"; }

}  // namespace

int ReadCodisProfiles(ProjectData& project, const std::string& path, ImportQuestions& questions, int kind) {
    std::string text;
    if (!ReadImportFile(path, questions, text)) return -1;
    ItemList<PersonRecord>* target = DnaImportTargetList(project, kind);
    ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (project.databases.GetCount() == 0 || systems == nullptr) return -2;
    if (target == nullptr) return -1;

    const std::vector<std::string> lines = SplitImportLines(text);
    if (const std::string problem = CodisStructureProblem(lines, FileNameOfPath(path), false); !problem.empty()) {
        questions.Tell(problem);
        return kCodisRefused;
    }
    DnaImportStage stage;
    std::vector<StagedPerson> read;
    std::string specimen;
    CodisLocus locus;
    UnimportedSystems not_imported;

    for (std::size_t n = 1; n < lines.size(); ++n) {
        const CodisLine line = ParseCodisLine(lines[n]);
        if (!line.has_tag) continue;
        if (line.tag == "SPECIMENID") {
            locus = CodisLocus();
            specimen = line.value;
            read.emplace_back();
            read.back().name = line.value;
            read.back().where = FileLine(FileNameOfPath(path), static_cast<long long>(n) + 1);
            continue;
        }
        if (read.empty()) continue;  // nothing acts before the first specimen
        StagedPerson& person = read.back();
        if (line.tag == "SPECIMENCATHEGORY") {
            person.name += " (" + line.value + ")";
            person.category = line.value;
            person.category_stated = true;
        } else if (line.tag == "SPECIMENCATEGORY") {
            person.category = line.value;
            person.category_stated = true;
        } else if (line.tag == "LOCUSNAME") {
            locus.Start(line.value, FindSystemIgnoringCase(*systems, line.value));
        } else if (line.tag == "ALLELEVALUE" && locus.open) {
            const std::string value = CodisAlleleValue(lines[n]);
            if (locus.system > 0) {
                AddCodisAllele(locus, *systems->GetAt(locus.system), value, specimen, stage, questions,
                               std::filesystem::path(path).filename().string(), static_cast<long long>(n) + 1);
                continue;
            }
            (locus.first_set ? locus.second_text : locus.first_text) = value;
            if (IsAmelogeninText(locus.first_text)) {
                locus.first_set = true;
                person.sex = (IsCodisY(locus.first_text) || IsCodisY(locus.second_text)) ? 1 : 0;
                person.sex_stated = true;
            } else {
                not_imported.Note(locus.name, static_cast<long long>(n) + 1);
            }
        } else if (line.tag == "/LOCUS" && locus.open) {
            StagedTyping typing;
            if (locus.system > 0 && FinishCodisLocus(locus, true, typing)) person.typings.push_back(std::move(typing));
            locus = CodisLocus();
        }
    }

    // Merge: a person read whose name and sex equal those of a person already held adds its
    // typings to that person.
    const long long held = target->GetCount();
    bool check = true;
    if (static_cast<long long>(read.size()) * held > kCodisDuplicateCheckLimit)
        check = questions.AskYesNo(
            "Due to the size of the database, duplicates will not be checked for, unless you explicitly press Yes");
    // The persons held before this import, by name (in list order), so that each person read is
    // looked up in constant time rather than by a scan of the whole list.
    std::unordered_map<std::string, std::vector<PersonRecord*>> original;
    if (check)
        for (PersonRecord& p : *target) original[p.name].push_back(&p);
    for (StagedPerson& person : read) {
        if (check) {
            const auto named = original.find(person.name);
            if (named != original.end()) {
                for (PersonRecord* p : named->second) {
                    if (p->GetSex(1) == (person.sex ? 1 : 2)) {
                        person.existing = p;
                        person.sex_stated = false;
                        person.category_stated = false;
                        break;
                    }
                }
            }
        }
        stage.persons.push_back(std::move(person));
    }
    CommitDnaImport(project, *target, stage, kind == 4, MessagesOf(questions));

    not_imported.Tell(questions, "Data for the following systems were not imported: \n", FileNameOfPath(path));
    return 1;
}
