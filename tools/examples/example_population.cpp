#include "examples/example_population.h"

#include <utility>

#include "core/project/frequency_database.h"
#include "core/project/person_record.h"
#include "core/project/project_data.h"

namespace examples {

const std::vector<ExampleMarker>& ExampleMarkers() {
    static const std::vector<ExampleMarker> markers{
        {"D3S1358",
         {{"12", 0.002}, {"13", 0.003}, {"14", 0.120}, {"15", 0.265}, {"16", 0.245}, {"17", 0.205}, {"18", 0.150},
          {"19", 0.010}}},
        {"vWA",
         {{"13", 0.004}, {"14", 0.105}, {"15", 0.090}, {"16", 0.205}, {"17", 0.265}, {"18", 0.200}, {"19", 0.105},
          {"20", 0.024}, {"21", 0.002}}},
        {"D16S539",
         {{"8", 0.020}, {"9", 0.115}, {"10", 0.060}, {"11", 0.310}, {"12", 0.310}, {"13", 0.160}, {"14", 0.025}}},
        {"CSF1PO",
         {{"7", 0.005}, {"8", 0.005}, {"9", 0.025}, {"10", 0.250}, {"11", 0.300}, {"12", 0.340}, {"13", 0.065},
          {"14", 0.010}}},
        {"TPOX", {{"6", 0.002}, {"7", 0.003}, {"8", 0.535}, {"9", 0.110}, {"10", 0.060}, {"11", 0.250}, {"12", 0.040}}},
        {"D8S1179",
         {{"8", 0.015}, {"9", 0.010}, {"10", 0.095}, {"11", 0.070}, {"12", 0.145}, {"13", 0.320}, {"14", 0.205},
          {"15", 0.105}, {"16", 0.030}, {"17", 0.005}}},
        {"D21S11",
         {{"27", 0.030}, {"28", 0.160}, {"29", 0.200}, {"30", 0.250}, {"30.2", 0.030}, {"31", 0.070}, {"31.2", 0.095},
          {"32", 0.015}, {"32.2", 0.110}, {"33.2", 0.035}, {"34.2", 0.005}}},
        {"D18S51",
         {{"10", 0.008}, {"11", 0.012}, {"12", 0.140}, {"13", 0.125}, {"14", 0.165}, {"15", 0.150}, {"16", 0.130},
          {"17", 0.120}, {"18", 0.070}, {"19", 0.040}, {"20", 0.025}, {"21", 0.010}, {"22", 0.005}}},
        {"D2S1338",
         {{"16", 0.040}, {"17", 0.190}, {"18", 0.085}, {"19", 0.130}, {"20", 0.140}, {"21", 0.030}, {"22", 0.030},
          {"23", 0.120}, {"24", 0.105}, {"25", 0.100}, {"26", 0.030}}},
        {"D19S433",
         {{"12", 0.080}, {"13", 0.260}, {"13.2", 0.015}, {"14", 0.360}, {"14.2", 0.020}, {"15", 0.160}, {"15.2", 0.030},
          {"16", 0.050}, {"16.2", 0.010}, {"17", 0.015}}},
        {"TH01", {{"5", 0.002}, {"6", 0.230}, {"7", 0.180}, {"8", 0.120}, {"9", 0.160}, {"9.3", 0.300}, {"10", 0.008}}},
        {"FGA",
         {{"17", 0.002}, {"18", 0.020}, {"19", 0.055}, {"20", 0.140}, {"21", 0.175}, {"21.2", 0.005}, {"22", 0.190},
          {"22.2", 0.010}, {"23", 0.150}, {"23.2", 0.003}, {"24", 0.135}, {"25", 0.080}, {"26", 0.025}, {"27", 0.008},
          {"28", 0.002}}},
        {"D5S818",
         {{"7", 0.002}, {"8", 0.005}, {"9", 0.045}, {"10", 0.060}, {"11", 0.360}, {"12", 0.365}, {"13", 0.150},
          {"14", 0.010}, {"15", 0.003}}},
        {"D13S317",
         {{"8", 0.110}, {"9", 0.075}, {"10", 0.055}, {"11", 0.320}, {"12", 0.280}, {"13", 0.115}, {"14", 0.045}}},
        {"D7S820",
         {{"7", 0.015}, {"8", 0.165}, {"9", 0.150}, {"10", 0.270}, {"11", 0.215}, {"12", 0.150}, {"13", 0.030},
          {"14", 0.005}}},
    };
    return markers;
}

std::unique_ptr<FrequencyDatabase> MakeExampleDatabase() {
    auto database = std::make_unique<FrequencyDatabase>(kExampleDatabaseName);
    for (const ExampleMarker& marker : ExampleMarkers()) {
        auto system = std::make_unique<AlleleSystem>(marker.name);
        system->female_model = 1;
        system->male_model = 1;
        system->database_size = 1000;
        for (const ExampleAllele& allele : marker.alleles)
            system->alleles.Append(std::make_unique<AlleleRecord>(allele.name, allele.frequency));
        database->systems.Append(std::move(system));
    }
    return database;
}

std::unique_ptr<ProjectData> NewExampleProject(const std::string& notes, int mode) {
    auto project = std::make_unique<ProjectData>();
    project->databases.Append(MakeExampleDatabase());
    project->active_database = 1;
    project->SetCaseNotes(notes);
    project->SetMode(mode);
    return project;
}

double ExampleRandom::Unit() {
    // 53 random bits, as a double in [0, 1).
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

int ExampleRandom::Below(int n) { return static_cast<int>(Unit() * n); }

int ExampleRandom::Allele(int m) {
    const std::vector<ExampleAllele>& alleles = ExampleMarkers()[static_cast<std::size_t>(m)].alleles;
    const double u = Unit();
    double sum = 0.0;
    for (std::size_t a = 0; a < alleles.size(); ++a) {
        sum += alleles[a].frequency;
        if (u < sum) return static_cast<int>(a) + 1;
    }
    return static_cast<int>(alleles.size());
}

namespace {

Typing Sorted(int a, int b) { return a <= b ? Typing{a, b} : Typing{b, a}; }

}  // namespace

Profile RandomProfile(ExampleRandom& random) {
    Profile profile;
    for (int m = 0; m < static_cast<int>(ExampleMarkers().size()); ++m) {
        const int a = random.Allele(m);
        profile.push_back(Sorted(a, random.Allele(m)));
    }
    return profile;
}

std::vector<Sample> RandomSamples(ExampleRandom& random, int count) {
    std::vector<Sample> samples;
    for (int n = 0; n < count; ++n) {
        Sample sample;
        sample.profile = RandomProfile(random);
        sample.sex = random.Below(2);
        samples.push_back(std::move(sample));
    }
    return samples;
}

Profile ChildOf(ExampleRandom& random, const Profile& mother, const Profile& father) {
    Profile child;
    for (std::size_t m = 0; m < mother.size(); ++m) {
        const int from_mother = random.Below(2) == 0 ? mother[m].allele1 : mother[m].allele2;
        const int from_father = random.Below(2) == 0 ? father[m].allele1 : father[m].allele2;
        child.push_back(Sorted(from_mother, from_father));
    }
    return child;
}

Profile WithoutMarkers(Profile profile, const std::vector<std::string>& markers) {
    const std::vector<ExampleMarker>& all = ExampleMarkers();
    for (const std::string& name : markers)
        for (std::size_t m = 0; m < all.size(); ++m)
            if (name == all[m].name) profile[m] = Typing{};
    return profile;
}

std::string NumberedName(const std::string& prefix, int digits, int n) {
    std::string number = std::to_string(n);
    if (static_cast<int>(number.size()) < digits) number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
    return prefix + number;
}

std::unique_ptr<PersonRecord> MakePerson(const std::string& name, int sex, const Profile& profile) {
    auto person = std::make_unique<PersonRecord>(name, sex, false, 1, -1, -1);
    for (std::size_t m = 0; m < profile.size(); ++m) {
        if (!profile[m].Typed()) continue;
        person->dna.Append(
            std::make_unique<DnaObservation>(static_cast<int>(m) + 1, profile[m].allele1, profile[m].allele2));
    }
    return person;
}

}  // namespace examples
