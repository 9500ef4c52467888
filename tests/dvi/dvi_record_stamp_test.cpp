// A DVI record is current only while the data and settings it was computed from are unchanged:
// every kind of edit that changes what a new search would give makes the records it touches stale.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "dvi/dvi_record_stamp.h"
#include "dvi/dvi_quick_scan.h"
#include "dvi/dvi_search.h"
#include "dvi_test_support.h"

using namespace dvi_test;

namespace {

// Runs a full DVI search over the project. The old list is emptied first, so only records of this
// search are checked. The records are appended in the order the search returns them.
void Search(ProjectData& project) {
    project.dvi_matches.RemoveAll();
    // A limit of 0 lists every hypothesis, including those with a low LR. That way every victim
    // has records in both families to be checked.
    project.dvi_match_limit = 0.0;
    DviSearchOutcome outcome = DviSearch(project, ReadDviSearchSettings(project), 1);
    for (auto& r : outcome.records) project.dvi_matches.Append(std::move(r));
}

// Runs the pairwise quick scan over two relations at threshold 0. The threshold is strict, so each
// pair whose LR is above 0 becomes a record.
void QuickScan(ProjectData& project) {
    project.dvi_matches.RemoveAll();
    project.relation_names = {"Parent-Child", "Siblings"};
    project.lr_threshold = 0.0;
    DviQuickScanOutcome outcome = DviQuickScan(project, 1);
    for (auto& r : outcome.records) project.dvi_matches.Append(std::move(r));
}

// Stale-ness of the records of family 1 and of family 2.
std::pair<bool, bool> CurrentByFamily(const ProjectData& project) {
    // Both flags start true, and each record ANDs its own currency into the flag of its family, so
    // one stale record makes the whole family stale. Any family_position other than 1 counts as
    // family 2. An empty list yields (true, true), which is why each loop first asserts that
    // records exist.
    bool f1 = true, f2 = true;
    for (const PedigreeRecord& r : project.dvi_matches) (r.family_position == 1 ? f1 : f2) &= DviRecordIsCurrent(project, r);
    return {f1, f2};
}

// The first active allele system. Lists here are numbered from 1, so GetAt(1) is the first entry.
AlleleSystem& System(ProjectData& project) { return *project.GetActiveSystems()->GetAt(1); }
// Member m of reference family f, both counted from 1 as list positions are. MemberOf(p, 1, 1) is
// F1's first member.
PersonRecord& MemberOf(ProjectData& project, int f, int m) { return *project.reference_families.GetAt(f)->persons.GetAt(m); }

// One kind of edit: a label for the failure trace, the change itself, and whether the records of
// F1 and of F2 must still be current after it. Both flags true means the stamp must ignore the
// edit; both false means the edit reaches every record.
struct Edit {
    const char* what;
    std::function<void(ProjectData&)> apply;
    bool family1_current;  // after the edit
    bool family2_current;
};

}  // namespace

