/*
 * Edits a family's members and pedigrees on working copies and writes them back only when the edit
 * passes its check. The constructor copies the members' names, sexes, years and child marks and a
 * Draft of each pedigree, and keeps snapshots of them; the edit methods change only these copies
 * and the added persons they hold. Check judges the names the edit gives and the links it adds,
 * and refuses a template that was buildable before and no longer is. Apply runs Check, writes
 * members, new persons and pedigrees into the two lists, regathers the reference pedigree and
 * takes new snapshots. Member and pedigree positions are 1-based throughout.
 */
#include "core/project/family_edit.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "core/project/descent_check.h"
#include "core/project/fixed_person_entries.h"
#include "core/project/message_name.h"
#include "core/project/new_member_name.h"
#include "core/project/person_name.h"
#include "core/project/reference_family.h"
#include "core/project/reference_links.h"
#include "core/project/template_rule.h"

FamilyEdit::FamilyEdit(std::string family_name, ItemList<PersonRecord>& members, ItemList<PedigreeRecord>& pedigrees,
                       bool with_reference)
    : family_name_(std::move(family_name)), members_(members), pedigrees_(pedigrees), with_reference_(with_reference) {
    for (const PersonRecord& person : members) {
        names_.push_back(person.name);
        // Any nonzero sex is held as 1, so the copies hold only 0 and 1, or -1 for a reserved
        // place of unknown sex.
        sexes_.push_back(person.sex != 0 ? 1 : 0);
        years_.push_back(person.year_of_birth);
        child_marks_.push_back(person.is_child);
    }
    for (const PedigreeRecord& pedigree : pedigrees) {
        Draft draft;
        draft.name = pedigree.name;
        draft.extra_females = pedigree.extra_females;
        draft.extra_males = pedigree.extra_males;
        for (const RelationRecord& r : pedigree.relations) draft.relations.push_back(r);
        drafts_.push_back(std::move(draft));
    }
    // The snapshots let Check tell what the edit changed from what was read.
    before_ = drafts_;
    sexes_before_ = sexes_;
    names_before_ = names_;
    members_before_ = MemberCount();
}

// Uses the other constructor's default for with_reference.
FamilyEdit::FamilyEdit(ReferenceFamily& family) : FamilyEdit(family.name, family.persons, family.pedigrees) {}

bool FamilyEdit::IsTemplate(int pedigree) const {
    // With a reference pedigree at position 1, templates are positions 2 to the end; without one,
    // every pedigree is a template. Drafts marked removed still count as templates until Apply.
    return pedigree >= (with_reference_ ? 2 : 1) && pedigree <= static_cast<int>(drafts_.size());
}

FamilyEdit::Draft* FamilyEdit::At(int pedigree) {
    // Returns nullptr outside 1 to the number of drafts.
    if (pedigree < 1 || pedigree > static_cast<int>(drafts_.size())) return nullptr;
    return &drafts_[static_cast<std::size_t>(pedigree - 1)];
}

const std::vector<RelationRecord>& FamilyEdit::Relations(int pedigree) const {
    // Throws std::out_of_range for a position outside the drafts, through vector::at.
    return drafts_.at(static_cast<std::size_t>(pedigree - 1)).relations;
}

FamilyEdit::Person FamilyEdit::PersonAt(const Draft& pedigree, int position) const {
    using Kind = Person::Kind;
    const int members = MemberCount();
    // Positions run members first, then the pedigree's extra females, then its extra males. With 3
    // members, 2 extra females and 1 extra male, position 4 is extra female 1, 5 is extra female
    // 2, 6 is extra male 1 and 7 is kNone. The missing person counts as named.
    if (position == kFamilyMissingPerson || (position >= 1 && position <= members)) return {Kind::kNamed, position};
    const int extra = position - members;
    if (extra >= 1 && extra <= pedigree.extra_females) return {Kind::kExtraFemale, extra};
    if (extra > pedigree.extra_females && extra <= pedigree.extra_females + pedigree.extra_males)
        return {Kind::kExtraMale, extra - pedigree.extra_females};
    return {Kind::kNone, position};
}

