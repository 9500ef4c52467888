#pragma once
// The tool pages the application keeps for the program's life: the pages of the DVI wizard,
// of the older DVI wizard and of the familial-searching wizard, and the blind-search results
// window. Each keeps its lists and settings between runs; New Project makes them anew.
//
// A wizard is a loop of the application over its pages: after a page's modal run its
// WizardResult says what comes next (1 Next, -1 Back, anything else stop).

#include <memory>

namespace ui {
class Window;
}
class ProjectData;
class CalculationParametersHolder;
struct ImportOptions;
template <class T>
class ItemList;
struct PersonRecord;

// What the application hands a page before each run; the page takes from it what it works on
// (the project's lists, the second engine, the records) and runs modally.
struct ToolPageContext {
  ProjectData& project;
  ImportOptions& import_options;
  CalculationParametersHolder& parameters;
  ui::Window* parent = nullptr;
  // Blind search only: the persons to scan (case persons, or the unidentified persons of a
  // DVI or familial-searching project).
  ItemList<PersonRecord>* data_set = nullptr;
};

class ToolPage {
 public:
  virtual ~ToolPage() = default;
  // Hands the page what it works on, clears its result where the page's own opening asks for
  // that, and runs it modally.
  virtual void RunPage(ToolPageContext& context) = 0;
  // 1 Next, -1 Back, any other value: stop.
  virtual int WizardResult() const = 0;
};

// The eleven pages, in the order the application creates them.
enum class ToolPageKind {
  OldDviReferences,     // older DVI wizard, page 1: reference persons
  OldDviUnidentified,   // page 2: unidentified persons
  OldDviPedigrees,      // page 3: pedigrees
  OldDviResults,        // page 4: results
  FamilialDatabase,     // familial searching, page 1: the profile database
  FamilialProfiles,     // page 2: reference profiles and options
  FamilialSearch,       // page 3: the search
  DviUnidentified,      // DVI wizard, page 1: unidentified persons
  DviFamilies,          // page 2: reference families
  DviResults,           // page 3: results
  BlindSearchResults,   // the blind-search results window
};
inline constexpr int kToolPageCount = 11;

// Makes the program's page of a kind, or null while that page is not built yet; a command
// whose pages are missing shows greyed. Each page's issue adds its case to tool_pages.cpp.
std::unique_ptr<ToolPage> MakeToolPage(ToolPageKind kind);
