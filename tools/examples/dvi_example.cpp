#include "examples/example_projects.h"

#include <string>
#include <vector>

#include "core/project/project_data.h"
#include "core/project/reference_family.h"
#include "examples/example_population.h"

namespace examples {

namespace {

constexpr int kMissingPerson = -1;

struct Member {
    const char* name;
    int sex;
    Profile profile;  // empty: not typed
};

struct Relation {
    int parent;  // 1-based member position, or kMissingPerson
    int child;
    int direct = 0;
};

// A family as the reference family editor leaves it: its members, one template pedigree, and
// the reference pedigree holding the template's relations (the missing person untyped there).
std::unique_ptr<ReferenceFamily> MakeFamily(const std::string& name, const std::vector<Member>& members,
                                            const std::string& template_name, const std::vector<Relation>& relations) {
    auto family = std::make_unique<ReferenceFamily>(name);
    for (const Member& member : members) family->persons.Append(MakePerson(member.name, member.sex, member.profile));
    auto pedigree = std::make_unique<PedigreeRecord>(template_name);
    for (const Relation& r : relations) {
        pedigree->relations.Append(new RelationRecord{r.parent, r.child, r.direct});
        family->pedigrees.GetAt(1)->relations.Append(new RelationRecord{r.parent, r.child, r.direct});
    }
    family->pedigrees.Append(std::move(pedigree));
    return family;
}

}  // namespace

std::unique_ptr<ProjectData> MakeDviExample() {
    auto project = NewExampleProject(
        "DVI example: six unidentified persons (PM-01 to PM-06) and four reference families. Family Andersen "
        "typed both parents and a sister of their missing son; family Berg a mother and the toothbrush of her "
        "missing daughter (a partial profile); family Costa a father, a brother and a sister of their missing son "
        "(the mother was not typed); family Dahl only a half-brother of their missing daughter (same mother, not "
        "typed). PM-02, PM-04, PM-05 and PM-06 belong to these families; PM-01 and PM-03 to none.",
        2);
    ExampleRandom random(20240614);
    // Family Andersen.
    const Profile andersen_father = RandomProfile(random), andersen_mother = RandomProfile(random);
    const Profile andersen_sister = ChildOf(random, andersen_mother, andersen_father);
    const Profile andersen_son = ChildOf(random, andersen_mother, andersen_father);
    // Family Berg: the toothbrush is the missing daughter's own, degraded.
    const Profile berg_mother = RandomProfile(random), berg_father = RandomProfile(random);
    const Profile berg_daughter = ChildOf(random, berg_mother, berg_father);
    const Profile toothbrush = WithoutMarkers(berg_daughter, {"CSF1PO", "D18S51", "D2S1338", "FGA", "D7S820"});
    // Family Costa.
    const Profile costa_father = RandomProfile(random), costa_mother = RandomProfile(random);
    const Profile costa_brother = ChildOf(random, costa_mother, costa_father);
    const Profile costa_sister = ChildOf(random, costa_mother, costa_father);
    const Profile costa_son = ChildOf(random, costa_mother, costa_father);
    // Family Dahl: the missing daughter's half-brother has another father.
    const Profile dahl_mother = RandomProfile(random), dahl_father = RandomProfile(random);
    const Profile half_brother_father = RandomProfile(random);
    const Profile dahl_half_brother = ChildOf(random, dahl_mother, half_brother_father);
    const Profile dahl_daughter = ChildOf(random, dahl_mother, dahl_father);
    // The unidentified persons: two strangers to every family among the four missing persons.
    const Profile stranger1 = RandomProfile(random), stranger3 = RandomProfile(random);
    project->unidentified_persons.Append(MakePerson("PM-01", 1, stranger1));
    project->unidentified_persons.Append(MakePerson("PM-02", 1, andersen_son));
    project->unidentified_persons.Append(
        MakePerson("PM-03", 0, WithoutMarkers(stranger3, {"D18S51", "D2S1338", "FGA", "D7S820"})));
    project->unidentified_persons.Append(MakePerson("PM-04", 0, berg_daughter));
    project->unidentified_persons.Append(MakePerson("PM-05", 1, WithoutMarkers(costa_son, {"D2S1338", "FGA"})));
    project->unidentified_persons.Append(MakePerson("PM-06", 0, dahl_daughter));

    project->reference_families.Append(MakeFamily(
        "Family Andersen",
        {{"Father", 1, andersen_father}, {"Mother", 0, andersen_mother}, {"Sister", 0, andersen_sister}},
        "Missing son", {{1, kMissingPerson}, {2, kMissingPerson}, {1, 3}, {2, 3}}));
    project->reference_families.Append(MakeFamily("Family Berg",
                                                  {{"Mother", 0, berg_mother}, {"Toothbrush", 0, toothbrush}},
                                                  "Missing daughter", {{1, kMissingPerson}, {2, kMissingPerson, 1}}));
    project->reference_families.Append(MakeFamily(
        "Family Costa",
        {{"Father", 1, costa_father}, {"Mother", 0, {}}, {"Brother", 1, costa_brother}, {"Sister", 0, costa_sister}},
        "Missing son", {{1, kMissingPerson}, {2, kMissingPerson}, {1, 3}, {2, 3}, {1, 4}, {2, 4}}));
    project->reference_families.Append(MakeFamily("Family Dahl", {{"Mother", 0, {}}, {"Half-brother", 1, dahl_half_brother}},
                                                  "Missing daughter", {{1, kMissingPerson}, {1, 2}}));
    project->dvi_use_list = true;
    project->dvi_case_size = project->unidentified_persons.GetCount();
    return project;
}

}  // namespace examples
