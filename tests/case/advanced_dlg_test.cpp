#include "case/advanced_dlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "case/compare_dna_dlg.h"
#include "core/project/dropout_likelihood.h"

#include "case_test_support.h"
#include "resources/case_templates.h"
#include "ui/headless/headless_host.h"

namespace {

using ui::headless::Driver;
using ui::headless::HeadlessHost;

constexpr char kTitle[] = "Advanced";

// Without a viewer handed over, the matrix button is greyed.
int RunAdvanced(ProjectData& project, CAdvancedDlg::MatrixViewer view_matrix = {}) {
  CAdvancedDlg dlg(std::move(view_matrix));
  dlg.SetProject(&project);
  return dlg.DoModal();
}

TEST(AdvancedDlgTest, OpensWithTheProjectsValues) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  project->GetParameters()->typing_error = 0.001;
  project->mode = 2;
  host.script().dialog(kTitle, [](Driver& d) {
    EXPECT_EQ(d.text(res::IDC_ADV_DECIMALS), "10");
    EXPECT_EQ(d.text(res::IDC_ADV_MISMATCHES), "5");
    EXPECT_EQ(d.checked(res::IDC_ADV_QUICK_SEARCH), 1);
    EXPECT_TRUE(d.enabled(res::IDC_ADV_MISMATCHES));
    EXPECT_EQ(d.checked(res::IDC_ADV_USE_LOGISTIC), 0);
    EXPECT_FALSE(d.enabled(res::IDC_ADV_BETA0));
    EXPECT_EQ(d.text(res::IDC_ADV_BETA0), "");
    EXPECT_EQ(d.checked(res::IDC_ADV_SWEEP), 0);
    EXPECT_EQ(d.checked(res::IDC_ADV_SAVE_COMPLETE), 1);
    EXPECT_EQ(d.checked(res::IDC_ADV_SAVE_GENOTYPES), 0);
    EXPECT_EQ(d.items(res::IDC_ADV_MODE), (std::vector<std::string>{"1. Unspecified", "2. Normal (Casework)",
                                                                       "3. DVI", "4. Familial searching"}));
    EXPECT_EQ(d.selection(res::IDC_ADV_MODE), 2);
    EXPECT_EQ(d.text(res::IDC_ADV_TYPING_ERROR), "0.001");
    EXPECT_EQ(d.text(res::IDC_ADV_DROPOUT), "0");
    EXPECT_FALSE(d.enabled(res::IDC_ADV_VIEW_MATRIX));  // no viewer handed over
    d.click(res::IDC_ADV_CLOSE);
  });
  host.script().message("Close without saving?").answer(ui::IDYES);
  EXPECT_EQ(RunAdvanced(*project), ui::IDCANCEL);
  host.Finish();
}

