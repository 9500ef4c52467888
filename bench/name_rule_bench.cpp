// The name rule at work over long lists, with ASCII names and with accented ones (written as most
// files write them, é as one character): a held name's key must be worked out once, not again at
// every import row or Add, so that accented names cost about what ASCII names cost.
// - the reference-family table import ("Data only", two samples a family) and the CODIS family
//   import (a sibling of the missing person a family) of 5,000 families into a project that holds none;
// - one Add into 50,000 persons: the Persons window and the DVI unidentified persons page (the list
//   is refilled after it, as the windows do);
// - the same-name search over 50,000 case persons;
// - a one-row DNA table whose sample's name holds a long run of combining marks of two classes
//   (the canonical ordering of such a run must not cost the square of its length);
// - one family of thousands of samples, by the family table and by the DNA table into the family
//   (each sample is found and named among the members gathered once, not compared with each again).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agreeing_questions.h"
#include "case/persons_dlg.h"
#include "core/project/case_edits.h"
#include "core/project/person_name.h"
#include "core/project/project_data.h"
#include "dvi/missing_add_unid_dlg.h"
#include "io/imports/codis_reference_families.h"
#include "io/imports/dna_table_import.h"
#include "io/imports/reference_family_table.h"
#include "resources/case_templates.h"
#include "resources/dvi_wizard_templates.h"
#include "ui/headless/headless_host.h"
#include "uniform_database.h"