const std::string& FamilyEdit::MemberKey(std::size_t i) const {
    // keys_ is filled lazily in this const method and grows with the members. A key is recomputed
    // only when the member's name no longer equals the one it was made from. The returned
    // reference holds until keys_ next grows or that name changes.
    if (keys_.size() < names_.size()) keys_.resize(names_.size());
    auto& [name, key] = keys_[i];
    if (!key || name != names_[i]) {
        name = names_[i];
        key = PersonNameKey(name);
    }
    return *key;
}

std::string FamilyEdit::FreeName(const std::string& wanted, int skip) const {
    // skip names the 1-based member whose own name must not count as taken; 0 leaves no member
    // out.
    if (skip == 0) {
        // The names of every member, gathered once and grown by AddMember, so that naming many new
        // members costs the members once.
        if (!free_names_) {
            free_names_.emplace();
            for (std::size_t i = 0; i < names_.size(); ++i) free_names_->Add(names_[i]);
        }
        return free_names_->NewName(wanted);
    }
    // With a member left out, the names are gathered afresh, since the cache holds all of them.
    MemberNames held;
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (static_cast<int>(i) + 1 != skip) held.Add(names_[i]);
    return held.NewName(wanted);
}

int FamilyEdit::AddMember(std::unique_ptr<PersonRecord> person) {
    const int members = MemberCount();
    // The new member takes number members + 1, which the pedigrees gave their first extra person.
    for (Draft& draft : drafts_)
        for (RelationRecord& r : draft.relations) {
            // Every position past the members moves up one so it still names the same extra
            // person: with 3 members, a link to 4 (extra female 1) becomes 5 once the new member
            // is 4.
            if (r.parent > members) ++r.parent;
            if (r.child > members) ++r.child;
        }
    // The free name is chosen before the member joins names_, so it is judged against the others
    // only, and the cache, if built, learns it next.
    person->name = FreeName(person->name);
    names_.push_back(person->name);
    if (free_names_) free_names_->Add(person->name);
    sexes_.push_back(person->sex != 0 ? 1 : 0);
    years_.push_back(person->year_of_birth);
    child_marks_.push_back(person->is_child);
    added_.push_back(std::move(person));
    return MemberCount();
}

int FamilyEdit::ReserveMember(int sex) {
    auto person = std::make_unique<PersonRecord>(std::string());
    // The person goes through AddMember so that links shift as for any member, then its record is
    // dropped. A null slot in added_ marks a reserved place, which Check does not judge and Apply
    // does not append.
    const int position = AddMember(std::move(person));
    added_.back().reset();
    names_.back().clear();
    // Unlike other members, a negative sex is kept here as -1.
    sexes_.back() = sex < 0 ? -1 : (sex != 0 ? 1 : 0);
    years_.back() = -1;
    child_marks_.back() = false;
    return position;
}

int FamilyEdit::AddPedigree(const std::string& name) {
    // In a family with a reference, the first pedigree is the reference pedigree. It is made
    // before the first template, which then takes position 2.
    if (with_reference_ && drafts_.empty()) {
        Draft reference;
        reference.created = true;
        reference.name = kReferencePedigreeName;
        drafts_.push_back(std::move(reference));
    }
    Draft draft;
    draft.created = true;
    draft.name = name;
    drafts_.push_back(std::move(draft));
    templates_changed_ = true;
    return static_cast<int>(drafts_.size());
}

void FamilyEdit::RenameMember(int p, const std::string& name) {
    if (p < 1 || p > MemberCount()) return;
    names_[static_cast<std::size_t>(p - 1)] = TrimmedName(name);
    free_names_.reset();  // the old name is free now
}

void FamilyEdit::SetMemberSex(int p, int sex) {
    if (p >= 1 && p <= MemberCount()) sexes_[static_cast<std::size_t>(p - 1)] = sex != 0 ? 1 : 0;
}

