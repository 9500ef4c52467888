// Random sequences of database switches, allele insertions, allele and system removals, reloads
// and new typings over a small project. After every step each stored typing (every person list,
// packed entries and mixtures included) must still name the alleles it was entered with, both
// engines must hold exactly the active database, and the case's likelihoods must equal those of
// an engine built straight from the same names and frequencies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/allele_insertion.h"
#include "core/project/case_edits.h"
#include "core/project/engine_wrappers.h"
#include "core/project/mutation_matrix.h"
#include "core/project/project_data.h"
#include "project_test_util.h"
#include "ui/headless/headless_host.h"

namespace {

using namespace project_test;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The same databases as entered by a user: system names differ in letter case between them,
// allele lists differ, mutation models and a silent allele differ.
FrequencyDatabase* MakeFirst() {
    auto* db = new FrequencyDatabase("First");
    db->theta = 0.01;
    AlleleSystem* vwa = MakeSystem("vWA", {{"14", 0.1}, {"15", 0.2}, {"16", 0.3}, {"17", 0.2}, {"18", 0.2}});
    vwa->male_model = 5;  // extended stepwise: the project builds the matrix
    vwa->male_rate = 0.004;
    vwa->male_range = 0.5;
    vwa->male_second_rate = 0.0002;
    vwa->minor_allele_frequency = 0.15;
    db->systems.Append(vwa);
    AlleleSystem* th01 = MakeSystem("TH01", {{"6", 0.25}, {"7", 0.25}, {"8", 0.25}, {"9.3", 0.25}});
    th01->male_model = 2;
    th01->male_rate = 0.003;
    db->systems.Append(th01);
    db->systems.Append(MakeSystem("FGA", {{"20", 0.3}, {"21", 0.3}, {"22", 0.4}}));
    return db;
}

FrequencyDatabase* MakeSecond() {
    auto* db = new FrequencyDatabase("Second");
    db->theta = 0.0;
    AlleleSystem* th01 = MakeSystem("th01", {{"7", 0.3}, {"9.3", 0.5}, {"10", 0.2}});
    th01->female_model = 3;
    th01->female_rate = 0.002;
    th01->female_range = 0.4;
    th01->male_model = 3;
    th01->male_rate = 0.002;
    th01->male_range = 0.4;
    db->systems.Append(th01);
    AlleleSystem* vwa = MakeSystem("VWA", {{"14", 0.2}, {"16", 0.3}, {"18", 0.3}, {"19", 0.1}});
    vwa->silent_frequency = 0.1;
    vwa->male_model = 1;
    vwa->male_rate = 0.002;
    db->systems.Append(vwa);
    db->systems.Append(MakeSystem("D8S1179", {{"10", 0.5}, {"11", 0.5}}));
    return db;
}

FrequencyDatabase* MakeThird() {
    auto* db = new FrequencyDatabase("Third");
    db->theta = 0.02;
    db->systems.Append(MakeSystem("fga", {{"21", 0.3}, {"22", 0.3}, {"23", 0.4}}));
    AlleleSystem* vwa = MakeSystem("vwa", {{"15", 0.4}, {"16", 0.3}, {"17", 0.3}});
    vwa->male_model = 4;
    vwa->male_rate = 0.003;
    vwa->male_range = 0.5;
    vwa->minor_allele_frequency = 0.2;
    db->systems.Append(vwa);
    return db;
}

// What a typing was entered as: its system's name and its alleles' names (lower case), in order.
struct Named {
    std::string system;
    std::vector<std::string> alleles;
};
// Per person: one named typing per system.
using Oracle = std::map<const PersonRecord*, std::vector<Named>>;

struct Sequence {
    ui::headless::HeadlessHost host;
    ProjectData project;
    Oracle oracle;
    std::mt19937 rng;
    std::vector<PersonRecord*> people;  // every person that holds typings, any list

