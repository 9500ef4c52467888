#include <gtest/gtest.h>

#include "core/project/allele_system.h"
#include "core/project/calculation_parameters.h"
#include "core/project/dna_observation.h"
#include "core/project/frequency_database.h"
#include "core/project/pedigree_record.h"
#include "core/project/person_record.h"
#include "core/project/reference_family.h"

namespace {

TEST(PersonRecord, Defaults) {
    PersonRecord p("Anna");
    EXPECT_EQ(p.database, 1);
    EXPECT_EQ(p.year_of_birth, -1);
    EXPECT_EQ(p.sex, 0);
    EXPECT_EQ(p.GetSex(1), 2);
    EXPECT_EQ(p.GetSex(0), 0);
    EXPECT_EQ(p.engine_index, -1);
    EXPECT_EQ(p.GetDnaList(0)->GetCount(), 0);
    EXPECT_EQ(p.GetDnaList(1)->GetCount(), 0);
    EXPECT_EQ(p.known_contributors.GetCount(), 0);
    EXPECT_FALSE(p.packed);

    PersonRecord q("Bo", 1, true, 2, 4, 1970);
    EXPECT_EQ(q.GetSex(1), 1);
    EXPECT_TRUE(q.is_child);
    EXPECT_EQ(q.database, 2);
    EXPECT_EQ(q.engine_index, 4);
    EXPECT_EQ(q.year_of_birth, 1970);
}

TEST(PersonRecord, CopyDnaListIsTheCallersOwnList) {
    PersonRecord p("P");
    p.dna.Append(new DnaObservation(1, 2, 3));
    auto copy = p.CopyDnaList();
    ASSERT_EQ(copy->GetCount(), 1);
    copy->GetAt(1)->allele1 = 9;
    EXPECT_EQ(p.dna.GetAt(1)->allele1, 2);

    PersonRecord packed("Q");
    packed.packed = true;
    ASSERT_TRUE(packed.packed_entries.Assign({{1, 2, 3}, {4, 5}, {6}}));
    auto list = packed.CopyDnaList();
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetAt(1)->system, 1);
    EXPECT_EQ(list->GetAt(1)->allele2, 3);
    EXPECT_EQ(list->GetAt(2)->allele1, 5);
    EXPECT_EQ(list->GetAt(2)->allele2, 5);
    EXPECT_EQ(list->GetAt(3)->allele1, 0);
    EXPECT_TRUE(list->GetAt(3)->alleles.empty());
}

TEST(DnaObservation, Defaults) {
    DnaObservation o(3, 2, 5);
    EXPECT_EQ(o.alleles, (std::vector<int>{2, 5}));
    EXPECT_EQ(o.GetAlleleName(1), "");
    EXPECT_EQ(o.GetAlleleName(2), "");
    o.SetAlleleNames("9.3", "10");
    EXPECT_EQ(o.GetAlleleName(1), "9.3");
    EXPECT_EQ(o.GetAlleleName(0), "10");
}

TEST(PedigreeRecord, DefaultsAndSystemResults) {
    PedigreeRecord r("H1");
    EXPECT_EQ(r.lr, -1.0);
    EXPECT_EQ(r.relationship, "None");
    EXPECT_EQ(r.ln_likelihood, 0.0);
    EXPECT_EQ(r.relations.GetCount(), 0);
    EXPECT_EQ(r.family_position, -1);
    r.ResetSystemResults(4);
    EXPECT_EQ(r.system_likelihoods, (std::vector<double>(4, -1.0)));
    EXPECT_EQ(r.system_lrs, (std::vector<double>(4, 1.0)));
    EXPECT_EQ(r.CountUsedSystems(), 0);
    r.MarkSystemUsed(1);
    r.MarkSystemUsed(7);  // beyond the vectors: ignored
    r.MarkSystemExcluding(3);
    EXPECT_EQ(r.CountUsedSystems(), 1);
    EXPECT_EQ(r.CountExcludingSystems(), 1);
}

TEST(PedigreeRecord, ExtraPersons) {
    PedigreeRecord r(3);
    EXPECT_EQ(r.index, 3);
    EXPECT_EQ(r.name, "");
    r.SetExtraFemaleCount(2);
    r.SetExtraFemaleCount(0);
    EXPECT_EQ(r.GetExtraPersons(1)->GetCount(), 0);
    r.SetExtraFemaleCount(2);
    ASSERT_EQ(r.GetExtraPersons(1)->GetCount(), 2);
    EXPECT_EQ(r.GetExtraPersons(1)->GetAt(2)->name, "ExtraFemale");
    r.SetExtraMaleCount(1);
    EXPECT_EQ(r.GetExtraPersons(0)->GetAt(1)->name, "ExtraMale");
    EXPECT_EQ(r.extra_males, 1);
    EXPECT_EQ(r.extra_females, 2);
}

