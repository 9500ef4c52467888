// The tool wizards as loops over the application's pages: after each modal run the page's
// WizardResult chooses the next page (1 Next, -1 Back, anything else stop). A page reached by
// Back runs again from its start; the pages keep what the user left in them.

#include <functional>

#include "app/genarium_app.h"
#include "core/project/project_data.h"
#include "ui/host.h"

namespace {

constexpr int kNext = 1;
constexpr int kBack = -1;
constexpr int kStop = 0;

}  // namespace

ToolPageContext CGenariumApp::Context(ItemList<PersonRecord>* data_set) {
  return ToolPageContext{*project_, import_options_, *parameters_, frame_.get(), data_set};
}

int CGenariumApp::RunPage(ToolPageKind kind, ItemList<PersonRecord>* data_set) {
  ToolPage* page = Page(kind);
  if (page == nullptr) return kStop;
  ToolPageContext context = Context(data_set);
  page->RunPage(context);
  return page->WizardResult();
}

// ---- DVI wizard: unidentified persons, reference families, results ----

namespace {
enum class DviStep { kUnidentified, kFamilies, kResults, kEnd };
}  // namespace

static void RunDviWizard(CGenariumApp& app, ProjectData& project, DviStep step,
                         const std::function<int(ToolPageKind)>& run) {
  while (step != DviStep::kEnd) {
    switch (step) {
      case DviStep::kUnidentified: {
        const int r = run(ToolPageKind::DviUnidentified);
        if (!project.unidentified_persons.IsEmpty()) project.SetMode(2);
        step = r == kNext ? DviStep::kFamilies : DviStep::kEnd;
        break;
      }
      case DviStep::kFamilies: {
        const int r = run(ToolPageKind::DviFamilies);
        if (!project.reference_families.IsEmpty()) project.SetMode(2);
        step = r == kBack ? DviStep::kUnidentified : r == kNext ? DviStep::kResults : DviStep::kEnd;
        break;
      }
      case DviStep::kResults: {
        const int r = run(ToolPageKind::DviResults);
        app.SetTitleName(project.GetName());
        step = r == kBack ? DviStep::kFamilies : DviStep::kEnd;
        break;
      }
      case DviStep::kEnd:
        break;
    }
  }
}

void CGenariumApp::OnDviAddUnidentified() {
  RunDviWizard(*this, *project_, DviStep::kUnidentified, [this](ToolPageKind k) { return RunPage(k); });
}

void CGenariumApp::OnDviAddReferenceFamilies() {
  RunDviWizard(*this, *project_, DviStep::kFamilies, [this](ToolPageKind k) { return RunPage(k); });
}

void CGenariumApp::OnDviSearch() {
  RunDviWizard(*this, *project_, DviStep::kResults, [this](ToolPageKind k) { return RunPage(k); });
}

// ---- Older DVI wizard: reference persons, unidentified persons, pedigrees, results ----

namespace {
enum class OldDviStep { kReferences, kUnidentified, kPedigrees, kResults, kEnd };
}  // namespace

static void RunOlderDviWizard(ProjectData& project, OldDviStep step, const std::function<int(ToolPageKind)>& run) {
  bool references_shown = false;
  while (step != OldDviStep::kEnd) {
    switch (step) {
      case OldDviStep::kReferences: {
        references_shown = true;
        step = run(ToolPageKind::OldDviReferences) == kNext ? OldDviStep::kUnidentified : OldDviStep::kEnd;
        break;
      }
      case OldDviStep::kUnidentified: {
        const int r = run(ToolPageKind::OldDviUnidentified);
        if (!project.unidentified_persons.IsEmpty()) project.SetMode(2);
        step = r == kNext ? OldDviStep::kPedigrees : r == kBack ? OldDviStep::kReferences : OldDviStep::kEnd;
        break;
      }
      case OldDviStep::kPedigrees: {
        const int r = run(ToolPageKind::OldDviPedigrees);
        step = r == kNext ? OldDviStep::kResults : r == kBack ? OldDviStep::kUnidentified : OldDviStep::kEnd;
        break;
      }
      case OldDviStep::kResults:
        step = run(ToolPageKind::OldDviResults) == kBack ? OldDviStep::kPedigrees : OldDviStep::kEnd;
        break;
      case OldDviStep::kEnd:
        break;
    }
  }
  // The reference page decides the mode once everything it led to has ended.
  if (references_shown && !project.dvi_reference_persons.IsEmpty()) project.SetMode(2);
}

void CGenariumApp::OnOlderDviReferencePersons() {
  RunOlderDviWizard(*project_, OldDviStep::kReferences, [this](ToolPageKind k) { return RunPage(k); });
}

void CGenariumApp::OnOlderDviUnidentified() {
  RunOlderDviWizard(*project_, OldDviStep::kUnidentified, [this](ToolPageKind k) { return RunPage(k); });
}

void CGenariumApp::OnOlderDviPedigrees() {
  RunOlderDviWizard(*project_, OldDviStep::kPedigrees, [this](ToolPageKind k) { return RunPage(k); });
}

void CGenariumApp::OnOlderDviResults() {
  RunOlderDviWizard(*project_, OldDviStep::kResults, [this](ToolPageKind k) { return RunPage(k); });
}

// ---- Familial searching: the profile database, reference profiles, search ----

void CGenariumApp::OnFamilialSearching() {
  enum class Step { kDatabase, kProfiles, kSearch, kEnd };
  Step step = Step::kDatabase;
  auto set_mode = [this] {
    if (!project_->fs_database.IsEmpty() || !project_->fs_profiles.IsEmpty()) project_->SetMode(3);
  };
  while (step != Step::kEnd) {
    switch (step) {
      case Step::kDatabase: {
        const int r = RunPage(ToolPageKind::FamilialDatabase);
        set_mode();
        step = r == kNext ? Step::kProfiles : Step::kEnd;
        break;
      }
      case Step::kProfiles: {
        const int r = RunPage(ToolPageKind::FamilialProfiles);
        set_mode();
        step = r == kNext ? Step::kSearch : r == kBack ? Step::kDatabase : Step::kEnd;
        break;
      }
      case Step::kSearch: {
        const int r = RunPage(ToolPageKind::FamilialSearch);
        set_mode();
        step = r == kBack ? Step::kProfiles : Step::kEnd;
        break;
      }
      case Step::kEnd:
        break;
    }
  }
}

// ---- Blind search ----

void CGenariumApp::OnBlindSearch() {
  // A DVI or familial-searching project scans its unidentified persons, any other the case.
  const int mode = project_->GetMode();
  ItemList<PersonRecord>* data_set =
      mode == 2 || mode == 3 ? &project_->unidentified_persons : &project_->persons;
  RunPage(ToolPageKind::BlindSearchResults, data_set);
}
