#include "io/reports/report_case.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

AlleleSystem& AddSystem(FrequencyDatabase& database, const std::string& name,
                        std::initializer_list<std::pair<const char*, double>> alleles) {
    auto system = std::make_unique<AlleleSystem>(name);
    for (const auto& [allele, frequency] : alleles)
        system->alleles.Append(new AlleleRecord(allele, frequency));
    AlleleSystem& added = *system;
    database.systems.Append(std::move(system));
    return added;
}

PedigreeRecord& AddPedigree(ProjectData& project, const std::string& name,
                            std::initializer_list<std::pair<int, int>> relations) {
    auto pedigree = std::make_unique<PedigreeRecord>(name, project.pedigrees.GetCount());
    for (const auto& [parent, child] : relations)
        pedigree->relations.Append(new RelationRecord{parent, child, 0});
    PedigreeRecord& added = *pedigree;
    project.pedigrees.Append(std::move(pedigree));
    return added;
}

}  // namespace

PersonRecord& AddPerson(ItemList<PersonRecord>& list, const std::string& name, int sex, int year,
                        bool child, std::initializer_list<std::array<int, 3>> typings) {
    auto person = std::make_unique<PersonRecord>(name, sex, child, 1, list.GetCount(), year);
    for (const auto& t : typings) person->dna.Append(new DnaObservation(t[0], t[1], t[2]));
    PersonRecord& added = *person;
    list.Append(std::move(person));
    return added;
}

std::unique_ptr<ProjectData> MakeReportCase() {
    auto project = std::make_unique<ProjectData>();
    project->name = "Trio case";
    project->file_path = "/cases/trio.gnr";
    auto database = std::make_unique<FrequencyDatabase>("Test database");
    AlleleSystem& d3 = AddSystem(*database, "D3S1358", {{"15", 0.25}, {"16", 0.35}, {"17", 0.4}});
    d3.female_model = 1;
    d3.male_model = 2;
    AlleleSystem& vwa = AddSystem(*database, "vWA", {{"14", 0.1}, {"17", 0.3}, {"18", 0.6}});
    vwa.female_model = 3;
    vwa.male_model = 5;
    project->databases.Append(std::move(database));
    project->active_database = 1;

    AddPerson(project->persons, "Mother", 0, 1970, false, {{1, 1, 2}, {2, 2, 3}});
    AddPerson(project->persons, "Child", 1, 2001, true, {{1, 1, 3}, {2, 2, 3}});
    AddPerson(project->persons, "Alleged father", 1, -1, false, {{1, 3, 3}, {2, 3, 3}});
    project->known_relations.Append(new RelationRecord{0, 1, 0});

    PedigreeRecord& paternity = AddPedigree(*project, "Paternity", {{2, 1}});
    PedigreeRecord& unrelated = AddPedigree(*project, "Unrelated", {});
    PedigreeRecord& half = AddPedigree(*project, "Half siblings", {{0, 2}});
    for (PedigreeRecord* p : {&paternity, &unrelated, &half}) {
        p->ResetSystemResults(2);
        p->prior = 1.0 / 3.0;
    }
    paternity.system_likelihoods = {0.014, 0.0648};
    unrelated.system_likelihoods = {0.0056, 0.05832};
    half.system_likelihoods = {-1.0, 0.0486};
    paternity.ln_likelihood = std::log(0.014) + std::log(0.0648);
    unrelated.ln_likelihood = std::log(0.0056) + std::log(0.05832);
    half.ln_likelihood = 0.0;
    unrelated.reference = true;
    paternity.system_lrs = {0.014 / 0.0056, 0.0648 / 0.05832};
    unrelated.system_lrs = {1.0, 1.0};
    half.system_lrs = {0.0, 0.0486 / 0.05832};
    paternity.lr = 25.0 / 9.0;
    unrelated.lr = 1.0;
    half.lr = 0.0;
    paternity.posterior = 25.0 / 34.0;
    unrelated.posterior = 9.0 / 34.0;
    half.posterior = 0.0;
    return project;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ReadFixture(const std::string& name) {
    return ReadWholeFile(std::string(GENARIUM_FIXTURES) + "/reports/" + name);
}

std::string MaskDateLine(const std::string& text) {
    const std::string mark = "| Date: ";
    std::size_t at = text.find(mark);
    if (at == std::string::npos) return text;
    at += mark.size();
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    return text.substr(0, at) + "MASKED" + text.substr(end);
}

std::string TestOutputFolder(const std::string& test_name) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "genarium-io-tests" / test_name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}
