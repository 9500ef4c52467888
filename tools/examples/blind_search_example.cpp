#include "examples/example_projects.h"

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

}  // namespace

std::unique_ptr<ProjectData> MakeBlindSearchExample() {
    auto project = NewExampleProject(
        "Blind search example: 30 reference samples of one batch, scanned for pairs that are one person typed twice "
        "or parent and child. Sample 07 and Sample 23 are one person (Sample 23 is a degraded sample, not typed at "
        "D2S1338 and FGA); Sample 12 is the father of Sample 28; the others are unrelated.",
        1);
    ExampleRandom random(20240612);
    std::vector<Sample> samples = RandomSamples(random, kSamples);
    auto at = [&samples](int n) -> Sample& { return samples[static_cast<std::size_t>(n - 1)]; };
    at(kSecondTyping) = {WithoutMarkers(at(kTwin).profile, {"D2S1338", "FGA"}), at(kTwin).sex};
    at(kFather).sex = 1;
    const Profile mother = RandomProfile(random);
    at(kChild).profile = ChildOf(random, mother, at(kFather).profile);
    for (int n = 1; n <= kSamples; ++n)
        project->persons.Append(MakePerson(NumberedName("Sample ", 2, n), at(n).sex, at(n).profile));
    return project;
}

}  // namespace examples
