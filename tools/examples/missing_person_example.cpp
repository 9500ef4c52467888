#include "examples/example_projects.h"

#include "core/project/project_data.h"
#include "examples/example_population.h"

namespace examples {

std::unique_ptr<ProjectData> MakeMissingPersonExample() {
    auto project = NewExampleProject(
        "Missing person example: a son went missing in 2019; his mother and his sister gave reference samples, his "
        "father has died. Before any remains are found: how well would this family tell him apart from an unrelated "
        "person? Simulate with the mother, the sister and the missing person genotyped.",
        1);
    ExampleRandom random(20240615);
    const Profile father = RandomProfile(random), mother = RandomProfile(random);
    const Profile sister = ChildOf(random, mother, father);
    // Persons 0 Father, 1 Mother, 2 Sister, 3 Missing person; only the mother and the sister are typed.
    auto add = [&](const char* name, int sex, int year, const Profile& profile) {
        auto person = MakePerson(name, sex, profile);
        person->year_of_birth = year;
        project->persons.Append(std::move(person));
    };
    add("Father", 1, 1951, {});
    add("Mother", 0, 1955, mother);
    add("Sister", 0, 1980, sister);
    add("Missing person", 1, 1984, {});
    project->known_relations.Append(new RelationRecord{0, 2, 0});
    project->known_relations.Append(new RelationRecord{1, 2, 0});
    auto son = std::make_unique<PedigreeRecord>("Missing person is a son", 0);
    son->relations.Append(new RelationRecord{0, 3, 0});
    son->relations.Append(new RelationRecord{1, 3, 0});
    project->pedigrees.Append(std::move(son));
    project->pedigrees.Append(std::make_unique<PedigreeRecord>("Unrelated", 1));
    return project;
}

}  // namespace examples
