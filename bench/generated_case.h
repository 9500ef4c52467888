#pragma once
// Case projects for the benchmarks of large projects: a uniform frequency database, case persons
// typed at every marker, and every pedigree Generate makes over them.

#include <cstdlib>
#include <memory>
#include <string>

#include "core/project/case_edits.h"
#include "core/project/project_data.h"

namespace generated_case {

constexpr int kSystems = 20;
constexpr int kAlleles = 10;

struct Shape {
    const char* sexes;  // 'f' or 'm' per named person
    int extra_females;
    int extra_males;
    bool years;         // born 15 years apart, or no years given
};

// A project as opening its file gives it back, so that the save asks nothing: kSystems systems of
// kAlleles alleles of frequency 0.1, equal-probability mutation, the settings a file opens with.
inline std::unique_ptr<ProjectData> EmptyCase(int mode) {
    auto project = std::make_unique<ProjectData>();
    auto* db = new FrequencyDatabase("Uniform");
    for (int s = 0; s < kSystems; ++s) {
        auto* system = new AlleleSystem("sys" + std::to_string(s));
        for (int a = 0; a < kAlleles; ++a) system->alleles.Append(new AlleleRecord(std::to_string(8 + a), 0.1));
        system->female_model = 1;
        system->male_model = 1;
        db->systems.Append(system);
    }
    project->databases.Append(db);
    project->active_database = 1;
    *project->GetParameters() = project->opening_parameters;
    if (!project->ReloadSystems()) std::abort();
    project->SetMode(mode);
    return project;
}

// Genotype of person p at system s (1-based allele positions).
inline void TypeCasePerson(ProjectData& project, int p) {
    for (int s = 1; s <= kSystems; ++s)
        if (SetCaseGenotype(project, p, s, 1 + (p + s) % kAlleles, 1 + (p * 7 + s) % kAlleles) != 0) std::abort();
}

// The shape's named persons, typed, without pedigrees.
inline std::unique_ptr<ProjectData> NamedPersons(const Shape& shape) {
    auto project = EmptyCase(1);
    const std::string sexes = shape.sexes;
    for (std::size_t i = 0; i < sexes.size(); ++i) {
        const int p = static_cast<int>(i) + 1;
        if (AddCasePerson(*project, "P" + std::to_string(p), sexes[i] == 'm' ? 1 : 0,
                          shape.years ? 1950 + 15 * static_cast<int>(i) : -1, false) != 0)
            std::abort();
        TypeCasePerson(*project, p);
    }
    return project;
}

// The named persons with every pedigree Generate makes over them.
inline std::unique_ptr<ProjectData> Generated(const Shape& shape) {
    auto project = NamedPersons(shape);
    if (GenerateCasePedigrees(*project, shape.extra_females, shape.extra_males).outcome != GenerationOutcome::kDone) std::abort();
    return project;
}

}  // namespace generated_case
