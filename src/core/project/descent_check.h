#pragma once
// Whether a pedigree's links of descent can be built: every child has at most two parents, never
// two of one known sex, and no one is his or her own ancestor. The older DVI wizard's hypotheses,
// which place each unidentified person with its own sex, are judged by it. A reference family's
// templates are judged by the template rule (template_rule.h), which builds them as the search does.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct DescentLink {
    int parent = 0;
    int child = 0;
};

enum class DescentFault { kSecondParentOfOneSex, kThirdParent, kOwnAncestor };

struct DescentProblem {
    std::size_t link = 0;  // the first link, in order, that cannot stand
    DescentFault fault = DescentFault::kSecondParentOfOneSex;
    int parent_sex = -1;   // for a second parent of one sex: 1 a second father, 0 a second mother
};

// `sex` gives a position's sex: 1 male, 0 female, -1 not known (the missing person, or no one). A link
// given twice counts once.
std::optional<DescentProblem> FirstDescentProblem(const std::vector<DescentLink>& links,
                                                  const std::function<int(int)>& sex);

// What is wrong, in the words the project file's reader and the search use: "the child has another
// father", "the child has two parents already", "the child is an ancestor of the parent".
std::string DescentProblemText(const DescentProblem& problem);
