// Random sequences of every family edit and import a user can make (fixed seed, one draw after
// another): the family editor, the template editor, the four family imports (DNA only, the keyword
// table, the table of several families, CODIS reference families), sample moves and Confirm. After
// each step the project saves and reopens as it was, telling nothing, not even of a template it
// cannot build; each template's links, compared by person, changed only as the step said; the
// reference pedigree holds exactly the templates' links; the DVI search builds every template it
// tries; and it gives the LRs of a project built afresh by name from the same members and relations.
// A refused step leaves the project byte for byte as it was, and where it refuses a template the
// search could not build, it says what the search says of that template.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "core/project/family_edit.h"
#include "core/project/person_name.h"
#include "dvi/confirm_match_dlg.h"
#include "dvi/dvi_search.h"
#include "dvi/dvi_search_settings.h"
#include "dvi/family_edits.h"
#include "dvi/template_edits.h"
#include "io/imports/dna_import.h"
#include "io/imports/codis_reference_families.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/reference_family_keyword.h"
#include "io/imports/reference_family_table.h"
#include "io/project_file/project_file_writer.h"
#include "project_round_trip.h"
#include "wizard_test_support.h"

namespace {

// Answers every question yes and keeps what it is told.
class QuietQuestions : public ImportQuestions {
public:
    bool AskYesNo(const std::string&) override { return true; }
    bool AskOkCancel(const std::string&) override { return true; }
    void Tell(const std::string&) override {}
    std::optional<double> NewAllele(const NewAlleleQuery&) override { return std::nullopt; }
    std::vector<int> PickSamples(const std::vector<std::string>& names) override {
        std::vector<int> all;
        for (std::size_t k = 0; k < names.size(); ++k) all.push_back(static_cast<int>(k));
        return all;
    }
};

// A person of a family pedigree, whoever its position: a member (by record), the missing person, or
// an extra person by its label.
std::string Key(const ReferenceFamily& family, const PedigreeRecord& pedigree, int position) {
    const int n = family.persons.GetCount();
    if (position >= 1 && position <= n) {
        char text[32];
        std::snprintf(text, sizeof text, "member@%p", static_cast<const void*>(family.persons.GetAt(position)));
        return text;
    }
    return "label:" + FamilyPositionName(family.persons, pedigree, position, false);
}

using Links = std::multiset<std::string>;

Links LinksOf(const ReferenceFamily& family, const PedigreeRecord& pedigree) {
    Links links;
    for (const RelationRecord& r : pedigree.relations)
        links.insert(Key(family, pedigree, r.parent) + (r.direct ? " = " : " > ") + Key(family, pedigree, r.child));
    return links;
}

std::map<const PedigreeRecord*, Links> TemplateLinks(const ReferenceFamily& family) {
    std::map<const PedigreeRecord*, Links> out;
    int k = 0;
    for (const PedigreeRecord& pedigree : family.pedigrees)
        if (++k > 1) out[&pedigree] = LinksOf(family, pedigree);
    return out;
}

std::unique_ptr<PersonRecord> CopyWithDna(const PersonRecord& person) {
    auto copy = std::make_unique<PersonRecord>(person.name, person.sex, false, 1, 0, person.year_of_birth);
    for (const DnaObservation& obs : person.dna) copy->dna.Append(std::make_unique<DnaObservation>(obs));
    return copy;
}

// The same family built afresh: members by name, relations naming members by name.
std::unique_ptr<ProjectData> BuiltByName(const ProjectData& project) {
    auto fresh = wizard_test::TenAlleleProject();
    fresh->SetMode(2);
    fresh->dvi_match_limit = 0.0;
    for (const PersonRecord& u : project.unidentified_persons) fresh->unidentified_persons.Append(CopyWithDna(u));
    for (const ReferenceFamily& family : project.reference_families) {
        ReferenceFamily& copy = wizard_test::AddFamily(*fresh, family.name);
        copy.pedigrees.RemoveAll();
        for (const PersonRecord& member : family.persons) copy.persons.Append(CopyWithDna(member));
        const int n = family.persons.GetCount();
        for (const PedigreeRecord& pedigree : family.pedigrees) {
            auto made = std::make_unique<PedigreeRecord>(pedigree.name);
            made->SetExtraFemaleCount(pedigree.extra_females);
            made->SetExtraMaleCount(pedigree.extra_males);
            made->confirmed_template = pedigree.confirmed_template;
            auto by_name = [&](int position) {
                if (position < 1 || position > n) return position;
                return FindSameName(copy.persons, family.persons.GetAt(position)->name);
            };
            for (const RelationRecord& r : pedigree.relations)
                made->relations.Append(new RelationRecord{by_name(r.parent), by_name(r.child), r.direct});
            copy.pedigrees.Append(std::move(made));
        }
    }
    return fresh;
}

// The search's problems, then its records as "family/template/person LR".
std::vector<std::string> SearchResults(const ProjectData& project) {
    DviSearchOutcome outcome = DviSearch(project, ReadDviSearchSettings(project), 1);
    std::vector<std::string> out = outcome.problems;
    for (const auto& r : outcome.records) {
        char lr[64];
        std::snprintf(lr, sizeof lr, "%.17g", r->lr);
        out.push_back(std::to_string(r->family_position) + "/" + std::to_string(r->template_position) + "/" +
                      std::to_string(r->unidentified_position) + " " + lr);
    }
    return out;
}

// What the search says of a template it tries but cannot build (or of a family it leaves out for
// one): the problems that say so.
std::vector<std::string> UnbuiltTemplates(const std::vector<std::string>& results) {
    std::vector<std::string> out;
    for (const std::string& r : results)
        if (r.find(" cannot be built") != std::string::npos || r.find(" is refused") != std::string::npos ||
            r.find("not searched") != std::string::npos || r.find("more than one member") != std::string::npos)
            out.push_back(r);
    return out;
}

// What reading the saved project tells the user, the notice on templates no search can build
// included; "" when it tells nothing.
std::string ToldOnReading(const ProjectData& project) {
    std::string told;
    const std::string refusal = ReadingRefusal(ProjectFileText(project), &told);
    return refusal.empty() ? told : "refused: " + refusal;
}

// The reference pedigree's links that no template of the family holds, by person, in either direction.
std::vector<std::string> StaleReferenceLinks(const ReferenceFamily& family) {
    std::set<std::pair<std::string, std::string>> held;
    int k = 0;
    for (const PedigreeRecord& pedigree : family.pedigrees) {
        if (++k == 1) continue;
        for (const RelationRecord& r : pedigree.relations) {
            held.insert({Key(family, pedigree, r.parent), Key(family, pedigree, r.child)});
            held.insert({Key(family, pedigree, r.child), Key(family, pedigree, r.parent)});
        }
    }
    std::vector<std::string> stale;
    const PedigreeRecord& reference = *family.pedigrees.GetAt(1);
    for (const RelationRecord& r : reference.relations)
        if (!held.count({Key(family, reference, r.parent), Key(family, reference, r.child)}))
            stale.push_back(family.name + ": " + std::to_string(r.parent) + " -> " + std::to_string(r.child));
    return stale;
}

// How the search ends its word on a template it passes by because it cannot be built.
constexpr char kPassedBy[] = ": it weighs nothing in the posteriors and is passed by.";

const std::vector<std::string> kNames = {"Mother", "Father", "Extra Male 1", "Missing person", "Extra Female 1",
                                         "mother", "Sister Lind", "Kai"};
const std::vector<std::string> kKeywords = {"[Mother]", "[Father]", "[Son]", "[Sister]", "[Brother]",
                                            "[Half-Sister]", "[Uncle]", "[Niece]", "[Direct]"};
const std::vector<std::string> kCodisCategories = {"Biological Father", "Biological Mother", "Biological Child",
                                                   "Biological Sibling", "Alleged Father", "Uncle"};

TEST(FamilyProperty, RandomEditsAndImportsKeepTheFamilyReadableAndMeaningful) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "genarium_family_property";
    std::filesystem::create_directories(dir);
    std::mt19937 rng(4917);
    auto draw = [&rng](int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // A year of birth as a file or a moved sample may give one, or none.
    auto year = [&draw]() { return draw(3) == 0 ? -1 : 1930 + draw(80); };
    // A person of that name and sex typed at random, the alleles drawn one after the other (never as
    // arguments of one call, whose order differs between compilers).
    auto typed = [&draw](const std::string& name, int sex) {
        const int a1 = 1 + draw(10);
        const int a2 = 1 + draw(10);
        return wizard_test::Typed(name, sex, a1, a2);
    };

    auto project = wizard_test::TenAlleleProject();
    project->SetMode(2);
    project->dvi_match_limit = 0.0;
    project->unidentified_persons.Append(wizard_test::Typed("U1", 0, 1, 2));
    project->unidentified_persons.Append(wizard_test::Typed("U2", 1, 3, 3));
    ReferenceFamily& family = wizard_test::AddFamily(*project, "F");
    family.persons.Append(wizard_test::Typed("Father", 1, 1, 3));
    family.persons.Append(wizard_test::Typed("Mother", 0, 2, 4));
    family.persons.Append(wizard_test::Typed("Extra Male 1", 1, 1, 2));
    family.persons.GetAt(1)->year_of_birth = 1950;
    family.persons.GetAt(2)->year_of_birth = 1952;
    auto with_extras = std::make_unique<PedigreeRecord>("Grandchild");
    with_extras->SetExtraFemaleCount(1);
    with_extras->SetExtraMaleCount(1);
    family.pedigrees.Append(std::move(with_extras));
    family.pedigrees.Append(std::make_unique<PedigreeRecord>("Direct"));
    ASSERT_EQ(AddTemplateRelation(family.persons, family.pedigrees, 2, 4, -1, false, true, nullptr, "F"),
              TemplateAddResult::kAdded);  // Extra Female 1 the mother
    ASSERT_EQ(AddTemplateRelation(family.persons, family.pedigrees, 2, 1, 5, false, true, nullptr, "F"),
              TemplateAddResult::kAdded);  // Father the father of Extra Male 1
    ASSERT_EQ(AddTemplateRelation(family.persons, family.pedigrees, 3, 3, -1, true, true, nullptr, "F"),
              TemplateAddResult::kAdded);  // member "Extra Male 1" a direct reference

    // What went wrong; each kind is counted over the whole run and must stay at 0.
    int unbuilt = 0;      // checks after which the search could not build a template it tried
    int told = 0;         // checks after which the saved project told something on reading
    int stale = 0;        // checks after which a reference pedigree held a link no template holds
    int changed = 0;      // refused steps that changed the project
    int other_words = 0;  // refusals of a template that are not what the search says of it
    int refusals = 0;       // refused steps
    int rule_refusals = 0;  // of them, templates the search could not build: the run tries what the rule keeps out
    std::vector<std::string> first_faults;
    auto fault = [&first_faults](const std::string& what) {
        if (first_faults.size() < 12) first_faults.push_back(what);
    };
    // Every family of the project after step `step`: the search builds what it tries, reading tells
    // nothing, and each reference pedigree holds only its templates' links.
    auto check_project = [&](int step, const std::vector<std::string>& results) {
        const std::string where = "step " + std::to_string(step) + ": ";
        if (const std::vector<std::string> u = UnbuiltTemplates(results); !u.empty()) {
            ++unbuilt;
            fault(where + u.front());
        }
        if (const std::string t = ToldOnReading(*project); !t.empty()) {
            ++told;
            fault(where + t);
        }
        for (const ReferenceFamily& f : project->reference_families)
            if (const std::vector<std::string> links = StaleReferenceLinks(f); !links.empty()) {
                ++stale;
                fault(where + "the reference pedigree holds " + links.front());
                break;
            }
    };
    // A refused step: the project as it was; and a template's refusal in the search's words, which
    // the search says of the template made without the check in `unchecked` (null when not made),
    // where it tries every template that places the missing person (a confirmed one too: the search
    // passes those by unseen). A template that places the missing person nowhere (a confirmed one that
    // names the victim in its place) is held to the same rule, but the search never builds it.
    auto check_refusal = [&](int step, const std::string& before, const std::string& refusal,
                             ProjectData* unchecked) {
        ++refusals;
        if (refusal.find(" cannot be built (") != std::string::npos) ++rule_refusals;
        const std::string where = "step " + std::to_string(step) + ": ";
        if (ProjectFileText(*project) != before) {
            ++changed;
            fault(where + "refused (" + refusal + ") but changed the project");
        }
        if (unchecked == nullptr || refusal.find(" cannot be built (") == std::string::npos) return;
        for (PedigreeRecord& pedigree : unchecked->reference_families.GetAt(1)->pedigrees)
            pedigree.confirmed_template = false;
        const std::vector<std::string> results = SearchResults(*unchecked);
        const std::string named = refusal.substr(0, refusal.find(" cannot be built ("));
        if (std::find(results.begin(), results.end(), named + " relates no one to the missing person, so it is "
                                                                "passed by.") != results.end())
            return;
        if (std::find(results.begin(), results.end(), refusal + kPassedBy) == results.end()) {
            ++other_words;
            const std::vector<std::string> said = UnbuiltTemplates(results);
            fault(where + "refused with \"" + refusal + "\"; the search says " +
                  (said.empty() ? std::string("nothing of it") : said.front()));
        }
    };

    int sample = 0;
    for (int step = 0; step < 400; ++step) {
        const auto before = TemplateLinks(family);
        const std::string text_before = ProjectFileText(*project);
        const int members = family.persons.GetCount();
        const int pedigrees = family.pedigrees.GetCount();
        // Links are added most often, and the family stays small enough for them to meet.
        static const int kOperations[25] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 9, 10, 10, 11, 12, 13};
        int op = kOperations[draw(25)];
        if (members >= 8 && (op == 2 || op == 8 || op == 9 || op == 10 || op == 11 || op == 13)) op = 7;
        if (op == 6 && pedigrees <= 3) op = 5;
        SCOPED_TRACE("step " + std::to_string(step) + ", operation " + std::to_string(op));
        const PedigreeRecord* touched = nullptr;  // the template the step may change as it likes
        const PersonRecord* removed = nullptr;    // a member whose links go everywhere
        bool keyword = false;
        switch (op) {
            case 0: {  // template editor: add a relation
                const int t = 2 + draw(pedigrees - 1);
                const PedigreeRecord* pedigree = family.pedigrees.GetAt(t);
                if (pedigree == nullptr) break;
                // The missing person, the first members, and the pedigree's extra persons.
                std::vector<int> people{-1};
                for (int p = 1; p <= std::min(members, 5); ++p) people.push_back(p);
                for (int x = 1; x <= pedigree->extra_females + pedigree->extra_males; ++x) people.push_back(members + x);
                const int parent = people[static_cast<std::size_t>(draw(static_cast<int>(people.size())))];
                const int child = people[static_cast<std::size_t>(draw(static_cast<int>(people.size())))];
                const bool direct = draw(3) == 0;
                const auto links = LinksOf(family, *pedigree);
                std::string why;
                const TemplateAddResult result =
                    AddTemplateRelation(family.persons, family.pedigrees, t, parent, child, direct, true, &why, "F");
                if (result == TemplateAddResult::kAdded) {
                    Links grown = LinksOf(family, *pedigree);
                    EXPECT_EQ(grown.size(), links.size() + 1);
                    EXPECT_TRUE(std::includes(grown.begin(), grown.end(), links.begin(), links.end()));
                } else if (result != TemplateAddResult::kNotTemplate) {
                    // The same link made without a check, in a copy.
                    std::unique_ptr<ProjectData> unchecked = BuiltByName(*project);
                    wizard_test::Relate(*unchecked->reference_families.GetAt(1)->pedigrees.GetAt(t), parent, child,
                                        direct ? 1 : 0);
                    check_refusal(step, text_before, TemplateAddMessage(result, why), unchecked.get());
                }
                touched = pedigree;
                break;
            }
            case 1: {  // template editor: remove a relation
                const int t = 2 + draw(pedigrees - 1);
                const PedigreeRecord* pedigree = family.pedigrees.GetAt(t);
                if (pedigree == nullptr || pedigree->relations.IsEmpty()) break;
                const int row = 1 + draw(pedigree->relations.GetCount());
                FamilyEdit edit(family);
                edit.RemoveRelation(t, row);
                EXPECT_EQ(edit.Apply(), "");
                touched = pedigree;
                break;
            }
            case 2: {  // family editor: add a member, with or without a sex
                FamilyEdit edit(family);
                const std::string name = kNames[static_cast<std::size_t>(draw(8))];
                const int sex = draw(2);
                edit.AddMember(typed(name, sex));
                EXPECT_EQ(edit.Apply(), "");
                break;
            }
            case 3: {  // family editor: rename (refused when the name is taken) or change the sex
                if (members == 0) break;
                const int p = 1 + draw(members);
                FamilyEdit edit(family);
                const std::string name = kNames[static_cast<std::size_t>(draw(8))];
                const int sex = draw(2);
                const bool rename = draw(2) == 0;
                if (rename) edit.RenameMember(p, name);
                else edit.SetMemberSex(p, sex);
                if (const std::string refusal = edit.Apply(); !refusal.empty()) {
                    std::unique_ptr<ProjectData> unchecked = BuiltByName(*project);
                    unchecked->reference_families.GetAt(1)->persons.GetAt(p)->sex = sex;
                    check_refusal(step, text_before, refusal, rename ? nullptr : unchecked.get());
                }
                break;
            }
            case 4: {  // the relationship list between chosen persons
                const int t = 2 + draw(pedigrees - 1);
                const PedigreeRecord* pedigree = family.pedigrees.GetAt(t);
                if (pedigree == nullptr) break;
                const int preset = 1 + draw(4);
                const int first = draw(members + 2) - 1;
                const int second = draw(members + 2) - 1;
                std::string why;
                ApplyRelationshipPreset(family.persons, family.pedigrees, t, preset, true, first, second, &why, "F");
                if (!why.empty()) check_refusal(step, text_before, why, nullptr);
                touched = pedigree;
                break;
            }
            case 5: {  // a new template, maybe with extra persons
                auto pedigree = std::make_unique<PedigreeRecord>("T" + std::to_string(step));
                pedigree->SetExtraFemaleCount(draw(2));
                pedigree->SetExtraMaleCount(draw(2));
                family.pedigrees.Append(std::move(pedigree));
                break;
            }
            case 6: {  // remove a template
                if (pedigrees < 3) break;
                const int t = 2 + draw(pedigrees - 1);
                touched = family.pedigrees.GetAt(t);
                FamilyEdit edit(family);
                edit.RemovePedigree(t);
                EXPECT_EQ(edit.Apply(), "");
                break;
            }
            case 7: {  // remove a member
                if (members < 2) break;
                const int p = 1 + draw(members);
                removed = family.persons.GetAt(p);
                RemoveFamilyMember(family.persons, family.pedigrees, p);
                break;
            }
            case 8: {  // Move samples, with the sample's year of birth
                const std::string name = kNames[static_cast<std::size_t>(draw(8))];
                const int sex = draw(2);
                project->unidentified_persons.Append(typed(name, sex));
                project->unidentified_persons.GetAt(project->unidentified_persons.GetCount())->year_of_birth = year();
                MoveSamplesToFamily(*project, {project->unidentified_persons.GetCount() - 1}, 1);
                break;
            }
            case 9: {  // the family page's DNA import
                const std::string path = (dir / "dna.txt").string();
                std::ofstream(path) << "Sample\tM 1\tM 2\n"
                                    << kNames[static_cast<std::size_t>(draw(8))] << " " << ++sample << "\t"
                                    << 1 + draw(10) << "\t" << 1 + draw(10) << "\n";
                QuietQuestions q;
                ImportDnaFile(path, q, 8, *project);
                break;
            }
            case 10: {  // a table of several families with a relation keyword
                const std::string path = (dir / "table.txt").string();
                const std::string word = kKeywords[static_cast<std::size_t>(draw(9))];
                const std::string name = kNames[static_cast<std::size_t>(draw(8))];
                std::ofstream(path) << "Family id\t[Relation]\tSample id\tM 1\tM 2\nF\t" << word << "\t" << name << "\t"
                                    << 1 + draw(10) << "\t" << 1 + draw(10) << "\n";
                QuietQuestions q;
                ReadReferenceFamilyRelationTable(*project, path, q);
                keyword = true;
                break;
            }
            case 11: {  // Confirm: a victim joins the family, new or merged, in a template or beside it
                std::vector<int> open;
                for (int t = 2; t <= pedigrees; ++t)
                    if (!family.pedigrees.GetAt(t)->confirmed_template) open.push_back(t);
                if (open.empty()) break;
                const int t = open[static_cast<std::size_t>(draw(static_cast<int>(open.size())))];
                const bool place = draw(2) == 0;
                const int chosen = draw(2) == 0 || members == 0 ? 0 : 1 + draw(members);
                // A merge needs a member of the victim's sex.
                const int sex = chosen > 0 ? family.persons.GetAt(chosen)->sex : draw(2);
                auto u = typed(kNames[static_cast<std::size_t>(draw(8))], sex);
                u->year_of_birth = year();
                int joined = 0;
                const std::string refusal = ConfirmIntoFamily(family, *u, t, place, chosen, joined);
                if (!refusal.empty()) check_refusal(step, text_before, refusal, nullptr);
                if (place) touched = family.pedigrees.GetAt(t);
                break;
            }
            case 12: {  // the keyword table: a new family of one template, checked, then taken away
                const std::string path = (dir / "Keyword.txt").string();
                {
                    std::ofstream out(path);
                    out << "Sample id\tM 1\tM 2\tAMEL 1\tAMEL 2\n";
                    for (int row = 0, rows = 1 + draw(4); row < rows; ++row)
                        out << kKeywords[static_cast<std::size_t>(draw(9))] << "\nK" << row << "\t" << 1 + draw(10)
                            << "\t" << 1 + draw(10) << "\tX\t" << (draw(2) == 0 ? "Y" : "X") << "\n";
                }
                QuietQuestions q;
                ReadReferenceFamilyKeywordFile(*project, path, q);
                if (project->reference_families.GetCount() > 1) {
                    check_project(step, SearchResults(*project));
                    const std::string difference = RoundTripDifference(*project);
                    ASSERT_EQ(difference, "");
                    project->reference_families.RemoveAt(project->reference_families.GetCount());
                }
                break;
            }
            case 13: {  // CODIS reference families: specimen "F" of family F, with its category's template
                const std::string path = (dir / "codis.xml").string();
                std::ofstream(path) << "<?xml?>\n<SPECIMENID>F</SPECIMENID>\n<SPECIMENCATEGORY>"
                                    << kCodisCategories[static_cast<std::size_t>(draw(6))]
                                    << "</SPECIMENCATEGORY>\n<LOCUS>\n<LOCUSNAME>M</LOCUSNAME>\n<ALLELEVALUE>"
                                    << 1 + draw(10) << "</ALLELEVALUE>\n<ALLELEVALUE>" << 1 + draw(10)
                                    << "</ALLELEVALUE>\n</LOCUS>\n<LOCUS>\n<LOCUSNAME>AMEL</LOCUSNAME>\n"
                                    << "<ALLELEVALUE>X</ALLELEVALUE>\n<ALLELEVALUE>" << (draw(2) == 0 ? "Y" : "X")
                                    << "</ALLELEVALUE>\n</LOCUS>\n";
                QuietQuestions q;
                ReadCodisReferenceFamilies(path, q, *project);
                break;
            }
        }
        ASSERT_EQ(project->reference_families.GetCount(), 1);

        // Each template changed only as the step said.
        const auto after = TemplateLinks(family);
        for (const auto& [pedigree, links] : before) {
            if (pedigree == touched) continue;
            const auto now = after.find(pedigree);
            if (now == after.end()) continue;  // removed
            if (removed != nullptr) {
                char text[32];
                std::snprintf(text, sizeof text, "member@%p", static_cast<const void*>(removed));
                Links kept;
                for (const std::string& link : links)
                    if (link.find(text) == std::string::npos) kept.insert(link);
                EXPECT_EQ(now->second, kept) << pedigree->name;
            } else if (keyword && pedigree == family.pedigrees.GetAt(2)) {
                EXPECT_TRUE(std::includes(now->second.begin(), now->second.end(), links.begin(), links.end()));
            } else {
                EXPECT_EQ(now->second, links) << pedigree->name;
            }
        }
        // The reference pedigree holds every template link, by person, in one direction or the other.
        const PedigreeRecord& reference = *family.pedigrees.GetAt(1);
        std::set<std::pair<std::string, std::string>> held;
        for (const RelationRecord& r : reference.relations) {
            held.insert({Key(family, reference, r.parent), Key(family, reference, r.child)});
            held.insert({Key(family, reference, r.child), Key(family, reference, r.parent)});
        }
        int k = 0;
        for (const PedigreeRecord& pedigree : family.pedigrees) {
            if (++k == 1) continue;
            for (const RelationRecord& r : pedigree.relations)
                EXPECT_TRUE(held.count({Key(family, pedigree, r.parent), Key(family, pedigree, r.child)}))
                    << pedigree.name << ": " << r.parent << " -> " << r.child;
        }
        // Saved, the project opens as it was.
        const std::string difference = RoundTripDifference(*project);
        ASSERT_EQ(difference, "");
        // The search builds every template it tries, and gives the LRs of the same family built afresh
        // by name.
        const std::vector<std::string> results = SearchResults(*project);
        check_project(step, results);
        EXPECT_EQ(results, SearchResults(*BuiltByName(*project)));
        if (HasFatalFailure() || HasFailure()) break;
    }
    std::filesystem::remove_all(dir);
    std::string faults;
    for (const std::string& f : first_faults) faults += "\n" + f;
    EXPECT_EQ(unbuilt, 0) << faults;
    EXPECT_EQ(told, 0) << faults;
    EXPECT_EQ(stale, 0) << faults;
    EXPECT_EQ(changed, 0) << faults;
    EXPECT_EQ(other_words, 0) << faults;
    EXPECT_GT(refusals, 10);
    EXPECT_GT(rule_refusals, 3);
}

}  // namespace
