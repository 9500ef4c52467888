#include "examples/example_projects.h"

#include <cstdio>
#include <vector>

#include "core/project/project_data.h"
#include "examples/example_population.h"

namespace examples {

namespace {

constexpr int kSamples = 30;
constexpr int kTwin = 7;         // Sample 07 and Sample 23: one person typed twice
constexpr int kSecondTyping = 23;
constexpr int kFather = 12;      // Sample 12 is the father of Sample 28
constexpr int kChild = 28;
constexpr int kD2S1338 = 8;      // 0-based marker positions
constexpr int kFGA = 11;

std::string SampleName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "Sample %02d", n);
    return name;
}

}  // namespace

std::unique_ptr<ProjectData> MakeBlindSearchExample() {
    auto project = NewExampleProject(
        "Blind search example: 30 reference samples of one batch, scanned for pairs that are one person typed twice "
        "or parent and child. Sample 07 and Sample 23 are one person (Sample 23 is a degraded sample, not typed at "
        "D2S1338 and FGA); Sample 12 is the father of Sample 28; the others are unrelated.",
        1);
    ExampleRandom random(20240612);
    std::vector<Profile> profiles;
    std::vector<int> sexes;
    for (int n = 1; n <= kSamples; ++n) {
        profiles.push_back(RandomProfile(random));
        sexes.push_back(random.Below(2));
    }
    auto at = [](int n) { return static_cast<std::size_t>(n - 1); };
    profiles[at(kSecondTyping)] = WithoutMarkers(profiles[at(kTwin)], {kD2S1338, kFGA});
    sexes[at(kSecondTyping)] = sexes[at(kTwin)];
    sexes[at(kFather)] = 1;
    const Profile mother = RandomProfile(random);
    profiles[at(kChild)] = ChildOf(random, mother, profiles[at(kFather)]);
    for (int n = 1; n <= kSamples; ++n)
        project->persons.Append(MakePerson(SampleName(n), sexes[at(n)], profiles[at(n)]));
    return project;
}

}  // namespace examples
