#include "examples/example_projects.h"

#include <vector>

#include "core/project/project_data.h"
#include "examples/example_population.h"

namespace examples {

namespace {

constexpr int kDatabaseSize = 300;
constexpr int kBrother = 89;   // DB-0089: a full brother of the stain's donor
constexpr int kFather = 213;   // DB-0213: the donor's father

}  // namespace

std::unique_ptr<ProjectData> MakeFamilialSearchExample() {
    auto project = NewExampleProject(
        "Familial searching example: the profile of crime stain 117 has no match in a database of 300 profiles; "
        "the database is searched for relatives of its donor. DB-0089 is a full brother of the donor and DB-0213 "
        "his father; the donor himself is not in the database.",
        3);
    ExampleRandom random(20240621);
    const Profile father = RandomProfile(random);
    const Profile mother = RandomProfile(random);
    const Profile donor = ChildOf(random, mother, father);
    const Profile brother = ChildOf(random, mother, father);
    for (int n = 1; n <= kDatabaseSize; ++n) {
        Profile profile = RandomProfile(random);
        int sex = random.Below(2);
        if (n == kBrother || n == kFather) {
            profile = n == kBrother ? brother : father;
            sex = 1;
        }
        auto person = MakePerson(NumberedName("DB-", 4, n), sex, profile);
        person->PackDnaData();  // the familial-search database keeps its persons packed
        project->fs_database.Append(std::move(person));
    }
    project->fs_profiles.Append(MakePerson("Crime stain 117", 1, donor));
    return project;
}

}  // namespace examples