TEST(DviRecordStamp, EveryKindOfEditMakesTheRecordsItTouchesStale) {
    // Edits confined to one family (a member's typing or sex, a template, a new member) must stale
    // only that family's records. Edits to a victim or to a system-wide setting stale both
    // families, since every posterior is weighed over all victims. Edits that no computation reads
    // must stale nothing.
    const std::vector<Edit> edits = {
        {"victim's typing", [](ProjectData& p) { p.unidentified_persons.GetAt(2)->dna.GetAt(1)->allele2 = 9; }, false, false},
        {"victim's name", [](ProjectData& p) { p.unidentified_persons.GetAt(3)->name = "V9"; }, false, false},
        {"victim's dropout flag", [](ProjectData& p) { p.unidentified_persons.GetAt(1)->consider_dropout = true; }, false, false},
        {"new victim", [](ProjectData& p) { AddUnidentified(p, "V4", 1, {{1, 2, 2}}); }, false, false},
        {"member's typing in F1", [](ProjectData& p) { MemberOf(p, 1, 1).dna.GetAt(1)->allele1 = 7; }, false, true},
        {"member's typing in F2", [](ProjectData& p) { MemberOf(p, 2, 2).dna.GetAt(1)->allele1 = 7; }, true, false},
        {"new member in F2", [](ProjectData& p) { p.reference_families.GetAt(2)->persons.Append(std::make_unique<PersonRecord>("Sister", 0, false, 1, -1, -1)); }, true, false},
        {"template relation in F1",
         [](ProjectData& p) { p.reference_families.GetAt(1)->pedigrees.GetAt(2)->relations.GetAt(1)->direct = 1; }, false, true},
        {"reference pedigree of F2",
         [](ProjectData& p) { p.reference_families.GetAt(2)->pedigrees.GetAt(1)->relations.RemoveAt(2); }, true, false},
        {"template extra person in F1", [](ProjectData& p) { p.reference_families.GetAt(1)->pedigrees.GetAt(2)->SetExtraMaleCount(1); }, false, true},
        {"allele frequency",
         [](ProjectData& p) {
             // Two allele frequencies of the first system change together. The records of both
             // families read this system, so both go stale.
             System(p).alleles.GetAt(1)->frequency = 0.05;
             System(p).alleles.GetAt(2)->frequency = 0.15;
         },
         false, false},
        {"theta", [](ProjectData& p) { p.GetParameters()->theta = 0.01; }, false, false},
        {"mutation rate", [](ProjectData& p) { System(p).male_rate = 0.002; }, false, false},
        {"mutation model", [](ProjectData& p) { System(p).female_model = 3; }, false, false},
        {"system dropout", [](ProjectData& p) { System(p).dropout_probability = 0.1; }, false, false},
        {"quick search switch", [](ProjectData& p) { p.quick_search = !p.quick_search; }, false, false},
        {"allowed mismatches", [](ProjectData& p) { p.allowed_mismatches = 1; }, false, false},
        {"number of victims",
         [](ProjectData& p) {
             // Switching the list off and setting a case size of 10 changes the number of victims
             // the priors rest on. The example's three victims give prior 1/(3 + 1) = 0.25, so
             // every record goes stale.
             p.dvi_use_list = false;
             p.dvi_case_size = 10;
         },
         false, false},
        {"victim's peak height", [](ProjectData& p) { p.unidentified_persons.GetAt(1)->dna.GetAt(1)->peak_height1 = 500; },
         false, false},
        {"member's peak height in F1", [](ProjectData& p) { MemberOf(p, 1, 1).dna.GetAt(1)->peak_height2 = 300; },
         false, true},
        // No one is weighed under dropout here: the logistic model is read by no computation (see
        // InputsReadOnSomePathsStaleTheRecordsThatReadThem).
        {"logistic dropout switch", [](ProjectData& p) { p.logistic_dropout = true; }, true, true},
        {"logistic beta0", [](ProjectData& p) { p.beta0 = 10.0; }, true, true},
        {"logistic beta1", [](ProjectData& p) { p.beta1 = -2.0; }, true, true},
        {"user mutation matrix",
         [](ProjectData& p) {
             // A 10 by 10 user matrix with ones on its diagonal. The stamp must follow the matrix
             // assigned to the system, so even this matrix stales every record.
             auto m = std::make_shared<MutationMatrix>(10);
             for (int a = 0; a < 10; ++a) m->At(a, a) = 1.0;
             System(p).male_matrix = m;
         },
         false, false},
        {"minimum frequency forced",
         [](ProjectData& p) {
             // A minimum frequency of 0.2 is set and then forced. The setter's result is asserted,
             // so that the row tests a forcing that took effect.
             System(p).minor_allele_frequency = 0.2;
             ASSERT_TRUE(p.SetForceMinorAlleleFrequency(true));
         },
         false, false},
        {"silent frequency", [](ProjectData& p) { System(p).silent_frequency = 0.01; }, false, false},
        {"typing error (no direct reference here)", [](ProjectData& p) { p.GetParameters()->typing_error = 0.05; },
         true, true},
        {"victim's sex", [](ProjectData& p) { p.unidentified_persons.GetAt(2)->sex = 0; }, false, false},
        {"member's sex in F2", [](ProjectData& p) { MemberOf(p, 2, 1).sex = 0; }, true, false},
        {"member's dropout flag in F1", [](ProjectData& p) { MemberOf(p, 1, 1).consider_dropout = true; }, false, true},
        {"template confirmed in F2 (the search passes it by)",
         [](ProjectData& p) { p.reference_families.GetAt(2)->pedigrees.GetAt(2)->confirmed_template = true; }, true,
         false},
        {"allele name (the extended stepwise model reads it)",
         [](ProjectData& p) { System(p).alleles.GetAt(10)->name = "10.2"; }, false, false},
        {"new allele", [](ProjectData& p) { System(p).alleles.Append(new AlleleRecord("11", 0.0)); }, false, false},
        {"female mutation rate", [](ProjectData& p) { System(p).female_rate = 0.002; }, false, false},
        {"male mutation model", [](ProjectData& p) { System(p).male_model = 3; }, false, false},
        {"female mutation range", [](ProjectData& p) { System(p).female_range = 0.2; }, false, false},
        {"male mutation range", [](ProjectData& p) { System(p).male_range = 0.2; }, false, false},
        {"female second rate", [](ProjectData& p) { System(p).female_second_rate = 1e-5; }, false, false},
        {"male second rate", [](ProjectData& p) { System(p).male_second_rate = 1e-5; }, false, false},
        {"mother's user matrix",
         [](ProjectData& p) {
             // The same diagonal matrix, now assigned to the female side of the system.
             auto m = std::make_shared<MutationMatrix>(10);
             for (int a = 0; a < 10; ++a) m->At(a, a) = 1.0;
             System(p).female_matrix = m;
         },
         false, false},
        {"minimum frequency", [](ProjectData& p) { System(p).minor_allele_frequency = 0.3; }, false, false},
        {"dropout (no direct reference here)", [](ProjectData& p) { p.GetParameters()->dropout = 0.3; }, true, true},
        {"drop-in (no direct reference here)", [](ProjectData& p) { p.GetParameters()->drop_in = 0.05; }, true, true},
        {"theta of D12 and vWA (read by no computation)",
         [](ProjectData& p) { p.GetParameters()->theta_d12_vwa = 0.02; }, true, true},
        {"theta of D12 and vWA, another value", [](ProjectData& p) { p.GetParameters()->theta_d12_vwa = 0.0; }, true,
         true},
        {"family state (read by no computation)", [](ProjectData& p) { p.reference_families.GetAt(1)->state = 0; },
         true, true},
        {"match limit (only filters the list)", [](ProjectData& p) { p.dvi_match_limit = 3.0; }, true, true},
        {"pedigree prior parameters (the search weighs by its own priors)",
         [](ProjectData& p) {
             p.GetParameters()->generation_parameter = 2.0;
             p.GetParameters()->promiscuity = 0.5;
         },
         true, true},
        {"columns shown", [](ProjectData& p) { p.GetParameters()->display_prior = 0; }, true, true},
    };
    // Each edit gets a freshly built example project, searched with every hypothesis kept. Edits
    // therefore never add up, and each row of the table is judged on its own.
    for (const Edit& edit : edits) {
        // Failure messages carry the edit's label, since one loop checks every row.
        SCOPED_TRACE(edit.what);
        auto project = ExampleProject();
        Search(*project);
        // More than three records, so the flags are checked on real records. On an empty list
        // CurrentByFamily gives (true, true) whatever the edit.
        ASSERT_GT(project->dvi_matches.GetCount(), 3);
        // Straight after a search every record must be current. Otherwise a stale flag after the
        // edit would prove nothing.
        EXPECT_EQ(CurrentByFamily(*project), std::make_pair(true, true));
        edit.apply(*project);
        EXPECT_EQ(CurrentByFamily(*project), std::make_pair(edit.family1_current, edit.family2_current));
    }
}

