#include "app/config_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/app_test_support.h"
#include "core/project/calculation_parameters.h"
#include "resources/command_ids.h"

namespace {

ConfigValues Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseConfig(in);
}

constexpr char kEveryKey[] =
    "; calculation defaults\n"
    "[Parameters]\n"
    "Inbreeding 0.5\n"
    "Promiscuity 0.25\n"
    "Kinship 0.02\n"
    "MaxGenerations 4\n"
    "GenerationParameter 2.5\n"
    "DisplayPrior 0\n"
    "DisplayPosterior 0\n"
    "DisplayLR 1\n"
    "DisplayLikelihood 0\n"
    "ExtraFemales 2\n"
    "ExtraMales 3\n";

TEST(ConfigFileTest, ReadsEveryKey) {
  const ConfigValues v = Parse(kEveryKey);
  EXPECT_EQ(v.inbreeding, 0.5);
  EXPECT_EQ(v.promiscuity, 0.25);
  EXPECT_EQ(v.kinship, 0.02);
  EXPECT_EQ(v.max_generations, 4);
  EXPECT_EQ(v.generation_parameter, 2.5);
  EXPECT_EQ(v.display_prior, 0);
  EXPECT_EQ(v.display_posterior, 0);
  EXPECT_EQ(v.display_lr, 1);
  EXPECT_EQ(v.display_likelihood, 0);
  EXPECT_EQ(v.extra_females, 2);
  EXPECT_EQ(v.extra_males, 3);
}

// Each row: the file's text, then the values that differ from the defaults.
struct ConfigCase {
  const char* name;
  const char* text;
  double kinship;
  int max_generations;
  double inbreeding;
};

TEST(ConfigFileTest, OddFilesFallBackToTheDefaults) {
  const ConfigCase cases[] = {
      {"empty file", "", 0.0, 5, 1.0},
      {"no section line", "Kinship 0.02\nMaxGenerations 3\n", 0.0, 5, 1.0},
      {"section line with more text", "[Parameters] of the lab\nKinship 0.02\n", 0.02, 5, 1.0},
      {"key joined to its value", "[Parameters]\nKinship=0.02\nMaxGenerations 3\n", 0.0, 3, 1.0},
      {"keys are case sensitive", "[Parameters]\nkinship 0.02\n", 0.0, 5, 1.0},
      {"unknown words are skipped with their line", "[Parameters]\nColour red 7\nKinship 0.03\n", 0.03, 5, 1.0},
      {"a value that is no number ends the reading", "[Parameters]\nKinship 0.02\nMaxGenerations many\nInbreeding 0.5\n",
       0.02, 5, 1.0},
      {"a missing last value", "[Parameters]\nKinship 0.02\nInbreeding", 0.02, 5, 1.0},
      {"a negative theta keeps the default, later keys still count", "[Parameters]\nKinship -0.1\nMaxGenerations 2\n",
       0.0, 2, 1.0},
      {"a theta of 1 is no theta", "[Parameters]\nKinship 1\n", 0.0, 5, 1.0},
      {"no limit on generations", "[Parameters]\nMaxGenerations -1\n", 0.0, -1, 1.0},
      {"a negative count", "[Parameters]\nMaxGenerations -7\nInbreeding -2\n", 0.0, 5, 1.0},
      {"a value out of range of a double", "[Parameters]\nInbreeding 1e999\nKinship 0.02\n", 0.0, 5, 1.0},
      {"a comma is not a decimal mark", "[Parameters]\nKinship 0,02\n", 0.0, 5, 1.0},
      {"words across lines", "[Parameters]\n  Kinship\t0.04   trailing words\n", 0.04, 5, 1.0},
  };
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ConfigValues v = Parse(c.text);
    EXPECT_EQ(v.kinship, c.kinship);
    EXPECT_EQ(v.max_generations, c.max_generations);
    EXPECT_EQ(v.inbreeding, c.inbreeding);
    EXPECT_EQ(v.promiscuity, 1.0);
    EXPECT_EQ(v.display_prior, 1);
  }
}