void FamilyEdit::AddRelation(int pedigree, int parent, int child, bool direct) {
    if (!IsTemplate(pedigree)) return;
    Draft& draft = *At(pedigree);
    draft.relations.push_back({parent, child, direct ? 1 : 0});
    // grown makes Check judge this draft's links one by one; RemoveRelation does not set it.
    draft.grown = true;
    templates_changed_ = true;
}

void FamilyEdit::RemoveRelation(int pedigree, int row) {
    if (!IsTemplate(pedigree)) return;
    Draft& draft = *At(pedigree);
    if (row < 1 || row > static_cast<int>(draft.relations.size())) return;
    draft.relations.erase(draft.relations.begin() + (row - 1));
    templates_changed_ = true;
}

void FamilyEdit::SetRelations(int pedigree, const std::vector<RelationRecord>& relations) {
    if (!IsTemplate(pedigree)) return;
    Draft& draft = *At(pedigree);
    draft.relations = relations;
    draft.grown = true;
    templates_changed_ = true;
}

void FamilyEdit::RemovePedigree(int pedigree) {
    if (!IsTemplate(pedigree)) return;
    // Only marked: the positions of later pedigrees stay as they are until Apply removes this one.
    At(pedigree)->removed = true;
    templates_changed_ = true;
}

std::string FamilyEdit::PositionName(int pedigree, int position) const {
    const Draft& draft = drafts_.at(static_cast<std::size_t>(pedigree - 1));
    const bool reference = with_reference_ && pedigree == 1;
    const Person person = PersonAt(draft, position);
    switch (person.kind) {
        case Person::Kind::kNamed:
            // The missing person is shown as the virtual person in the reference pedigree and as
            // the missing person elsewhere. A position that names no one falls through to "person
            // N".
            return position == kFamilyMissingPerson ? (reference ? "Virtual person" : "Missing person")
                                                    : names_[static_cast<std::size_t>(position - 1)];
        case Person::Kind::kExtraFemale: return "Extra Female " + std::to_string(person.number);
        case Person::Kind::kExtraMale: return "Extra Male " + std::to_string(person.number);
        case Person::Kind::kNone: break;
    }
    return "person " + std::to_string(position);
}

std::pair<std::string, std::string> FamilyEdit::QuotedPositionNames(int pedigree, int a, int b) const {
    // Marks which of the two is a family member rather than an extra or missing person.
    auto member = [this](int position) { return position >= 1 && position <= MemberCount(); };
    return QuotedMarkedNames(PositionName(pedigree, a), member(a), PositionName(pedigree, b), member(b));
}

namespace {

std::optional<DescentProblem> ProblemOf(const std::vector<RelationRecord>& relations, int members, int extra_females,
                                        int extra_males, const std::vector<int>& sexes) {
    // Members give their held sex, extra females give 0 and extra males 1, and a position outside
    // them gives -1.
    auto sex = [&](int position) {
        if (position >= 1 && position <= members) return sexes[static_cast<std::size_t>(position - 1)];
        if (position > members && position <= members + extra_females) return 0;
        if (position > members + extra_females && position <= members + extra_females + extra_males) return 1;
        return -1;
    };
    std::vector<DescentLink> links;
    // Direct-match links are left out, so the problem's link index counts only the links of
    // descent; NthDescentLink maps it back.
    for (const RelationRecord& r : relations)
        if (r.direct == 0) links.push_back({r.parent, r.child});
    return FirstDescentProblem(links, sex);
}

// The index of the `n`-th (0-based) relation that is not direct.
std::size_t NthDescentLink(const std::vector<RelationRecord>& relations, std::size_t n) {
    // With relations direct, descent, descent and n 1, the loop skips index 0 without counting it,
    // passes index 1 as n drops to 0, and returns 2. It returns 0 when fewer links exist.
    for (std::size_t i = 0; i < relations.size(); ++i)
        if (relations[i].direct == 0 && n-- == 0) return i;
    return 0;
}

std::string Quoted(const std::string& text) { return QuotedMessageName(text); }

}  // namespace