// The observation errors are read where a template marks a direct reference of the missing person
// (its direct-reference factors), the logistic dropout model where an unidentified person is weighed
// under dropout: each stales the records that read it and no others.
TEST(DviRecordStamp, InputsReadOnSomePathsStaleTheRecordsThatReadThem) {
    // Here F1 gets a direct reference and V1 is weighed under dropout before the search. The
    // observation errors stale only F1, whose template holds the direct reference. The logistic
    // model stales both families, since V1 is a candidate in the records of each. Theta of D12 and
    // vWA stays read by nothing.
    const std::vector<Edit> edits = {
        {"typing error", [](ProjectData& p) { p.GetParameters()->typing_error = 0.05; }, false, true},
        {"dropout", [](ProjectData& p) { p.GetParameters()->dropout = 0.3; }, false, true},
        {"drop-in", [](ProjectData& p) { p.GetParameters()->drop_in = 0.05; }, false, true},
        {"logistic dropout switch", [](ProjectData& p) { p.logistic_dropout = true; }, false, false},
        {"logistic beta0", [](ProjectData& p) { p.beta0 = 10.0; }, false, false},
        {"logistic beta1", [](ProjectData& p) { p.beta1 = -2.0; }, false, false},
        {"theta of D12 and vWA", [](ProjectData& p) { p.GetParameters()->theta_d12_vwa = 0.02; }, true, true},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        auto project = ExampleProject();
        // F1 gains a toothbrush and a template in which it is a sample of the missing person; V1 is
        // weighed under dropout at a system that has a dropout probability.
        ReferenceFamily& f1 = *project->reference_families.GetAt(1);
        // The toothbrush becomes F1's second member, typed at the first system.
        auto toothbrush = std::make_unique<PersonRecord>("Toothbrush", 1, false, 1, -1, -1);
        toothbrush->dna.Append(std::make_unique<DnaObservation>(1, 1, 3));
        f1.persons.Append(std::move(toothbrush));
        // The new pedigree lands at position 3, after the reference pedigree and the template at
        // 2.
        f1.pedigrees.Append(std::make_unique<PedigreeRecord>("Sample of the missing person"));
        // RelationRecord is {parent, child, direct}, with -1 naming the missing person. Member 1,
        // the mother, is its parent; member 2, the toothbrush, is a direct reference to it with
        // flag 1.
        f1.pedigrees.GetAt(3)->relations.Append(std::make_unique<RelationRecord>(RelationRecord{1, -1, 0}));
        f1.pedigrees.GetAt(3)->relations.Append(std::make_unique<RelationRecord>(RelationRecord{2, -1, 1}));
        // A dropout probability on the system, together with V1's flag, puts V1 on the path where
        // the logistic model is read.
        System(*project).dropout_probability = 0.05;
        project->unidentified_persons.GetAt(1)->consider_dropout = true;
        Search(*project);
        // Records are counted per family and both counts must be above zero. That way each
        // expected flag is checked against real records of its family, not passed on an absent
        // one.
        int by_family[2] = {0, 0};
        for (const PedigreeRecord& r : project->dvi_matches) ++by_family[r.family_position == 1 ? 0 : 1];
        ASSERT_GT(by_family[0], 0);
        ASSERT_GT(by_family[1], 0);
        EXPECT_EQ(CurrentByFamily(*project), std::make_pair(true, true));
        edit.apply(*project);
        EXPECT_EQ(CurrentByFamily(*project), std::make_pair(edit.family1_current, edit.family2_current));
    }
}