TEST(ConfigFileTest, StoresTheValuesAndTheFixedSettings) {
  CalculationParametersHolder holder;
  StoreConfig(Parse(kEveryKey), holder);
  const CalculationParameters& p = *holder.Get();
  EXPECT_EQ(p.theta, 0.02);
  EXPECT_EQ(p.max_generations, 4);
  EXPECT_EQ(p.generation_parameter, 2.5);
  EXPECT_EQ(p.inbreeding, 0.5);
  EXPECT_EQ(p.promiscuity, 0.25);
  EXPECT_EQ(p.display_prior, 0);
  EXPECT_EQ(p.display_likelihood, 0);
  EXPECT_EQ(p.extra_females, 2);
  EXPECT_EQ(p.extra_males, 2);  // one count for both
  EXPECT_EQ(p.typing_error, 0.001);
  EXPECT_EQ(p.dropout, 0.1);
  EXPECT_EQ(p.drop_in, 0.01);
  EXPECT_TRUE(p.use_case_dna);
  EXPECT_EQ(p.theta_d12_vwa, 0.5);
}

TEST_F(AppTest, NewProjectReadsConfigIniFromTheCurrentDirectory) {
  EXPECT_EQ(app.Parameters()->Get()->inbreeding, 1.0);  // none at start-up: the defaults
  EXPECT_EQ(app.Parameters()->Get()->max_generations, 5);
  folder.Write("config.ini", kEveryKey);
  Run(res::ID_NEW_PROJECT);
  EXPECT_EQ(app.Parameters(), app.Project().GetParametersHolder());
  EXPECT_EQ(app.Parameters()->Get()->theta, 0.02);
  EXPECT_EQ(app.Parameters()->Get()->max_generations, 4);
  host.Finish();
}

TEST_F(AppTest, ConfigIniBesideTheProgramServesWhenTheCurrentDirectoryHasNone) {
  TempFolder elsewhere;
  elsewhere.Write("config.ini", "[Parameters]\nKinship 0.03\n");
  std::filesystem::current_path(elsewhere.path());
  folder.Write("config.ini", "[Parameters]\nKinship 0.01\n");  // beside the program
  const auto theta = [this] { return app.Parameters()->Get()->theta; };
  Run(res::ID_NEW_PROJECT);
  EXPECT_EQ(theta(), 0.03);
  std::filesystem::remove(elsewhere.File("config.ini"));
  Run(res::ID_NEW_PROJECT);
  EXPECT_EQ(theta(), 0.01);
  std::filesystem::current_path(folder.path());
  host.Finish();
}

TEST_F(AppTest, MalformedConfigIniGivesTheDefaults) {
  folder.Write("config.ini", "[Parameters]\nKinship x\nMaxGenerations 3\n");
  Run(res::ID_NEW_PROJECT);
  EXPECT_EQ(app.Parameters()->Get()->theta, 0.0);
  EXPECT_EQ(app.Parameters()->Get()->max_generations, 5);
  host.Finish();
}

TEST_F(AppTest, ConfigIniThatIsNoTextGivesTheDefaultsAndSaysSo) {
  folder.Write("config.ini", std::string("[Parameters]\nKinship 0.02\n") + '\0' + "\xff\xfe garbage");
  host.script()
      .message("config.ini, line 3: a NUL byte: this is not a text file. Nothing of the file was read. "
               "Every setting keeps its default.")
      .answer(ui::IDOK);
  Run(res::ID_NEW_PROJECT);
  EXPECT_EQ(app.Parameters()->Get()->theta, 0.0);
  EXPECT_EQ(app.Parameters()->Get()->max_generations, 5);
  host.Finish();
}

TEST_F(AppTest, ConfigIniWithAByteOrderMarkIsRead) {
  // Saved by a text editor that marks UTF-8: the mark is no part of "[Parameters]".
  folder.Write("config.ini", "\xEF\xBB\xBF[Parameters]\nKinship 0.02\nMaxGenerations 4\n");
  Run(res::ID_NEW_PROJECT);
  EXPECT_EQ(app.Parameters()->Get()->theta, 0.02);
  EXPECT_EQ(app.Parameters()->Get()->max_generations, 4);
  host.Finish();
}

}  // namespace