std::string FamilyEdit::PedigreeProblem(const std::vector<Draft>& drafts, const std::vector<int>& sexes, int members,
                                        std::size_t k, bool names) const {
    const Draft& draft = drafts[k];
    const int pedigree = static_cast<int>(k) + 1;
    if (!with_reference_) {
        // The older wizard's hypotheses place each unidentified person with its own sex and hold no
        // missing person: only their links of descent are judged.
        const std::optional<DescentProblem> problem =
            ProblemOf(draft.relations, members, draft.extra_females, draft.extra_males, sexes);
        if (!problem) return {};
        // With names false, any problem gives just "x", so Check can test soundness without
        // building the message.
        if (!names) return "x";
        const std::string where = " in pedigree " + Quoted(draft.name) + " of family " + Quoted(family_name_);
        const RelationRecord& r = draft.relations[NthDescentLink(draft.relations, problem->link)];
        const auto [parent, child] = QuotedPositionNames(pedigree, r.parent, r.child);
        return parent + " -> " + child + ": " + DescentProblemText(*problem) + where;
    }
    // A family's template: the rule the search builds it by.
    TemplateFacts facts;
    // Years and child marks come from the current copies even when the drafts and sexes judged are
    // the snapshots.
    for (std::size_t p = 0; p < static_cast<std::size_t>(members); ++p)
        facts.members.push_back({sexes[p], years_[p], child_marks_[p]});
    facts.extra_females = draft.extra_females;
    facts.extra_males = draft.extra_males;
    facts.relations = draft.relations;
    const std::optional<TemplateProblem> problem = FindTemplateProblem(facts);
    if (!problem) return {};
    if (!names) return "x";
    const std::string why =
        TemplateProblemText(*problem, facts, [&](int position) { return PositionName(pedigree, position); });
    return TemplateCannotBeBuilt(family_name_, draft.name, why);
}

std::string FamilyEdit::Check() const {
    // The members of each key, in order, gathered once when some name is judged: an edit that names
    // many members compares each with the others through it, not with every member again.
    std::unordered_map<std::string_view, std::vector<std::size_t>> members_of_key;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        // Only names this edit gives are judged: an older file's stand as they were read.
        if (i < names_before_.size() && names_[i] == names_before_[i]) continue;
        if (i >= names_before_.size() && added_[i - names_before_.size()] == nullptr) continue;  // reserved
        if (!IsUsablePersonName(names_[i])) return kPersonNameMissing;
        if (std::string refusal = FixedEntryNameRefusal(names_[i]); !refusal.empty()) return refusal;
        // The map is filled on the first judged name, from every member including the judged one,
        // so the loop below skips i itself. Its views point at the strings in keys_, which
        // MemberKey has already sized for all members.
        if (members_of_key.empty())
            for (std::size_t j = 0; j < names_.size(); ++j) members_of_key[MemberKey(j)].push_back(j);
        for (const std::size_t j : members_of_key[MemberKey(i)])
            if (j != i) {
                const auto [first, second] = QuotedMessageNames(names_[i], names_[j]);
                return "Members of a reference family must differ in more than letter case: " + first + " and " +
                       second + " in family " + Quoted(family_name_);
            }
    }
    const int members = MemberCount();
    for (std::size_t k = 0; k < drafts_.size(); ++k) {
        // The reference pedigree only gathers the templates' links, which are alternatives: it is
        // never built, and may hold what no one family could (a child of the couple beside a
        // grandchild of them gives the missing person three parents there). Each link it gains is a
        // template's, judged there; the links it held before stand as they were read.
        if (with_reference_ && k == 0) continue;
        const Draft& draft = drafts_[k];
        if (draft.removed) continue;
        // Links may name members, the pedigree's extra persons or the missing person; last is the
        // highest valid position.
        const int last = members + draft.extra_females + draft.extra_males;
        for (const RelationRecord& r : draft.relations) {
            if (!draft.grown) break;  // only links this edit adds are judged one by one
            const std::string where = " of pedigree " + Quoted(draft.name) + " of family " + Quoted(family_name_);
            for (int position : {r.parent, r.child})
                if (position != kFamilyMissingPerson && (position < 1 || position > last))
                    return "A relation" + where + " names no person";
            if (r.parent == r.child)
                return "A relation between two different persons" + where + " is needed, not " +
                       QuotedPositionNames(static_cast<int>(k) + 1, r.parent, r.parent).first + " twice";
            if (r.direct != 0 && (r.parent > members || r.child > members))
                return "A direct match links a family member or the missing person, never an extra person";
        }
        // A template that could be built before must still be, whatever the edit changes (a link, a
        // member's sex); one that could not (an older file's) takes no further links.
        if (PedigreeProblem(drafts_, sexes_, members, k, false).empty()) continue;
        // A draft made in this edit has no snapshot and counts as sound before, so it must be
        // buildable.
        const bool was_sound =
            k >= before_.size() || PedigreeProblem(before_, sexes_before_, members_before_, k, false).empty();
        // An older template that could not be built passes as long as no link was added to it.
        if (was_sound || draft.grown) return PedigreeProblem(drafts_, sexes_, members, k, true);
    }
    return {};
}

