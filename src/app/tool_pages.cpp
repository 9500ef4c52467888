#include "app/tool_page.h"

// The one place where a tool page joins the program: return the page (a dialog that also
// implements ToolPage) for its kind, and the commands that run it stop being greyed.
std::unique_ptr<ToolPage> MakeToolPage(ToolPageKind kind) {
  switch (kind) {
    case ToolPageKind::OldDviReferences:
    case ToolPageKind::OldDviUnidentified:
    case ToolPageKind::OldDviPedigrees:
    case ToolPageKind::OldDviResults:
    case ToolPageKind::FamilialDatabase:
    case ToolPageKind::FamilialProfiles:
    case ToolPageKind::FamilialSearch:
    case ToolPageKind::DviUnidentified:
    case ToolPageKind::DviFamilies:
    case ToolPageKind::DviResults:
    case ToolPageKind::BlindSearchResults:
      break;
  }
  return nullptr;
}
