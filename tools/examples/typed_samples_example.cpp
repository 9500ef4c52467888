#include "examples/example_projects.h"

#include <vector>

#include "core/project/project_data.h"
#include "examples/example_population.h"

namespace examples {

namespace {

constexpr int kSamples = 200;
constexpr int kFirstTyping = 41;   // POP-0198 is POP-0041 typed a second time
constexpr int kSecondTyping = 198;

}  // namespace

std::unique_ptr<ProjectData> MakeTypedSamplesExample() {
    auto project = NewExampleProject("", 1);
    ExampleRandom random(20240616);
    std::vector<Sample> samples = RandomSamples(random, kSamples);
    auto at = [&samples](int n) -> Sample& { return samples[static_cast<std::size_t>(n - 1)]; };
    at(kSecondTyping) = at(kFirstTyping);
    at(63).profile = WithoutMarkers(at(63).profile, {"D2S1338"});  // failed markers
    at(150).profile = WithoutMarkers(at(150).profile, {"FGA"});
    for (int n = 1; n <= kSamples; ++n)
        project->persons.Append(MakePerson(NumberedName("POP-", 4, n), at(n).sex, at(n).profile));
    return project;
}

}  // namespace examples