TEST(DviRecordStamp, AnEditedVictimGetsAnotherLrFromANewSearchAndTheOldRecordIsStale) {
    auto project = ExampleProject();
    Search(*project);
    // before points into the list. It is read only until the second search, which empties that
    // list.
    const PedigreeRecord* before = nullptr;
    for (const PedigreeRecord& r : project->dvi_matches)
        if (r.family_position == 2 && r.match_name == "V2") before = &r;
    ASSERT_NE(before, nullptr);
    EXPECT_DOUBLE_EQ(before->lr, 12.5);  // 1/3 as the child of 1/2 and 3/4: 1/4 over 2 x 0.1 x 0.1
    // V2 retyped 5/6: no allele from either parent, LR 0 without mutation.
    project->unidentified_persons.GetAt(2)->dna.GetAt(1)->allele1 = 5;
    project->unidentified_persons.GetAt(2)->dna.GetAt(1)->allele2 = 6;
    // The retyping alone must make the stored record stale, with no new search run.
    EXPECT_FALSE(DviRecordIsCurrent(*project, *before));
    Search(*project);
    // After the new search every record is current again, and V2's F2 record carries the new LR 0.
    for (const PedigreeRecord& r : project->dvi_matches) {
        EXPECT_TRUE(DviRecordIsCurrent(*project, r));
        if (r.family_position == 2 && r.match_name == "V2") {
            EXPECT_EQ(r.lr, 0.0);
        }
    }
}

