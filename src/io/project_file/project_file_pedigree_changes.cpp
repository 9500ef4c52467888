// Pedigrees and the case's known relations against those the file gives back.
#include <algorithm>
#include <tuple>
#include <vector>

#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_change_list.h"
#include "io/project_file/project_file_changes_parts.h"

namespace project_file {
namespace {

using Link = std::tuple<int, int, int>;  // parent, child, direct

// Each relation becomes a (parent, child, direct) triple with any nonzero direct reduced to 1, so
// direct values 5 and 1 compare equal and only directness counts.
std::vector<Link> LinksOf(const ItemList<RelationRecord>& relations) {
    std::vector<Link> links;
    for (const RelationRecord& r : relations) links.emplace_back(r.parent, r.child, r.direct != 0 ? 1 : 0);
    // Sorting lets set_difference in Missing work and makes the equality test in ComparePedigree
    // ignore the order the relations were stored in.
    std::sort(links.begin(), links.end());
    return links;
}

// The links of `now` that `then` lacks (each counted as often as it stands).
std::vector<Link> Missing(const std::vector<Link>& now, const std::vector<Link>& then) {
    std::vector<Link> missing;
    // The lists act as multisets: with now {A, A, B} and then {A}, the result is {A, B}.
    std::set_difference(now.begin(), now.end(), then.begin(), then.end(), std::back_inserter(missing));
    return missing;
}

std::string LinkText(const Link& link, const std::function<std::string(int)>& person) {
    const auto [parent, child, direct] = link;
    // A direct link shows as "parent = child" and any other as "parent -> child".
    return QuotedMessageName(person(parent)) + (direct != 0 ? " = " : " -> ") + QuotedMessageName(person(child));
}

// The links one list holds and the file does not give back, and those the file gives that it does
// not hold.
void CompareLinks(const std::vector<Link>& now, const std::vector<Link>& then, const std::string& of,
                  const std::string& many, const std::function<std::string(int)>& person, ChangeList& changes) {
    for (const Link& link : Missing(now, then))
        changes.Add({"", "relations of " + many},
                    [&] { return "the relation " + LinkText(link, person) + " of " + of + " (the file leaves it out)"; });
    // The same difference taken the other way round gives the links the file adds.
    for (const Link& link : Missing(then, now))
        changes.Add({"", "relations added to " + many},
                    [&] { return "the relation " + LinkText(link, person) + " of " + of + " (the file adds it)"; });
}

// Each field that differs adds its own change under a kind built from words.many, so one pedigree
// can add several changes.
void ComparePedigree(const PedigreeRecord& pedigree, const PedigreeRecord& reopened, const PedigreeWords& words,
                     ChangeList& changes) {
    // Both link lists are built once and serve the quick equality test and the per-link comparison
    // below.
    const std::vector<Link> links = LinksOf(pedigree.relations);
    const std::vector<Link> links_back = LinksOf(reopened.relations);
    // A pedigree given back as it stands is not worded: a case holds tens of thousands of them.
    if (pedigree.name == reopened.name && pedigree.extra_females == reopened.extra_females &&
        pedigree.extra_males == reopened.extra_males && pedigree.relationship == reopened.relationship &&
        pedigree.confirmed_template == reopened.confirmed_template && links == links_back)
        return;
    // The pedigree's wording is made only after the early return, so only a pedigree that differs
    // pays for it.
    const std::string of = words.one(pedigree);
    if (pedigree.name != reopened.name)
        changes.Add({"the name of", words.many},
                    [&] { return "the name of " + of + " (the file gives " + QuotedMessageName(reopened.name) + ")"; });
    if (pedigree.extra_females != reopened.extra_females || pedigree.extra_males != reopened.extra_males)
        changes.Add({"the extra persons of", words.many}, [&] {
            return "the extra persons of " + of + ", " + std::to_string(pedigree.extra_females) + " female and " +
                   std::to_string(pedigree.extra_males) + " male (the file gives " +
                   std::to_string(reopened.extra_females) + " and " + std::to_string(reopened.extra_males) + ")";
        });
    if (pedigree.relationship != reopened.relationship)
        changes.Add({"the relationship of", words.many}, [&] {
            return "the relationship " + QuotedMessageName(pedigree.relationship) + " of " + of + " (the file gives " +
                   QuotedMessageName(reopened.relationship) + ")";
        });
    if (pedigree.confirmed_template != reopened.confirmed_template)
        changes.Add({"the confirmed mark of", words.many}, [&] {
            return std::string("the mark of a confirmed match of ") + of + " (the file gives " +
                   (reopened.confirmed_template ? "it" : "none") + ")";
        });
    // Link positions are named through words.person on the pedigree as it stands, not on the one
    // the file gives back.
    CompareLinks(links, links_back, of, words.many,
                 [&](int position) { return words.person(pedigree, position); }, changes);
}

}  // namespace

void ComparePedigrees(const ItemList<PedigreeRecord>& pedigrees, const ItemList<PedigreeRecord>& reopened,
                      const PedigreeWords& words, ChangeList& changes) {
    // Pedigrees are paired by position, not by name: for A, B, C against A, C, B is compared with
    // C, and C is then reported as left out.
    auto back = reopened.begin();
    for (const PedigreeRecord& pedigree : pedigrees) {
        // Once the file's list runs out, every remaining pedigree is reported as left out without
        // a field comparison.
        if (back == reopened.end()) {
            changes.Add({"", words.many}, [&] { return words.one(pedigree) + " (the file leaves it out)"; });
            continue;
        }
        ComparePedigree(pedigree, *back, words, changes);
        ++back;
    }
    // Whatever the file still holds after every pedigree has been paired is reported as added.
    for (; back != reopened.end(); ++back) {
        const PedigreeRecord& added = *back;
        changes.Add({"", "more " + words.many}, [&] { return words.one(added) + " (the file adds it)"; });
    }
}

void CompareKnownRelations(const ProjectData& project, const ProjectData& reopened, ChangeList& changes) {
    // Positions are zero-based while GetAt is given position + 1, so position 0 looks up person 1
    // and, if there is none, reads "person 1"; names come only from the project as it stands.
    auto person = [&project](int position) {
        const PersonRecord* p = project.persons.GetAt(position + 1);
        return p != nullptr ? p->name : "person " + std::to_string(position + 1);
    };
    // The same phrase serves as both the owner of each link and the counted kind, since the case's
    // known relations form a single list.
    CompareLinks(LinksOf(project.known_relations), LinksOf(reopened.known_relations), "the case's known relations",
                 "the case's known relations", person, changes);
}

}  // namespace project_file