TEST(AdvancedDlgTest, SaveStoresEveryOption) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  ASSERT_EQ(AddCasePedigree(*project, "One", 0, 0), 0);
  project->pedigrees.GetAt(1)->lr = 5.0;
  host.script().dialog(kTitle, [&](Driver& d) {
    d.type(res::IDC_ADV_DECIMALS, "4");
    host.script().message("INFORMATION: This option is for advanced users of Genarium.\n"
                          "Beta0 and Beta1 corresponds to logistic regression parameters,\n"
                          " ln(p/(1-p))=Beta0+Beta1*ln(H), where p is the dropout probability and H is the peak "
                          "height.\nSee http://en.wikipedia.org/wiki/Logistic_regression for more on logistic "
                          "regression.")
        .expect_caption("Notification");
    d.click(res::IDC_ADV_USE_LOGISTIC);
    EXPECT_EQ(d.text(res::IDC_ADV_BETA0), "20.000000");
    EXPECT_EQ(d.text(res::IDC_ADV_BETA1), "-5.000000");
    d.type(res::IDC_ADV_BETA0, "12.5");
    d.type(res::IDC_ADV_BETA1, "-3");
    host.script().message("INFORMATION: This option is for advanced users of Genarium.\n"
                          "Genarium will test different dropout probabilities");
    d.click(res::IDC_ADV_SWEEP);
    d.type(res::IDC_ADV_MISMATCHES, "2");
    d.click(res::IDC_ADV_SAVE_GENOTYPES);
    d.click(res::IDC_ADV_SAVE_COMPLETE);
    host.script().message("INFORMATION: By forcing the use of minor allele frequencies,\n"
                          "the total sum of the allele frequencies may exceed 1")
        .expect_caption("Warning");
    d.click(res::IDC_ADV_FORCE_MINOR);
    d.select(res::IDC_ADV_MODE, 1);
    d.type(res::IDC_ADV_TYPING_ERROR, "1e-3");
    d.type(res::IDC_ADV_DROPOUT, "0.1");
    d.type(res::IDC_ADV_DROPIN, "0.05");
    host.script().message("Changing the mode will also change what is saved").expect_caption("Notification");
    d.click(res::IDC_ADV_SAVE);
    EXPECT_TRUE(d.ended());
  });
  EXPECT_EQ(RunAdvanced(*project), ui::IDOK);
  EXPECT_EQ(project->decimals, 4);
  EXPECT_TRUE(project->logistic_dropout);
  EXPECT_EQ(project->beta0, 12.5);
  EXPECT_EQ(project->beta1, -3.0);
  EXPECT_EQ(project->dropout_step, 0.1);
  EXPECT_EQ(project->dropout_higher, 0.5);
  EXPECT_EQ(project->allowed_mismatches, 2);
  EXPECT_TRUE(project->save_genotype_data);
  EXPECT_FALSE(project->save_complete_data);
  EXPECT_TRUE(project->force_minor_allele_frequency);
  EXPECT_EQ(project->mode, 1);
  EXPECT_EQ(project->GetParameters()->typing_error, 0.001);
  EXPECT_EQ(project->GetParameters()->dropout, 0.1);
  EXPECT_EQ(project->GetParameters()->drop_in, 0.05);
  EXPECT_EQ(project->pedigrees.GetAt(1)->lr, -1.0);

  // Opening again shows what was saved; unticking "Use" switches the model off.
  host.script().dialog(kTitle, [&](Driver& d) {
    EXPECT_EQ(d.text(res::IDC_ADV_BETA0), "12.500000");
    EXPECT_EQ(d.checked(res::IDC_ADV_SWEEP), 1);
    EXPECT_EQ(d.checked(res::IDC_ADV_FORCE_MINOR), 1);
    d.click(res::IDC_ADV_USE_LOGISTIC);
    EXPECT_FALSE(d.enabled(res::IDC_ADV_BETA1));
    d.click(res::IDC_ADV_SWEEP);
    d.click(res::IDC_ADV_SAVE);
  });
  RunAdvanced(*project);
  EXPECT_FALSE(project->logistic_dropout);
  EXPECT_EQ(project->beta0, 12.5);
  EXPECT_EQ(project->dropout_step, -1.0);
  host.script().dialog(kTitle, [&](Driver& d) {
    EXPECT_EQ(d.checked(res::IDC_ADV_USE_LOGISTIC), 0);
    EXPECT_EQ(d.text(res::IDC_ADV_BETA0), "");
    EXPECT_FALSE(d.enabled(res::IDC_ADV_BETA0));
    d.close();
  });
  host.script().message("Close without saving?").answer(ui::IDYES);
  RunAdvanced(*project);
  host.Finish();
}