    explicit Sequence(unsigned seed) : rng(seed) {
        project.databases.Append(MakeFirst());
        project.databases.Append(MakeSecond());
        project.databases.Append(MakeThird());
        EXPECT_TRUE(project.SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
        // Trio: alleged father, mother, child; the mother is a known parent of the child.
        EXPECT_EQ(AddCasePerson(project, "AF", 1, 1960, false), 0);
        EXPECT_EQ(AddCasePerson(project, "M", 0, 1962, false), 0);
        EXPECT_EQ(AddCasePerson(project, "C", 0, 1990, true), 0);
        EXPECT_EQ(AddKnownRelation(project, 2, 3), 0);
        EXPECT_EQ(AddCasePedigree(project, "Unrelated", 0, 0), 0);
        EXPECT_EQ(AddCasePedigree(project, "Paternity", 0, 0), 0);
        EXPECT_EQ(AddPedigreeRelation(project, 2, 0, 2, false), 0);
        for (PersonRecord& p : project.persons) people.push_back(&p);

        auto* unidentified = new PersonRecord("U1");
        project.unidentified_persons.Append(unidentified);
        people.push_back(unidentified);
        auto* packed = new PersonRecord("DB1");
        packed->packed = true;
        project.fs_database.Append(packed);
        people.push_back(packed);
        auto* profile = new PersonRecord("Profile");
        auto* contributor = new PersonRecord("Contributor");
        profile->known_contributors.Append(contributor);
        project.fs_profiles.Append(profile);
        people.push_back(contributor);
        auto* family = new ReferenceFamily("Family");
        auto* member = new PersonRecord("Brother");
        family->persons.Append(member);
        project.reference_families.Append(family);
        people.push_back(member);
        auto* older = new PersonRecord("Older reference");
        project.dvi_reference_persons.Append(older);
        people.push_back(older);

        // Type everyone at every system.
        const int systems = project.GetActiveSystems()->GetCount();
        for (PersonRecord* p : people)
            for (int s = 1; s <= systems; ++s) AddTyping(p, s);
    }

    int Random(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    AlleleSystem& System(int s) { return *project.GetActiveSystems()->GetAt(s); }

    // A new typing of person p at active system s; replaces the person's earlier one of s.
    void AddTyping(PersonRecord* p, int s) {
        AlleleSystem& system = System(s);
        const int n = system.alleles.GetCount();
        std::vector<int> positions = {1 + Random(n), 1 + Random(n)};
        const bool mixture = p->name == "U1" && n >= 3 && Random(2) == 0;
        if (mixture) positions.push_back(1 + Random(n));
        Named named{Lower(system.name), {}};
        for (int a : positions) named.alleles.push_back(Lower(system.alleles.GetAt(a)->name));

        std::vector<Named>& typings = oracle[p];
        typings.erase(std::remove_if(typings.begin(), typings.end(),
                                     [&](const Named& t) { return t.system == named.system; }),
                      typings.end());
        typings.push_back(named);

        const int case_position = project.persons.IndexOf(p);
        if (case_position > 0) {
            ASSERT_EQ(SetCaseGenotype(project, case_position, s, positions[0], positions[1]), 0);
            return;
        }
        if (p->packed) {
            p->packed_entries.Rewrite([s](std::span<int> e) { return e[0] != s; });
            ASSERT_TRUE(p->packed_entries.Append(s, positions));
            return;
        }
        p->dna.RemoveIf([s](const DnaObservation& o) { return o.system == s; });
        auto* obs = new DnaObservation(s, positions[0], positions[1]);
        obs->SetAlleles(positions);
        p->dna.Append(obs);
    }

    // The typings that the active database can still express: the system by name (any letter
    // case) and every allele by name.
    void PruneOracleToActiveDatabase() {
        const FrequencyDatabase* db = project.GetActiveDatabase();
        for (auto& [person, typings] : oracle) {
            std::erase_if(typings, [&](const Named& t) {
                const int s = db ? db->FindSystemIgnoringCase(t.system) : 0;
                if (s == 0) return true;
                const AlleleSystem& system = *db->systems.GetAt(s);
                for (const std::string& a : t.alleles)
                    if (system.FindAlleleIgnoringCase(a) == 0) return true;
                return false;
            });
        }
    }

    NewAlleleAsker RandomAsker() {
        return [this](const NewAlleleQuestion&) {
            NewAlleleAnswer answer;
            answer.add = Random(3) != 0;
            answer.frequency = 0.01 * (1 + Random(10));
            return answer;
        };
    }

    // ---- the operations ----

    void Switch() {
        const int n = 1 + Random(project.databases.GetCount());
        ASSERT_TRUE(project.SwitchDatabase(n, RandomAsker()));
        PruneOracleToActiveDatabase();
    }

    void Insert() {
        const int count = project.GetActiveSystems()->GetCount();
        if (count == 0) return;
        const int s = 1 + Random(count);
        AlleleSystem& system = System(s);
        static const char* const kNames[] = {"5", "9", "12", "13.2", "15.3", "19", "24", "30", "OL", "X", "8.1"};
        const std::string name = kNames[Random(std::size(kNames))];
        if (system.FindAlleleIgnoringCase(name) != 0) return;
        const int q = InsertAlleleIntoSystem(name, 0.01 * (1 + Random(9)), project.GetActiveSystems(), s,
                                             project.GetEngine(0), project.GetEngine(1));
        ASSERT_GT(q, 0);
        ASSERT_EQ(System(s).alleles.GetAt(q)->name, name);
        project.ShiftAlleleIndices(s, q, nullptr);
    }

    void RemoveAllele() {
        const int count = project.GetActiveSystems()->GetCount();
        if (count == 0) return;
        const int s = 1 + Random(count);
        AlleleSystem& system = System(s);
        const int n = system.alleles.GetCount();
        if (n <= 2) return;
        const int k = 1 + Random(n);
        const std::string gone = Lower(system.alleles.GetAt(k)->name);
        const std::string system_name = Lower(system.name);
        std::vector<int> map;
        for (int i = 1; i <= n; ++i) map.push_back(i < k ? i - 1 : (i == k ? -1 : i - 2));
        system.alleles.RemoveAt(k);
        project.RemapAlleleIndices(s, map);
        for (auto& [person, typings] : oracle)
            std::erase_if(typings, [&](const Named& t) {
                return t.system == system_name && std::find(t.alleles.begin(), t.alleles.end(), gone) != t.alleles.end();
            });
    }

    void RemoveSystem() {
        ItemList<AlleleSystem>& systems = *project.GetActiveSystems();
        if (systems.GetCount() <= 1) return;
        const int s = 1 + Random(systems.GetCount());
        const std::string system_name = Lower(systems.GetAt(s)->name);
        systems.RemoveAt(s);
        project.RemoveSystemFromDnaData(s);
        ASSERT_TRUE(project.ReloadSystems());
        for (auto& [person, typings] : oracle)
            std::erase_if(typings, [&](const Named& t) { return t.system == system_name; });
    }

    void Reload() {
        const int count = project.GetActiveSystems()->GetCount();
        if (count > 0) {
            AlleleSystem& system = System(1 + Random(count));
            system.alleles.GetAt(1 + Random(system.alleles.GetCount()))->frequency *= 1.5;
        }
        ASSERT_TRUE(project.ReloadSystems());
    }

    void Type() {
        const int count = project.GetActiveSystems()->GetCount();
        if (count == 0) return;
        // One draw after the other: the order of a call's arguments is the compiler's to choose.
        PersonRecord* person = people[Random(static_cast<int>(people.size()))];
        AddTyping(person, 1 + Random(count));
    }

    void ToggleMinimum() { project.SetForceMinorAlleleFrequency(!project.force_minor_allele_frequency); }

    void RemoveAndReplaceDatabase() {
        const int n = 1 + Random(project.databases.GetCount());
        ASSERT_TRUE(project.RemoveDatabase(n, RandomAsker()));
        PruneOracleToActiveDatabase();
        FrequencyDatabase* (*makers[])() = {MakeFirst, MakeSecond, MakeThird};
        project.databases.Append(makers[Random(3)]());
    }

    void Step(int kind) {
        switch (kind) {
            case 0: Switch(); break;
            case 1: Insert(); break;
            case 2: RemoveAllele(); break;
            case 3: RemoveSystem(); break;
            case 4: Reload(); break;
            case 5: Type(); break;
            case 6: ToggleMinimum(); break;
            default: RemoveAndReplaceDatabase(); break;
        }
    }

    // ---- the checks ----

    // The names a stored typing denotes in the active database.
    Named NamesOf(int s, const std::vector<int>& positions) {
        Named named;
        const AlleleSystem* system = project.GetActiveSystems()->GetAt(s);
        if (system == nullptr) {
            ADD_FAILURE() << "typing of system " << s << " that the active database does not hold";
            return named;
        }
        named.system = Lower(system->name);
        for (int a : positions) {
            const AlleleRecord* allele = system->alleles.GetAt(a);
            if (allele == nullptr) {
                ADD_FAILURE() << "allele position " << a << " outside system " << system->name;
                named.alleles.push_back("?");
            } else {
                named.alleles.push_back(Lower(allele->name));
            }
        }
        return named;
    }

    void CheckTypings() {
        for (PersonRecord* p : people) {
            SCOPED_TRACE(p->name);
            std::vector<Named> stored;
            if (p->packed) {
                for (const PackedTypings::Entry e : p->packed_entries)
                    stored.push_back(NamesOf(e[0], std::vector<int>(e.alleles().begin(), e.alleles().end())));
            } else {
                for (const DnaObservation& o : p->dna) {
                    EXPECT_EQ(o.alleles.size() >= 2 ? o.alleles[0] : -1, o.allele1);
                    EXPECT_EQ(o.alleles.size() >= 2 ? o.alleles[1] : -1, o.allele2);
                    stored.push_back(NamesOf(o.system, o.alleles));
                }
            }
            std::vector<Named> expected = oracle[p];
            auto key = [](const Named& t) { return t.system; };
            auto by_system = [&](const Named& a, const Named& b) { return key(a) < key(b); };
            std::sort(stored.begin(), stored.end(), by_system);
            std::sort(expected.begin(), expected.end(), by_system);
            ASSERT_EQ(stored.size(), expected.size());
            for (std::size_t i = 0; i < stored.size(); ++i) {
                EXPECT_EQ(stored[i].system, expected[i].system);
                EXPECT_EQ(stored[i].alleles, expected[i].alleles) << stored[i].system;
            }
        }
    }

    void CheckEngineShapes() {
        const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
        std::vector<int> counts;
        if (systems)
            for (const AlleleSystem& s : *systems) counts.push_back(s.alleles.GetCount() + (s.HasSilentAllele() ? 1 : 0));
        for (int flag : {0, 1}) {
            EXPECT_EQ(project.GetEngine(flag)->allele_counts, counts) << "engine " << flag;
            EXPECT_EQ(project.GetEngine(flag)->system_count, static_cast<int>(counts.size()));
        }
        EXPECT_EQ(project.GetEngine(0)->person_count, 3);
        EXPECT_EQ(project.GetEngine(0)->pedigrees.pedigree_count, 2);
    }

    // The case entered straight into a new engine from the names and the stored frequencies.
    std::vector<double> DirectLikelihoods(std::vector<std::unique_ptr<MutationMatrix>>& matrices) {
        EnginePtr e = MakeEngine();
        int pos = 0, code = 0;
        engine_add_person(e.get(), 1, 1960, 0, &pos, &code);
        engine_add_person(e.get(), 0, 1962, 0, &pos, &code);
        engine_add_person(e.get(), 0, 1990, 1, &pos, &code);
        engine_add_relation(e.get(), 1, 2, nullptr, &code);
        EXPECT_EQ(code, 0);
        const ItemList<AlleleSystem>& systems = *project.GetActiveSystems();
        int s = 0;
        for (const AlleleSystem& system : systems) {
            std::vector<double> f;
            for (const AlleleRecord& a : system.alleles) f.push_back(a.frequency);
            if (system.HasSilentAllele()) f.push_back(system.silent_frequency);
            double sum = 0.0;
            for (double x : f) sum += x;
            for (double& x : f) x /= sum;
            auto engine_model = [](int m) { return m == 0 ? 0 : m - 1; };
            auto range = [](int m, double r) { return m > 2 ? r : 0.1; };
            engine_add_system(e.get(), static_cast<int>(f.size()), f.data(), system.HasSilentAllele() ? 1 : 0,
                              engine_model(system.female_model), engine_model(system.male_model), system.female_rate,
                              system.male_rate, range(system.female_model, system.female_range),
                              range(system.male_model, system.male_range), 0.0, 1, &pos, &code);
            EXPECT_EQ(code, 0) << system.name;
            for (int side : {0, 1}) {
                const bool male = side == 1;
                if ((male ? system.male_model : system.female_model) != 5) continue;
                MutationMatrixResult built = BuildMutationMatrix(
                    male ? system.male_rate : system.female_rate, male ? system.male_range : system.female_range,
                    male ? system.male_second_rate : system.female_second_rate, system.alleles,
                    system.HasSilentAllele(), 5);
                EXPECT_TRUE(built.Ok()) << built.error;
                matrices.push_back(std::make_unique<MutationMatrix>(std::move(built.matrix)));
                engine_set_mutation_matrix(e.get(), s, side, matrices.back()->RowPointers());
            }
            if (project.force_minor_allele_frequency) {
                engine_set_minimum_frequency(e.get(), s, system.minor_allele_frequency, &code);
                EXPECT_EQ(code, 0);
            }
            ++s;
        }
        int person = 0;
        for (PersonRecord& p : project.persons) {
            for (const Named& t : oracle[&p]) {
                const int sp = project.GetActiveDatabase()->FindSystemIgnoringCase(t.system);
                const AlleleSystem& system = *systems.GetAt(sp);
                engine_set_genotype(e.get(), person, sp - 1, system.FindAlleleIgnoringCase(t.alleles[0]) - 1,
                                    system.FindAlleleIgnoringCase(t.alleles[1]) - 1, &code);
                EXPECT_EQ(code, 0);
            }
            ++person;
        }
        pedigree_set_add_pedigree(&e->pedigrees, 0, 0);
        pedigree_set_add_pedigree(&e->pedigrees, 0, 0);
        engine_add_pedigree_relation(e.get(), 1, 0, 2, &code);
        EXPECT_EQ(code, 0);
        return Compute(e.get());
    }

    std::vector<double> Compute(kinship_engine* e) {
        const CalculationParameters& p = *project.GetParameters();
        std::vector<double> priors(e->pedigrees.pedigree_count, 0.0);
        std::vector<double> values(priors.size() * e->system_count + 1, 0.0);
        int code = -1;
        engine_compute_checked(e, 1, -1, p.generation_parameter, p.inbreeding, p.promiscuity, p.theta,
                               p.max_generations, priors.data(), values.data(), &code);
        EXPECT_EQ(code, 0);
        values.pop_back();
        return values;
    }

    void CheckLikelihoods() {
        EXPECT_EQ(project.GetParameters()->theta, project.GetActiveDatabase()->theta);
        std::vector<std::unique_ptr<MutationMatrix>> matrices;
        const std::vector<double> direct = DirectLikelihoods(matrices);
        const std::vector<double> through = Compute(project.GetEngine(0));
        ASSERT_EQ(through.size(), direct.size());
        for (std::size_t i = 0; i < direct.size(); ++i)
            EXPECT_NEAR(through[i], direct[i], 1e-9 * direct[i]) << "value " << i;
    }
};

TEST(MirroringSequence, TypingsEnginesAndLikelihoodsStayInLine) {
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Sequence t(seed);
        for (int step = 0; step < 40; ++step) {
            const int kind = t.Random(8);
            SCOPED_TRACE("step " + std::to_string(step) + " kind " + std::to_string(kind));
            t.Step(kind);
            if (kind == 1 && t.Random(2) == 0) t.Type();  // a new allele is used right away
            t.CheckTypings();
            t.CheckEngineShapes();
            t.CheckLikelihoods();
            if (::testing::Test::HasFailure()) {
                t.host.Finish();
                return;
            }
        }
        t.host.Finish();
    }
}

}  // namespace

namespace {

using namespace project_test;

// Random edits of persons, genotypes, known relations, pedigrees and their links: rebuilding the
// engines from the records (a switch to the active database itself) must never change a
// likelihood or a prior.
TEST(MirroringSequence, CaseEditsSurviveARebuildFromTheRecords) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Sequence t(seed);
        ProjectData& project = t.project;
        for (int step = 0; step < 30; ++step) {
            const int persons = project.persons.GetCount();
            const int a = 1 + t.Random(persons), b = 1 + t.Random(persons);
            switch (t.Random(9)) {
                case 0: AddKnownRelation(project, a, b); break;
                case 1:
                    if (project.known_relations.GetCount() > 0)
                        RemoveKnownRelation(project, 1 + t.Random(project.known_relations.GetCount()));
                    break;
                case 2:
                    if (project.pedigrees.GetCount() > 0)
                        AddPedigreeRelation(project, 1 + t.Random(project.pedigrees.GetCount()), a - 1, b - 1, false);
                    break;
                case 3: {
                    PedigreeRecord* p = project.pedigrees.GetAt(1 + t.Random(std::max(1, project.pedigrees.GetCount())));
                    if (p != nullptr && p->relations.GetCount() > 0)
                        RemovePedigreeRelation(project, project.pedigrees.IndexOf(p), 1 + t.Random(p->relations.GetCount()));
                    break;
                }
                case 4: AddCasePedigree(project, "P" + std::to_string(step), t.Random(2), 0); break;
                case 5:
                    if (persons > 2) RemoveCasePerson(project, a);
                    break;
                case 6:
                    if (persons < 5) AddCasePerson(project, "N" + std::to_string(step), t.Random(2), -1, false);
                    break;
                case 7:
                    if (project.pedigrees.GetCount() < 6 && persons < 5) GenerateCasePedigrees(project, 0, 0);
                    break;
                default: {
                    const AlleleSystem& system = *project.GetActiveSystems()->GetAt(1);
                    const int n = system.alleles.GetCount();
                    const int first = 1 + t.Random(n);
                    const int second = 1 + t.Random(n);  // drawn after the first, with every compiler
                    SetCaseGenotype(project, a, 1, first, second);
                    break;
                }
            }
            if (project.pedigrees.GetCount() == 0) AddCasePedigree(project, "Again", 0, 0);
            // Every prior may be 0 (code 2): the rebuild must then give code 2 as well.
            auto compute = [&project]() {
                kinship_engine* e = project.GetEngine(0);
                const CalculationParameters& p = *project.GetParameters();
                std::vector<double> values(e->pedigrees.pedigree_count * (e->system_count + 1) + 1, 0.0);
                int code = -1;
                engine_compute_checked(e, 1, -1, p.generation_parameter, p.inbreeding, p.promiscuity, p.theta,
                                       p.max_generations, values.data(),
                                       values.data() + e->pedigrees.pedigree_count, &code);
                values.push_back(code);
                return values;
            };
            const std::vector<double> before = compute();
            ASSERT_TRUE(project.SwitchDatabase(project.active_database, [](const NewAlleleQuestion&) -> NewAlleleAnswer {
                ADD_FAILURE() << "no question expected";
                return {};
            }));
            EXPECT_EQ(compute(), before) << "step " << step;
            if (::testing::Test::HasFailure()) {
                t.host.Finish();
                return;
            }
        }
        t.host.Finish();
    }
}

}  // namespace
