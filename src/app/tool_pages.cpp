#include "app/tool_page.h"

#include "core/project/project_data.h"
#include "dvi/missing_add_ref_dlg.h"
#include "dvi/missing_add_unid_dlg.h"
#include "dvi/older_dvi_pedigree_pages.h"
#include "dvi/older_dvi_person_pages.h"
#include "dvi/older_dvi_results_dlg.h"
#include "search/familial_database_dlg.h"
#include "search/familial_options_dlg.h"
#include "search/familial_search_dlg.h"
#include "dvi/missing_results_dlg.h"
#include "search/scan_result_dlg.h"

namespace {

// Tools > Blind search: the application's one results window over the project's blind-match
// list and second engine, scanning the data set the command chose.
class BlindSearchPage : public ToolPage {
 public:
  void RunPage(ToolPageContext& context) override {
    ProjectData& project = context.project;
    ItemList<PersonRecord>* data_set = context.data_set ? context.data_set : &project.persons;
    window_.RunForDataSet(data_set, project.GetEngine(1), &project.blind_search_matches, &project.databases,
                          &project, &context.parameters, context.parent);
  }
  int WizardResult() const override { return 0; }

 private:
  CScanResultDlg window_;
};

// The older DVI wizard's pages (reference persons, unidentified persons, pedigrees, results).
template <class Page>
class OlderDviPersonToolPage : public ToolPage {
 public:
  void RunPage(ToolPageContext& context) override {
    page_.RunPage(context.project, &context.import_options, context.parent);
  }
  int WizardResult() const override { return page_.WizardResult(); }

 private:
  Page page_;
};

class OlderDviPedigreesToolPage : public ToolPage {
 public:
  void RunPage(ToolPageContext& context) override { page_.RunPage(context.project, context.parent); }
  int WizardResult() const override { return page_.WizardResult(); }

 private:
  CDVIPedDlg page_;
};

class OlderDviResultsToolPage : public ToolPage {
 public:
  void RunPage(ToolPageContext& context) override { page_.RunPage(context.project, context.parameters, context.parent); }
  int WizardResult() const override { return page_.WizardResult(); }

 private:
  CDVIResultsDlg page_;
};

// Familial searching, page 1: the profile database.
class FamilialDatabasePage : public ToolPage {
 public:
  void RunPage(ToolPageContext& context) override {
    ProjectData& project = context.project;
    page_.RunPage(&project, &project.fs_database, &project.databases, &context.import_options, context.parent);
  }
  int WizardResult() const override { return page_.WizardResult(); }

 private:
  CDatabaseSearchImportDlg page_;
};

// Familial searching, page 2: the reference profiles and the search options.
class FamilialProfilesPage : public ToolPage {
 public:
  void RunPage(ToolPageContext& context) override {
    ProjectData& project = context.project;
    page_.RunPage(&project, &project.fs_profiles, &project.databases, &context.import_options, context.parent);
  }
  int WizardResult() const override { return page_.WizardResult(); }

 private:
  CDatabaseSearchProfileDlg page_;
};

// Familial searching, page 3: the search over the project's database and profiles.
class FamilialSearchPage : public ToolPage {
 public:
  void RunPage(ToolPageContext& context) override {
    page_.RunPage(&context.project, &context.import_options, context.parent);
  }
  int WizardResult() const override { return page_.WizardResult(); }

 private:
  CDatabaseSearchDlg page_;
};

// Tools > DVI module, page 3: the results window over the project's DVI match list.
class DviResultsPage : public ToolPage {
 public:
  void RunPage(ToolPageContext& context) override {
    window_.RunForProject(&context.project, &context.parameters, context.parent);
  }
  int WizardResult() const override { return window_.GetWizardResult(); }

 private:
  CMissingResultsDlg window_;
};

// DVI wizard, page 1: the unidentified persons and the case size.
class DviUnidentifiedPage : public ToolPage {
 public:
  void RunPage(ToolPageContext& context) override {
    CMissingAddUnidDlg::RunPage(&context.project, &page_, &context.import_options, context.parent);
  }
  int WizardResult() const override { return page_.WizardResult(); }

 private:
  CMissingAddUnidDlg page_;
};

// DVI wizard, page 2: the reference families.
class DviFamiliesPage : public ToolPage {
 public:
  void RunPage(ToolPageContext& context) override {
    CMissingAddRefDlg::RunPage(&context.project, &page_, &context.import_options, context.parent);
  }
  int WizardResult() const override { return page_.WizardResult(); }

 private:
  CMissingAddRefDlg page_;
};

}  // namespace

// The one place where a tool page joins the program: return the page (a dialog that also
// implements ToolPage) for its kind, and the commands that run it stop being greyed.
std::unique_ptr<ToolPage> MakeToolPage(ToolPageKind kind) {
  switch (kind) {
    case ToolPageKind::OldDviReferences:
      return std::make_unique<OlderDviPersonToolPage<CDVIAddRefDlg>>();
    case ToolPageKind::OldDviUnidentified:
      return std::make_unique<OlderDviPersonToolPage<CAddUnidentifiedDlg>>();
    case ToolPageKind::OldDviPedigrees:
      return std::make_unique<OlderDviPedigreesToolPage>();
    case ToolPageKind::OldDviResults:
      return std::make_unique<OlderDviResultsToolPage>();
    case ToolPageKind::FamilialDatabase:
      return std::make_unique<FamilialDatabasePage>();
    case ToolPageKind::FamilialProfiles:
      return std::make_unique<FamilialProfilesPage>();
    case ToolPageKind::FamilialSearch:
      return std::make_unique<FamilialSearchPage>();
    case ToolPageKind::DviResults:
      return std::make_unique<DviResultsPage>();
    case ToolPageKind::DviUnidentified:
      return std::make_unique<DviUnidentifiedPage>();
    case ToolPageKind::DviFamilies:
      return std::make_unique<DviFamiliesPage>();
    case ToolPageKind::BlindSearchResults:
      return std::make_unique<BlindSearchPage>();
  }
  return nullptr;
}