// Each refusal, with what the earlier steps of Save already stored.
TEST(AdvancedDlgTest, InvalidEntriesAreRefusedInOrder) {
  struct Case {
    int control;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {res::IDC_ADV_DECIMALS, "0", "The number of decimals must be a positive value"},
      {res::IDC_ADV_DECIMALS, "-3", "The number of decimals must be a positive value"},
      {res::IDC_ADV_DECIMALS, "abc", "Number of decimals: \"abc\" is not a whole number"},
      {res::IDC_ADV_DECIMALS, "5x", "Number of decimals: \"5x\" is not a whole number"},
      {res::IDC_ADV_DECIMALS, "40", "The number of decimals must be at most 17"},
      {res::IDC_ADV_MISMATCHES, "-1", "The number of allowed mismatches must be 0 or more"},
      {res::IDC_ADV_MISMATCHES, "2x", "Number of allowed mismatches: \"2x\" is not a whole number"},
      {res::IDC_ADV_TYPING_ERROR, "0.01x", "Typing error must be a double between 0.0 and 1.0"},
      {res::IDC_ADV_TYPING_ERROR, "x", "Typing error must be a double between 0.0 and 1.0"},
      {res::IDC_ADV_TYPING_ERROR, "1.5", "Typing error must be between 0.0 and 1.0"},
      {res::IDC_ADV_DROPOUT, "-0.2", "Dropout probability must be between 0.0 and 1.0"},
      {res::IDC_ADV_DROPIN, "", "Dropin probability must be a double between 0.0 and 1.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HeadlessHost host;
    auto project = case_test::TwoSystemProject();
    host.script().dialog(kTitle, [&](Driver& d) {
      d.type(c.control, c.text);
      host.script().message(c.message);
      d.click(res::IDC_ADV_SAVE);
      EXPECT_FALSE(d.ended());
      host.script().message("Close without saving?").answer(ui::IDYES);
      d.click(res::IDC_ADV_CLOSE);
    });
    RunAdvanced(*project);
    EXPECT_EQ(project->GetParameters()->typing_error, 0.0);
    EXPECT_EQ(project->GetParameters()->drop_in, 0.0);
    EXPECT_EQ(project->decimals, 10);  // no case types a valid new count
    host.Finish();
  }
}

TEST(AdvancedDlgTest, BetaChecksAndAnswerNoStoreNothingFurther) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  host.script().dialog(kTitle, [&](Driver& d) {
    d.type(res::IDC_ADV_DECIMALS, "3");
    d.dialog().CheckDlgButton(res::IDC_ADV_USE_LOGISTIC, 1);  // ticked without the information note
    d.dialog().EnableDlgItem(res::IDC_ADV_BETA0, true);
    d.dialog().EnableDlgItem(res::IDC_ADV_BETA1, true);
    d.type(res::IDC_ADV_BETA0, "-1");
    host.script().message("Beta0 must be a positive float");
    d.click(res::IDC_ADV_SAVE);
    d.type(res::IDC_ADV_BETA0, "7");
    d.type(res::IDC_ADV_BETA1, "0");
    const char* question = "Beta1=0 is equal to a dropout model which is independent of peak heights. Continue?";
    host.script().message(question).answer(ui::IDNO);
    d.click(res::IDC_ADV_SAVE);
    EXPECT_FALSE(d.ended());
    EXPECT_FALSE(project->logistic_dropout);
    EXPECT_EQ(project->decimals, 10);  // stored only after the Beta step
    host.script().message(question).answer(ui::IDYES);
    d.click(res::IDC_ADV_SAVE);
  });
  RunAdvanced(*project);
  EXPECT_TRUE(project->logistic_dropout);
  EXPECT_EQ(project->beta0, 7.0);
  EXPECT_EQ(project->beta1, 0.0);
  EXPECT_EQ(project->decimals, 3);
  host.Finish();
}

TEST(AdvancedDlgTest, UntickingQuickSearchStoresTheMismatchesAtOnce) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  host.script().dialog(kTitle, [&](Driver& d) {
    d.type(res::IDC_ADV_MISMATCHES, "7");
    d.click(res::IDC_ADV_QUICK_SEARCH);
    EXPECT_FALSE(d.enabled(res::IDC_ADV_MISMATCHES));
    d.escape();
  });
  host.script().message("Close without saving?").answer(ui::IDYES);
  RunAdvanced(*project);
  EXPECT_EQ(project->allowed_mismatches, 7);
  EXPECT_TRUE(project->quick_search);  // only Save stores the switch
  host.Finish();
}

TEST(AdvancedDlgTest, ForcedMinorAlleleFrequencyReachesTheNextCalculation) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Alice", 0, {{1, 1, 2}});
  ASSERT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  project->GetActiveSystems()->GetAt(1)->minor_allele_frequency = 0.3;
  EXPECT_NEAR(case_test::Likelihoods(*project)[0][0], 2 * 0.1 * 0.2, 1e-12);
  host.script().dialog(kTitle, [&](Driver& d) {
    host.script().message("INFORMATION: By forcing the use of minor allele frequencies,\n"
                          "the total sum of the allele frequencies may exceed 1");
    d.click(res::IDC_ADV_FORCE_MINOR);
    d.click(res::IDC_ADV_SAVE);
  });
  RunAdvanced(*project);
  // Both alleles are raised to the minimum 0.3.
  EXPECT_NEAR(case_test::Likelihoods(*project)[0][0], 2 * 0.3 * 0.3, 1e-12);
  host.Finish();
}

