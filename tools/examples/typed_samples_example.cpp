#include "examples/example_projects.h"

#include <cstdio>
#include <vector>

#include "core/project/project_data.h"
#include "examples/example_population.h"

namespace examples {

namespace {

constexpr int kSamples = 200;
constexpr int kFirstTyping = 41;   // POP-0198 is POP-0041 typed a second time
constexpr int kSecondTyping = 198;
constexpr int kD2S1338 = 8, kFGA = 11;  // 0-based marker positions

std::string SampleName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "POP-%04d", n);
    return name;
}

}  // namespace

std::unique_ptr<ProjectData> MakeTypedSamplesExample() {
    auto project = NewExampleProject("", 1);
    ExampleRandom random(20240616);
    std::vector<Profile> profiles;
    std::vector<int> sexes;
    for (int n = 1; n <= kSamples; ++n) {
        profiles.push_back(RandomProfile(random));
        sexes.push_back(random.Below(2));
    }
    auto at = [](int n) { return static_cast<std::size_t>(n - 1); };
    profiles[at(kSecondTyping)] = profiles[at(kFirstTyping)];
    sexes[at(kSecondTyping)] = sexes[at(kFirstTyping)];
    profiles[at(63)] = WithoutMarkers(profiles[at(63)], {kD2S1338});  // failed markers
    profiles[at(150)] = WithoutMarkers(profiles[at(150)], {kFGA});
    for (int n = 1; n <= kSamples; ++n)
        project->persons.Append(MakePerson(SampleName(n), sexes[at(n)], profiles[at(n)]));
    return project;
}

}  // namespace examples