// A quick-scan record goes stale when either person of its pair changes, including the names the
// record is labelled with. It also goes stale when a setting the pairwise tables read changes. A
// new victim, even one typed nowhere, changes every record's prior.
TEST(DviRecordStamp, QuickScanRecordsFollowTheirPairAndTheSettings) {
    const std::vector<Edit> edits = {
        {"victim's typing", [](ProjectData& p) { p.unidentified_persons.GetAt(1)->dna.GetAt(1)->allele2 = 9; }, false, false},
        {"F1 mother's typing", [](ProjectData& p) { MemberOf(p, 1, 1).dna.GetAt(1)->allele2 = 9; }, false, true},
        {"F2 father's name", [](ProjectData& p) { MemberOf(p, 2, 1).name = "Dad"; }, true, false},
        {"F1's name", [](ProjectData& p) { p.reference_families.GetAt(1)->name = "G1"; }, false, true},
        {"theta", [](ProjectData& p) { p.GetParameters()->theta = 0.02; }, false, false},
        {"scale versus", [](ProjectData& p) { p.versus_code = 4; }, false, false},
        {"new victim (the prior)", [](ProjectData& p) { AddUnidentified(p, "V4", 1, {}); }, false, false},
        {"allele frequency", [](ProjectData& p) { System(p).alleles.GetAt(3)->frequency = 0.2; System(p).alleles.GetAt(4)->frequency = 0.05; }, false, false},
        {"typing error", [](ProjectData& p) { p.GetParameters()->typing_error = 0.05; }, false, false},
        {"dropout", [](ProjectData& p) { p.GetParameters()->dropout = 0.3; }, false, false},
        {"drop-in", [](ProjectData& p) { p.GetParameters()->drop_in = 0.05; }, false, false},
        // Read by no pairwise table.
        {"theta of D12 and vWA", [](ProjectData& p) { p.GetParameters()->theta_d12_vwa = 0.02; }, true, true},
        {"logistic beta0", [](ProjectData& p) { p.beta0 = 10.0; }, true, true},
        {"match limit", [](ProjectData& p) { p.dvi_match_limit = 3.0; }, true, true},
    };
    // The same loop as for the full search, with QuickScan in place of Search.
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        auto project = ExampleProject();
        QuickScan(*project);
        ASSERT_GT(project->dvi_matches.GetCount(), 3);
        EXPECT_EQ(CurrentByFamily(*project), std::make_pair(true, true));
        edit.apply(*project);
        EXPECT_EQ(CurrentByFamily(*project), std::make_pair(edit.family1_current, edit.family2_current));
    }
}

// Under the logistic dropout model the dropout probability of a homozygous typing comes from its
// peak height: the victim's peak height is an input of its records like its alleles are.
TEST(DviRecordStamp, APeakHeightReadByLogisticDropoutMakesTheRecordsStale) {
    // One system of ten equally frequent alleles. There is one victim and one family whose
    // template places the missing person as the mother's child.
    auto project = MakeDviProject({{"S1", Equifrequent(10)}});
    System(*project).dropout_probability = 0.05;
    // A homozygous typing, the case in which the logistic model reads the peak height.
    PersonRecord& victim = AddUnidentified(*project, "V1", 1, {{1, 3, 3}});
    victim.consider_dropout = true;
    // Both peaks at 400 before the search.
    victim.dna.GetAt(1)->peak_height1 = victim.dna.GetAt(1)->peak_height2 = 400.0;
    AddFamily(*project, "F1", {{"Mother", 0, {{1, 1, 3}}}}, {{1, -1}}, {{"Child", {{1, -1}}}});
    // Only the fact that heights 400 and 2000 give different LRs under these coefficients is
    // checked.
    project->logistic_dropout = true;
    project->beta0 = 20.0;
    project->beta1 = -3.5;
    Search(*project);
    // One victim and one template give exactly one record.
    ASSERT_EQ(project->dvi_matches.GetCount(), 1);
    const double before = project->dvi_matches.GetAt(1)->lr;
    EXPECT_TRUE(DviRecordIsCurrent(*project, *project->dvi_matches.GetAt(1)));
    // Raising both peaks must stale the record before any new search.
    victim.dna.GetAt(1)->peak_height1 = victim.dna.GetAt(1)->peak_height2 = 2000.0;
    EXPECT_FALSE(DviRecordIsCurrent(*project, *project->dvi_matches.GetAt(1)));
    Search(*project);
    ASSERT_EQ(project->dvi_matches.GetCount(), 1);
    EXPECT_NE(project->dvi_matches.GetAt(1)->lr, before);  // the height is read: another LR
}