TEST(ReferenceFamily, StartsWithTheReferencePedigree) {
    ReferenceFamily f("Smith");
    EXPECT_EQ(f.state, 1);
    EXPECT_EQ(f.persons.GetCount(), 0);
    ASSERT_EQ(f.pedigrees.GetCount(), 1);
    EXPECT_EQ(f.pedigrees.GetAt(1)->name, "Reference pedigree");
}

TEST(AlleleSystem, DefaultsAndDeepCopy) {
    AlleleSystem s("vWA");
    EXPECT_EQ(s.database_size, 2500);
    EXPECT_TRUE(s.included);
    EXPECT_EQ(s.alleles.GetCount(), 0);
    EXPECT_EQ(s.female_model, 0);
    EXPECT_EQ(s.female_range, 0.1);
    EXPECT_EQ(s.engine_index, -1);
    EXPECT_EQ(s.male_matrix, nullptr);

    s.alleles.Append(new AlleleRecord("14", 0.4));
    s.alleles.Append(new AlleleRecord("15", 0.6));
    s.RebuildFrequencyVector();
    EXPECT_EQ(s.frequency_vector, (std::vector<double>{0.4, 0.6}));
    {
        AlleleSystem copy(s);
        ASSERT_EQ(copy.alleles.GetCount(), 2);
        EXPECT_NE(copy.alleles.GetAt(1), s.alleles.GetAt(1));  // its own alleles
        copy.alleles.GetAt(1)->name = "X";
    }
    EXPECT_EQ(s.alleles.GetAt(1)->name, "14");  // the copy's destruction left these alone
    EXPECT_EQ(s.FindAllele("15"), 2);
    EXPECT_EQ(s.FindAllele("16"), 0);
}

TEST(AlleleSystem, AlleleFoundIgnoringCaseIsTheOneOfExactlyThatNameWhereThereIsOne) {
    // An older file's system holding "X" and "x": the typing "x" is the allele x, not the first found.
    AlleleSystem s("S");
    for (const char* name : {"X", "x", "OL"}) s.alleles.Append(std::make_unique<AlleleRecord>(name, 0.2));
    EXPECT_EQ(s.FindAlleleIgnoringCase("x"), 2);
    EXPECT_EQ(s.FindAlleleIgnoringCase("X"), 1);
    EXPECT_EQ(s.FindAlleleIgnoringCase("ol"), 3);
    EXPECT_EQ(s.FindAlleleIgnoringCase("y"), 0);
}

TEST(FrequencyDatabase, OwnsItsSystems) {
    FrequencyDatabase db("DB");
    EXPECT_EQ(db.theta, 0.0);
    db.systems.Append(new AlleleSystem("vWA"));
    db.systems.Append(new AlleleSystem("TH01"));
    EXPECT_EQ(db.FindSystemIgnoringCase("VWA"), 1);
    EXPECT_EQ(db.FindSystemIgnoringCase("th01"), 2);
    EXPECT_EQ(db.FindSystemIgnoringCase("FGA"), 0);
    ItemList<AlleleSystem> taken = db.ReleaseSystems();
    EXPECT_EQ(taken.GetCount(), 2);
    EXPECT_EQ(db.systems.GetCount(), 0);
}

TEST(CalculationParameters, NewAndConfigValues) {
    CalculationParametersHolder holder;
    NewCalculationParameters(5.0, 0.0, 0.0, 0.0, holder);
    ASSERT_NE(holder.Get(), nullptr);
    EXPECT_EQ(holder->max_generations, 3);
    EXPECT_EQ(holder->generation_parameter, 5.0);
    EXPECT_EQ(holder->display_prior + holder->display_posterior + holder->display_lr +
                  holder->display_likelihood, 4);
    EXPECT_TRUE(holder->use_case_dna);
    EXPECT_EQ(holder->theta_d12_vwa, 0.5);

    CalculationParametersHolder empty;
    SetCalculationParameters(1, 0, 1, 0, 4.0, 5, 0.1, 0.2, 0.03, 0.001, 0.1, 0.01, empty, 2);
    ASSERT_NE(empty.Get(), nullptr);
    EXPECT_EQ(empty->extra_females, 2);
    EXPECT_EQ(empty->extra_males, 2);
    EXPECT_EQ(empty->display_posterior, 0);
    EXPECT_EQ(empty->max_generations, 5);
    EXPECT_EQ(empty->theta, 0.03);
    EXPECT_EQ(empty->show_median, 1);  // a record made here keeps the new-record defaults
}

}  // namespace