std::string FamilyEdit::Apply() {
    std::string refusal = Check();
    if (!refusal.empty()) return refusal;
    // p walks the members and goes on through the added persons, matching the positions in sexes_.
    int p = 0;
    for (PersonRecord& person : members_) {
        person.name = names_[static_cast<std::size_t>(p)];
        // The sex is written only when it changes between zero and nonzero: a held sex of 2 stays
        // 2 when the copy holds 1.
        if ((person.sex != 0 ? 1 : 0) != sexes_[static_cast<std::size_t>(p)]) person.sex = sexes_[static_cast<std::size_t>(p)];
        ++p;
    }
    for (std::unique_ptr<PersonRecord>& person : added_) {
        const int sex = sexes_[static_cast<std::size_t>(p++)];
        if (person == nullptr) continue;  // a reserved place: the caller appends its person
        person->sex = sex;
        members_.Append(std::move(person));
    }
    added_.clear();
    for (std::size_t k = 0; k < drafts_.size(); ++k) {
        // Created drafts lie after all read pedigrees, in order, so appending each makes it
        // position k + 1 as GetAt expects. Removed drafts are still written here and dropped
        // below.
        if (drafts_[k].created) pedigrees_.Append(std::make_unique<PedigreeRecord>(drafts_[k].name));
        PedigreeRecord* pedigree = pedigrees_.GetAt(static_cast<int>(k) + 1);
        Draft& draft = drafts_[k];
        draft.created = false;
        if (pedigree->extra_females != draft.extra_females) pedigree->SetExtraFemaleCount(draft.extra_females);
        if (pedigree->extra_males != draft.extra_males) pedigree->SetExtraMaleCount(draft.extra_males);
        pedigree->relations.RemoveAll();
        for (const RelationRecord& r : draft.relations) pedigree->relations.Append(new RelationRecord(r));
    }
    // Removal runs from the end so the positions of pedigrees not yet visited stay valid. Erasing
    // the same drafts keeps drafts_ aligned with pedigrees_.
    for (std::size_t k = drafts_.size(); k-- > 0;)
        if (drafts_[k].removed) pedigrees_.RemoveAt(static_cast<int>(k) + 1);
    std::erase_if(drafts_, [](const Draft& d) { return d.removed; });
    if (with_reference_ && templates_changed_ && !drafts_.empty()) {
        // The reference pedigree gathers the templates' links anew (a place kept for a sample counts
        // as the member it will be).
        GatherReferenceLinks(pedigrees_, MemberCount());
        // The reference pedigree is copied back into the first draft so that the new snapshot
        // matches what was stored.
        const PedigreeRecord& reference = *pedigrees_.GetAt(1);
        Draft& draft = drafts_.front();
        draft.extra_females = reference.extra_females;
        draft.extra_males = reference.extra_males;
        draft.relations.assign(reference.relations.begin(), reference.relations.end());
    }
    templates_changed_ = false;
    // The draft now stands as the family: a further Apply starts from it.
    for (Draft& draft : drafts_) draft.grown = false;
    before_ = drafts_;
    sexes_before_ = sexes_;
    names_before_ = names_;
    members_before_ = MemberCount();
    return {};
}
