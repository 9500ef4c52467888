/*
 * Judges the links in their given order against the parents accepted so far, held in a
 * child-to-parents map, and reports the first link that fails: a repeated link is skipped, then a
 * same-sex second parent, a third parent, and a loop of descent are refused in that order.
 * DescentProblemText turns the result into text.
 */
#include "core/project/descent_check.h"

#include <algorithm>
#include <map>
#include <set>

std::optional<DescentProblem> FirstDescentProblem(const std::vector<DescentLink>& links,
                                                  const std::function<int(int)>& sex) {
    std::map<int, std::vector<int>> parents;  // child -> its parents so far
    // Walks upward from `of` through accepted parents only; `seen` stops shared ancestors being
    // walked twice.
    auto is_ancestor = [&](int a, int of) {
        std::vector<int> stack{of};
        std::set<int> seen;
        while (!stack.empty()) {
            const int x = stack.back();
            stack.pop_back();
            if (x == a) return true;
            if (!seen.insert(x).second) continue;
            if (const auto found = parents.find(x); found != parents.end())
                stack.insert(stack.end(), found->second.begin(), found->second.end());
        }
        return false;
    };
    for (std::size_t i = 0; i < links.size(); ++i) {
        const DescentLink& l = links[i];
        std::vector<int>& held = parents[l.child];
        // A repeated link is skipped before any check, so it never counts as a third parent.
        if (std::find(held.begin(), held.end(), l.parent) != held.end()) continue;
        const int parent_sex = sex(l.parent);
        // Unknown sex (-1) never clashes.
        for (int other : held)
            if (parent_sex >= 0 && sex(other) == parent_sex)
                return DescentProblem{i, DescentFault::kSecondParentOfOneSex, parent_sex};
        if (held.size() >= 2) return DescentProblem{i, DescentFault::kThirdParent, parent_sex};
        // Links 1→2, then 2→1: parents[2] holds 1, so the second link fails here; a self-link
        // fails at once.
        if (is_ancestor(l.child, l.parent)) return DescentProblem{i, DescentFault::kOwnAncestor, parent_sex};
        held.push_back(l.parent);
    }
    return std::nullopt;
}

std::string DescentProblemText(const DescentProblem& problem) {
    switch (problem.fault) {
    case DescentFault::kSecondParentOfOneSex:
        return std::string("the child has another ") + (problem.parent_sex == 1 ? "father" : "mother");
    case DescentFault::kThirdParent:
        return "the child has two parents already";
    case DescentFault::kOwnAncestor:
        break;
    }
    return "the child is an ancestor of the parent";
}