namespace {

constexpr int kFamilies = 5000;
constexpr int kPersons = 50000;
using uniform_database::kAlleles;
using uniform_database::kSystems;

// A name of the kind: plain ASCII, or with accented letters (composed, as typed on most keyboards).
std::string NameOf(bool accented, const std::string& what, int number) {
    return (accented ? "Élodie Renée Müller-Øst " : "Elodie Renee Muller-Ost ") + what + " " + std::to_string(number);
}

// The allele of a typing: one of the database's, "8" to "19".
int Allele(int k) { return 8 + k % kAlleles; }

std::unique_ptr<ProjectData> MakeProject() {
    auto project = std::make_unique<ProjectData>();
    project->databases.RemoveAll();
    project->databases.Append(uniform_database::Make("Bench"));
    project->active_database = 1;
    return project;
}

std::string TempPath(const std::string& name) { return (std::filesystem::temp_directory_path() / name).string(); }

std::string FamilyTable(bool accented) {
    const std::string path = TempPath(accented ? "genarium-name-bench-accented.txt" : "genarium-name-bench-ascii.txt");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "Family id\tSample id\tAMEL 1\tAMEL 2";
    for (int s = 0; s < kSystems; ++s) out << "\tsys" << s << " 1\tsys" << s << " 2";
    out << "\n";
    for (int f = 0; f < kFamilies; ++f)
        for (int m = 0; m < 2; ++m) {
            out << NameOf(accented, "family", f) << "\t" << NameOf(accented, m == 0 ? "mother" : "brother", f)
                << (m == 0 ? "\tX\tX" : "\tX\tY");
            for (int s = 0; s < kSystems; ++s) out << "\t" << Allele(f + s) << "\t" << Allele(f * 3 + m + s);
            out << "\n";
        }
    return path;
}

std::string CodisFamilies(bool accented) {
    const std::string path = TempPath(accented ? "genarium-name-bench-accented.xml" : "genarium-name-bench-ascii.xml");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CODISIMPORTFILE>\n";
    for (int f = 0; f < kFamilies; ++f) {
        // A specimen names its family; a sibling of the missing person brings the two parents.
        out << "  <SPECIMEN>\n    <SPECIMENID>" << NameOf(accented, "family", f) << "</SPECIMENID>\n";
        out << "    <SPECIMENCATEGORY>Biological Sibling</SPECIMENCATEGORY>\n";
        for (int s = 0; s < kSystems; ++s) {
            out << "    <LOCUS>\n      <LOCUSNAME>sys" << s << "</LOCUSNAME>\n";
            out << "      <ALLELEVALUE>" << Allele(f + s) << "</ALLELEVALUE>\n";
            out << "      <ALLELEVALUE>" << Allele(f * 3 + s) << "</ALLELEVALUE>\n    </LOCUS>\n";
        }
        out << "  </SPECIMEN>\n";
    }
    out << "</CODISIMPORTFILE>\n";
    return path;
}

// Times `import` into a new project each time; `imported` checks what it gave.
template <class Import, class Check>
void TimeImports(benchmark::State& state, Import import, Check imported) {
    ui::headless::HeadlessHost host;
    AgreeingQuestions questions;
    for (auto _ : state) {
        state.PauseTiming();
        auto project = MakeProject();
        state.ResumeTiming();
        import(*project, questions);
        if (!imported(*project)) state.SkipWithError("not imported");
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
}

template <class Import>
void TimeFamilyImport(benchmark::State& state, Import import) {
    TimeImports(state, import,
                [](const ProjectData& project) { return project.reference_families.GetCount() == kFamilies; });
}

void BM_ReferenceFamilyTableImport(benchmark::State& state) {
    const std::string path = FamilyTable(state.range(0) != 0);
    TimeFamilyImport(state, [&path](ProjectData& project, ImportQuestions& questions) {
        ReadReferenceFamilyTable(project, path, questions);
    });
}
BENCHMARK(BM_ReferenceFamilyTableImport)->ArgName("accented")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One family of many samples: each row is looked for among the family's members, and a new one is
// given a free name among them; both must cost the members once, not once a row.
std::string OneFamilyTable(int samples) {
    const std::string path = TempPath("genarium-name-bench-one-family.txt");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "Family id\tSample id\tAMEL 1\tAMEL 2";
    for (int s = 0; s < kSystems; ++s) out << "\tsys" << s << " 1\tsys" << s << " 2";
    out << "\n";
    for (int m = 0; m < samples; ++m) {
        out << "Family\t" << NameOf(true, "relative", m) << "\tX\tX";
        for (int s = 0; s < kSystems; ++s) out << "\t" << Allele(m + s) << "\t" << Allele(m * 3 + s);
        out << "\n";
    }
    return path;
}

void BM_ReferenceFamilyTableOneLargeFamily(benchmark::State& state) {
    const int samples = static_cast<int>(state.range(0));
    const std::string path = OneFamilyTable(samples);
    TimeImports(state,
                [&path](ProjectData& project, ImportQuestions& questions) {
                    ReadReferenceFamilyTable(project, path, questions);
                },
                [samples](const ProjectData& project) {
                    return project.reference_families.GetCount() == 1 &&
                           project.reference_families.GetAt(1)->persons.GetCount() >= samples;
                });
}
BENCHMARK(BM_ReferenceFamilyTableOneLargeFamily)->ArgName("samples")->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_CodisFamilyImport(benchmark::State& state) {
    const std::string path = CodisFamilies(state.range(0) != 0);
    TimeFamilyImport(state, [&path](ProjectData& project, ImportQuestions& questions) {
        ReadCodisReferenceFamilies(path, questions, project);
    });
}
BENCHMARK(BM_CodisFamilyImport)->ArgName("accented")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::unique_ptr<ProjectData> CaseOf(bool accented) {
    auto project = MakeProject();
    for (int p = 0; p < kPersons; ++p) AddCasePerson(*project, NameOf(accented, "person", p), p % 2, -1, false);
    return project;
}

void BM_PersonsWindowAdd(benchmark::State& state) {
    const bool accented = state.range(0) != 0;
    ui::headless::HeadlessHost host;
    auto project = CaseOf(accented);
    int added = 0;
    host.script().dialog("Persons", [&](ui::headless::Driver& d) {
        for (auto _ : state) {
            d.type(res::IDC_PERSONS_NAME, NameOf(accented, "added", added++));
            d.click(res::IDC_PERSONS_ADD);
        }
        d.escape();
    });
    CPersonsDlg dialog(project.get());
    dialog.DoModal();
    if (project->persons.GetCount() != kPersons + added) state.SkipWithError("not added");
}
BENCHMARK(BM_PersonsWindowAdd)->ArgName("accented")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UnidentifiedPersonsAdd(benchmark::State& state) {
    const bool accented = state.range(0) != 0;
    ui::headless::HeadlessHost host;
    auto project = MakeProject();
    for (int p = 0; p < kPersons; ++p)
        project->unidentified_persons.Append(std::make_unique<PersonRecord>(NameOf(accented, "victim", p)));
    int added = 0;
    CMissingAddUnidDlg page;
    host.script().dialog("DVI module - Add unidentified person(s) (PM)", [&](ui::headless::Driver& d) {
        for (auto _ : state) {
            d.type(res::IDC_UNID_NAME, NameOf(accented, "added", added++));
            d.click(res::IDC_UNID_ADD);
        }
        d.escape();
    });
    CMissingAddUnidDlg::RunPage(project.get(), &page, nullptr);
    if (project->unidentified_persons.GetCount() != kPersons + added) state.SkipWithError("not added");
}
BENCHMARK(BM_UnidentifiedPersonsAdd)->ArgName("accented")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SameNameSearch(benchmark::State& state) {
    const bool accented = state.range(0) != 0;
    auto project = CaseOf(accented);
    const std::string missing = NameOf(accented, "nobody", 0);
    for (auto _ : state) benchmark::DoNotOptimize(FindSameName(project->persons, missing));
}
BENCHMARK(BM_SameNameSearch)->ArgName("accented")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A one-row DNA table into the case, the sample's name a letter and `marks` combining marks whose
// classes alternate (a grave below, class 220, after each acute above, 230): canonical ordering moves
// every mark of the lower class before the others.
void BM_DnaTableLongMarkRun(benchmark::State& state) {
    std::string name = "e";
    for (int m = 0; m < state.range(0); m += 2) name += "\u0301\u0316";
    std::string header = "Sample id\tAMEL 1\tAMEL 2";
    std::string row = name + "\tX\tY";
    for (int s = 0; s < kSystems; ++s) {
        header += "\tsys" + std::to_string(s) + " 1\tsys" + std::to_string(s) + " 2";
        row += "\t8\t9";
    }
    const std::vector<std::string> lines{header, row};
    auto import = [&lines](ProjectData& project, ImportQuestions& questions) {
        ReadDnaTable(lines, "long.txt", 1, project, questions);
    };
    TimeImports(state, import, [](const ProjectData& project) { return project.persons.GetCount() == 1; });
}
BENCHMARK(BM_DnaTableLongMarkRun)->ArgName("marks")->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A DNA table of many samples into one reference family: each new member is named among the members
// and added to the family, which must cost the members once, not once a sample.
void BM_DnaTableIntoOneFamily(benchmark::State& state) {
    const int samples = static_cast<int>(state.range(0));
    std::vector<std::string> lines{"Sample id\tAMEL 1\tAMEL 2"};
    for (int s = 0; s < kSystems; ++s) lines[0] += "\tsys" + std::to_string(s) + " 1\tsys" + std::to_string(s) + " 2";
    for (int m = 0; m < samples; ++m) {
        std::string row = NameOf(true, "relative", m) + "\tX\tX";
        for (int s = 0; s < kSystems; ++s) row += "\t" + std::to_string(Allele(m + s)) + "\t" + std::to_string(Allele(m * 3 + s));
        lines.push_back(row);
    }
    auto import = [&lines](ProjectData& project, ImportQuestions& questions) {
        project.reference_families.Append(std::make_unique<ReferenceFamily>("Family"));
        ReadDnaTable(lines, "family.txt", 8, project, questions);
    };
    TimeImports(state, import, [samples](const ProjectData& project) {
        return project.reference_families.GetAt(1)->persons.GetCount() == samples;
    });
}
BENCHMARK(BM_DnaTableIntoOneFamily)->ArgName("samples")->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