TEST(AdvancedDlgTest, AHandedOverViewerEnablesTheMatrixButton) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  ProjectData* seen = nullptr;
  host.script().dialog(kTitle, [&](Driver& d) {
    EXPECT_TRUE(d.enabled(res::IDC_ADV_VIEW_MATRIX));
    d.click(res::IDC_ADV_VIEW_MATRIX);
    d.click(res::IDC_ADV_CLOSE);
  });
  host.script().message("Close without saving?").answer(ui::IDYES);
  RunAdvanced(*project, [&](ProjectData& p, ui::Window*) { seen = &p; });
  EXPECT_EQ(seen, project.get());
  host.Finish();
}


// The number of decimals reaches the next comparison, the logistic dropout model the next
// computation under dropout: Alice is typed 12/12 with a peak height of 100 at D3S1358 (p12 =
// 0.1) and stands alone, so with dropout probability d her likelihood is
// (1 - d^2) p12^2 + 2 d (1 - d) p12 (1 - p12), d = 1 / (1 + exp(-(beta0 + beta1 ln 100))).
TEST(AdvancedDlgTest, DecimalsAndTheLogisticModelReachTheNextCalculation) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Alice", 0, {{1, 1, 1}});
  case_test::AddPerson(*project, "Bob", 1, {{1, 2, 3}});
  project->persons.GetAt(1)->dna.GetAt(1)->peak_height1 = 100.0;
  ASSERT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);

  DropoutRequest request;
  request.dropout_systems = {true, false};
  request.dropout_persons = {1};
  const auto alice_likelihood = [&] {
    std::vector<double> likelihoods(2, 0.0), priors;
    std::string message;
    EXPECT_EQ(ComputePedigreeLikelihoods(*project, request, likelihoods, priors, &message), kDropoutOk) << message;
    return likelihoods[0] / (2 * 0.2 * 0.3);  // Bob's 14/15 divided out
  };
  const auto bob_compare_total = [&] {
    std::string total;
    host.script().dialog("Compare DNA", [&](Driver& d) {
      total = d.text(res::IDC_COMPARE_TOTAL);
      d.click(res::IDC_COMPARE_CLOSE);
    });
    CCompareDNADlg compare({project->persons.GetAt(2)}, project.get(), false, nullptr);
    compare.DoModal();
    return total;
  };
  EXPECT_NEAR(alice_likelihood(), 0.1 * 0.1, 1e-15);  // the system's dropout probability is 0
  EXPECT_EQ(bob_compare_total(), "Total 1/RMP: 8.333333333");  // 1 / (2 x 0.2 x 0.3)

  host.script().dialog(kTitle, [&](Driver& d) {
    d.type(res::IDC_ADV_DECIMALS, "4");
    host.script().message("INFORMATION: This option is for advanced users of Genarium.\n"
                          "Beta0 and Beta1 corresponds to logistic regression parameters,\n"
                          " ln(p/(1-p))=Beta0+Beta1*ln(H), where p is the dropout probability and H is the peak "
                          "height.\nSee http://en.wikipedia.org/wiki/Logistic_regression for more on logistic "
                          "regression.");
    d.click(res::IDC_ADV_USE_LOGISTIC);
    d.type(res::IDC_ADV_BETA0, "2");
    d.type(res::IDC_ADV_BETA1, "-0.5");
    d.click(res::IDC_ADV_SAVE);
  });
  RunAdvanced(*project);
  const double d = 1.0 / (1.0 + std::exp(-(2.0 - 0.5 * std::log(100.0))));
  EXPECT_NEAR(alice_likelihood(), (1 - d * d) * 0.01 + 2 * d * (1 - d) * 0.1 * 0.9, 1e-15);
  EXPECT_EQ(bob_compare_total(), "Total 1/RMP: 8.333");
  host.Finish();
}

}  // namespace
