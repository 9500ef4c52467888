#include "case/case_questions.h"

#include <algorithm>

#include "core/project/case_edits.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"

namespace {

// The case person at 0-based `index` as the persons list shows it.
std::string NameAt(const ProjectData& project, int index) {
  const std::vector<std::string> shown = ShownNames(project.persons);
  return index >= 0 && index < static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(index)] : std::string();
}

// The pedigrees named, as the pedigree list shows them.
std::vector<std::string> PedigreeNames(const ProjectData& project, const std::vector<std::string>& names) {
  const ListedMessageNames listed(NamesOf(project.pedigrees));
  std::vector<std::string> shown;
  for (const std::string& name : names) shown.push_back(listed.Shown(name));
  return shown;
}

std::string Lines(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "\n   " + name;
  return text;
}

}  // namespace

std::string PersonRemovalQuestion(const ProjectData& project, const std::vector<int>& positions) {
  auto involves = [&](const RelationRecord& r) {
    return std::any_of(positions.begin(), positions.end(),
                       [&](int n) { return r.parent == n - 1 || r.child == n - 1; });
  };
  std::vector<std::string> known;
  for (const RelationRecord& r : project.known_relations)
    if (involves(r)) known.push_back(NameAt(project, r.parent) + " -> " + NameAt(project, r.child));
  std::vector<std::string> pedigrees;
  const std::vector<std::string> pedigree_names = ShownNames(project.pedigrees);
  int k = 0;
  for (const PedigreeRecord& pedigree : project.pedigrees) {
    if (std::any_of(pedigree.relations.begin(), pedigree.relations.end(), involves))
      pedigrees.push_back(pedigree_names[static_cast<std::size_t>(k)]);
    ++k;
  }
  if (known.empty() && pedigrees.empty()) return {};

  std::string names;
  for (int n : positions) {
    if (project.persons.GetAt(n) != nullptr) names += (names.empty() ? "" : ", ") + NameAt(project, n - 1);
  }
  std::string text = "Removing " + names + " also removes every relation with " +
                     (positions.size() == 1 ? "this person." : "these persons.");
  if (!known.empty()) text += "\n\nKnown relations removed:" + Lines(known);
  if (!pedigrees.empty())
    text += "\n\nThese pedigrees change and may become equal to others:" + Lines(pedigrees);
  return text + "\n\nDo you want to remove " + (positions.size() == 1 ? "this person?" : "these persons?");
}

std::string KnownRelationQuestion(const ProjectData& project, int parent_pos, int child_pos) {
  std::vector<std::string> deleted;
  if (PedigreesContradictingRelation(project, parent_pos, child_pos, deleted) != 0 || deleted.empty()) return {};
  return "These pedigrees contradict the new known relation " + NameAt(project, parent_pos - 1) + " -> " +
         NameAt(project, child_pos - 1) + " and will be removed:" + Lines(PedigreeNames(project, deleted)) +
         "\n\nDo you want to add the relation?";
}

std::string KnownRelationRemovalQuestion(const ProjectData& project, int k) {
  const RelationRecord* relation = project.known_relations.GetAt(k);
  if (relation == nullptr || project.pedigrees.IsEmpty()) return {};
  const std::vector<std::string> pedigrees = ShownNames(project.pedigrees);
  return "Removing the known relation " + NameAt(project, relation->parent) + " -> " +
         NameAt(project, relation->child) + " also removes it from every pedigree." +
         "\n\nThese pedigrees change and may become equal to others:" + Lines(pedigrees) +
         "\n\nDo you want to remove this relation?";
}
