#pragma once
// Small projects for the frequency-database window tests, and the likelihoods of their case.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/engine_wrappers.h"
#include "core/project/project_data.h"
#include "ui/dialog.h"
#include "ui/headless/driver.h"

namespace database_test {

using Alleles = std::initializer_list<std::pair<const char*, double>>;

inline AlleleSystem* MakeSystem(const std::string& name, Alleles alleles) {
    auto* s = new AlleleSystem(name);
    for (const auto& [allele, frequency] : alleles) s->alleles.Append(new AlleleRecord(allele, frequency));
    s->female_model = 1;
    s->male_model = 1;
    return s;
}

// A project with one database "DB" holding the given systems, active, and nothing else.
inline std::unique_ptr<ProjectData> MakeProject(std::vector<AlleleSystem*> systems) {
    auto project = std::make_unique<ProjectData>();
    auto* db = new FrequencyDatabase("DB");
    for (AlleleSystem* s : systems) db->systems.Append(s);
    project->databases.Append(db);
    project->active_database = 1;
    return project;
}

// A case person; typings are {system, allele 1, allele 2}, 1-based positions.
inline PersonRecord* AddPerson(ProjectData& project, const std::string& name, int sex,
                               std::initializer_list<std::vector<int>> typings) {
    auto* person = new PersonRecord(name, sex, false, 1, project.persons.GetCount(), -1);
    for (const auto& t : typings) person->dna.Append(new DnaObservation(t[0], t[1], t[2]));
    project.persons.Append(person);
    return person;
}

// A case pedigree over the case persons; relations {parent, child} as 0-based positions.
inline void AddPedigree(ProjectData& project, const std::string& name,
                        std::initializer_list<std::pair<int, int>> relations) {
    auto* pedigree = new PedigreeRecord(name, project.pedigrees.GetCount());
    for (const auto& [parent, child] : relations) pedigree->relations.Append(new RelationRecord{parent, child, 0});
    project.pedigrees.Append(pedigree);
}

// Enters the stored database and case into fresh engines, as opening the project does.
inline void Mirror(ProjectData& project) { project.SwitchDatabase(project.active_database); }

// Likelihood of pedigree p and system s at [p * systems + s], from the case engine.
inline std::vector<double> CaseLikelihoods(ProjectData& project) {
    kinship_engine* e = project.GetEngine(0);
    const CalculationParameters& p = *project.GetParameters();
    std::vector<double> priors(e->pedigrees.pedigree_count, 0.0);
    std::vector<double> values(priors.size() * e->system_count + 1, 0.0);
    int code = -1;
    engine_compute_checked(e, 1, -1, p.generation_parameter, p.inbreeding, p.promiscuity, p.theta,
                           p.max_generations, priors.data(), values.data(), &code);
    values.pop_back();
    if (code != 0) values.clear();
    return values;
}

// LR of pedigree 1 against pedigree 2 at system s (0-based).
inline double CaseLr(ProjectData& project, int s) {
    const std::vector<double> v = CaseLikelihoods(project);
    const int systems = project.GetEngine(0)->system_count;
    if (v.empty() || s >= systems) return -1.0;
    return v[s] / v[systems + s];
}

}  // namespace database_test

namespace database_test {

// The case likelihoods now equal those of engines built afresh from the stored database and case.
inline ::testing::AssertionResult SameAsFreshBuild(ProjectData& project) {
    const std::vector<double> now = CaseLikelihoods(project);
    Mirror(project);
    const std::vector<double> fresh = CaseLikelihoods(project);
    if (now.size() != fresh.size())
        return ::testing::AssertionFailure() << now.size() << " values, a fresh build gives " << fresh.size();
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!(std::fabs(now[i] - fresh[i]) <= 1e-12 * std::fabs(fresh[i])))
            return ::testing::AssertionFailure() << "value " << i << " is " << now[i] << ", fresh " << fresh[i];
    return ::testing::AssertionSuccess();
}

}  // namespace database_test

namespace database_test {

inline bool ReadOnly(ui::headless::Driver& d, int id) {
    const ui::ControlModel* c = d.dialog().FindControl(id);
    return c != nullptr && (c->styles & ui::style::kReadOnly) != 0;
}

}  // namespace database_test
