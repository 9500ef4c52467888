#include "io/imports/dna_import_stage.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "core/project/allele_insertion.h"
#include "core/project/allele_system.h"
#include "core/project/family_edit.h"
#include "core/project/message_name.h"
#include "core/project/new_member_name.h"
#include "core/project/person_name.h"
#include "core/project/project_data.h"
#include "core/project/reference_family.h"
#include "core/project/text_compare.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/dna_import_text.h"
#include "io/imports/imported_person_names.h"

bool StagedPerson::HasTypingOf(int system) const {
    return std::any_of(typings.begin(), typings.end(), [system](const StagedTyping& t) { return t.system == system; });
}

bool DnaImportStage::KnowsAllele(const AlleleSystem& system, int system_position, const std::string& name) const {
    if (system.FindAllele(name) > 0) return true;
    return std::any_of(new_alleles.begin(), new_alleles.end(), [&](const StagedNewAllele& a) {
        return a.system == system_position && a.name == name;
    });
}

std::string DnaImportStage::HeldName(const AlleleSystem& system, int system_position, const std::string& text,
                                     const std::string& file, long long line) {
    if (KnowsAllele(system, system_position, text)) return text;
    std::string held = HeldAlleleName(text);
    // Project files and database switches find an allele by its name ignoring letter case: "x" beside
    // "X" would be the same allele there, so it is that allele here. A name held as it is written is
    // that allele even where an older system also holds it in another letter case.
    if (KnowsAllele(system, system_position, held)) {
        // held as it is
    } else if (const int found = system.FindAlleleIgnoringCase(held); found > 0) {
        held = system.alleles.GetAt(found)->name;
    } else {
        for (const StagedNewAllele& a : new_alleles)
            if (a.system == system_position && EqualIgnoringCase(a.name, held)) held = a.name;
    }
    if (held != text) name_changes.Note(FileLine(file, line), system.name, text, held);
    return held;
}

void DnaImportStage::StageAllele(int system_position, const std::string& name, double frequency) {
    new_alleles.push_back({system_position, name, frequency});
}

void DnaImportStage::SetSamples(std::vector<std::string> ids, const ImportedNames* held) {
    sample_ids_ = std::move(ids);
    held_ = held;
    shown_samples_.reset();
}

std::string DnaImportStage::ShownSample(const std::string& sample) {
    if (!shown_samples_) {
        std::vector<std::string> together = sample_ids_;
        if (held_ != nullptr) {
            const std::vector<std::string> alike = held_->HeldAlike(sample_ids_);
            together.insert(together.end(), alike.begin(), alike.end());
        }
        shown_samples_.emplace(together);
    }
    return shown_samples_->Shown(sample);
}

bool DnaImportStage::AskAndStageAllele(const AlleleSystem& system, int system_position, const std::string& name,
                                       const std::string& sample, ImportQuestions& questions) {
    NewAlleleQuery query{system.database_size, system.minor_allele_frequency, sample, name, system.name,
                         ShownSample(sample)};
    const std::optional<double> frequency = questions.NewAllele(query);
    if (!frequency || !(*frequency > 0.0)) return false;
    StageAllele(system_position, name, *frequency);
    return true;
}

ItemList<PersonRecord>* DnaImportTargetList(ProjectData& project, int kind) {
    if (kind >= 8) {
        ReferenceFamily* family = project.reference_families.GetAt(kind - 7);
        return family ? &family->persons : nullptr;
    }
    return project.GetPersonList(kind);
}

namespace {

constexpr std::size_t kListedRenames = 20;

struct ResolvedTyping {
    int system = 0;
    int allele1 = 0;
    int allele2 = 0;
    std::vector<int> all;
};

int Resolve(const AlleleSystem& system, const StagedAlleleName& name) {
    return name ? system.FindAllele(*name) : 0;
}

bool SameTyping(const ResolvedTyping& t, const DnaObservation& o) {
    return o.system == t.system && o.allele1 == t.allele1 && o.allele2 == t.allele2 && o.alleles == t.all;
}

bool SameTyping(const ResolvedTyping& t, const PackedTypings::Entry& entry) {
    if (entry.system() != t.system) return false;
    return std::equal(entry.alleles().begin(), entry.alleles().end(), t.all.begin(), t.all.end());
}

bool PersonHolds(const PersonRecord& person, const ResolvedTyping& t) {
    if (person.packed)
        return std::any_of(person.packed_entries.begin(), person.packed_entries.end(),
                           [&](const PackedTypings::Entry& e) { return SameTyping(t, e); });
    for (const DnaObservation& o : person.dna)
        if (SameTyping(t, o)) return true;
    return false;
}

bool HoldsSystem(const PersonRecord& person, int system) {
    if (person.packed)
        return std::any_of(person.packed_entries.begin(), person.packed_entries.end(),
                           [&](const PackedTypings::Entry& e) { return e.system() == system; });
    return std::any_of(person.dna.begin(), person.dna.end(), [&](const DnaObservation& o) { return o.system == system; });
}

// Stores the typing; one of a system the person already holds takes that typing's place (and any
// further typing of the system goes), so that no person holds two typings of one system. False,
// nothing changed, when a packed person cannot hold the typing's positions.
bool StoreTyping(PersonRecord& person, const ResolvedTyping& t) {
    if (person.packed) {
        std::vector<std::vector<int>> entries = person.packed_entries.ToVectors();
        std::vector<int> entry{t.system};
        entry.insert(entry.end(), t.all.begin(), t.all.end());
        bool placed = false;
        std::vector<std::vector<int>> kept;
        for (std::vector<int>& e : entries) {
            if (e.empty() || e[0] != t.system) {
                kept.push_back(std::move(e));
            } else if (!placed) {
                kept.push_back(entry);
                placed = true;
            }
        }
        if (!placed) kept.push_back(entry);
        return person.packed_entries.Assign(kept);
    }
    auto observation = std::make_unique<DnaObservation>(t.system, t.allele1, t.allele2);
    observation->SetAlleles(t.all);
    // The first typing of the system takes the new values; any other of the system goes.
    bool placed = false;
    for (int k = 1; k <= person.dna.GetCount();) {
        DnaObservation* o = person.dna.GetAt(k);
        if (o->system != t.system) {
            ++k;
        } else if (placed) {
            person.dna.RemoveAt(k);
        } else {
            *o = *observation;
            placed = true;
            ++k;
        }
    }
    if (placed) return true;
    person.dna.Append(std::move(observation));
    return true;
}

// True when the list holds the members of a reference family or of the older DVI wizard, which are
// found by name ignoring letter case.
bool IsMemberList(const ProjectData& project, const ItemList<PersonRecord>& list) {
    if (&list == &project.dvi_reference_persons) return true;
    for (const ReferenceFamily& family : project.reference_families)
        if (&family.persons == &list) return true;
    return false;
}

// True when some person of the list is reached by the project's walk over its person lists, so
// that shifting allele positions there would shift this list's typings a second time.
bool ProjectWalksList(ProjectData& project, const ItemList<PersonRecord>& list) {
    const PersonRecord* first = list.GetAt(1);
    if (first == nullptr) return true;  // nothing stored there to shift
    bool found = false;
    project.ForEachPerson([&](PersonRecord& p) { found = found || &p == first; });
    return found;
}

}  // namespace

bool CommitStagedAlleles(ProjectData& project, DnaImportStage& stage, const UserMessages& user,
                         ItemList<PersonRecord>* extra) {
    ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (systems == nullptr) return false;
    if (!stage.name_changes.Empty()) user.Tell(stage.name_changes.Message());
    stage.name_changes = AlleleNameChanges();
    bool changed = false;
    for (const StagedNewAllele& allele : stage.new_alleles) {
        int position = InsertAlleleIntoSystem(allele.name, allele.frequency, systems, allele.system,
                                              project.GetEngine(0), project.GetEngine(1), user);
        if (position <= 0) continue;
        project.ShiftAlleleIndices(allele.system, position, extra, user);
        changed = true;
    }
    stage.new_alleles.clear();
    return changed;
}

namespace {

// What a DNA import changes in a reference family, in the file's order. The changes are made in one
// edit, checked once: a file of thousands of samples must not check the whole family at each one.
// Should that edit be refused, each change is made alone, as the rows give them, so that only the
// change the family cannot take is left out and told.
class FamilyChanges {
public:
    void SetSex(PersonRecord* member, int sex) { steps_.push_back({member, sex, nullptr}); }
    void AddMember(std::unique_ptr<PersonRecord> person) { steps_.push_back({nullptr, 0, std::move(person)}); }

    // True when the family changed.
    bool Apply(ReferenceFamily& family, const UserMessages& user) {
        if (steps_.empty()) return false;
        std::unordered_map<const PersonRecord*, int> positions;
        int p = 0;
        for (const PersonRecord& member : family.persons) positions[&member] = ++p;
        // The whole edit is first tried on stand-ins, which hold what the checks read of a new member.
        FamilyEdit trial(family);
        for (Step& step : steps_) Make(trial, step, positions, true);
        const bool whole = trial.Check().empty();
        bool changed = false;
        for (std::size_t k = 0; k < steps_.size();) {
            FamilyEdit edit(family);
            const std::size_t end = whole ? steps_.size() : k + 1;
            for (; k < end; ++k) Make(edit, steps_[k], positions, false);
            if (const std::string refusal = edit.Apply(); !refusal.empty()) {
                const PersonRecord* member = steps_[k - 1].member;
                user.Tell(whole || member == nullptr
                              ? refusal
                              : "The gender of " + QuoteForMessage(member->name) + " is kept: " + refusal);
            } else {
                changed = true;
            }
        }
        steps_.clear();
        return changed;
    }

private:
    struct Step {
        PersonRecord* member;  // a member whose sex the file gives, or null for a new member
        int sex;
        std::unique_ptr<PersonRecord> person;
    };

    // Puts the step into `edit`: the new member itself, or a stand-in for a trial.
    static void Make(FamilyEdit& edit, Step& step, std::unordered_map<const PersonRecord*, int>& positions,
                     bool stand_in) {
        if (step.member != nullptr) {
            edit.SetMemberSex(positions[step.member], step.sex);
        } else if (stand_in) {
            const PersonRecord& person = *step.person;
            edit.AddMember(std::make_unique<PersonRecord>(person.name, person.sex, person.is_child, person.database, 0,
                                                          person.year_of_birth));
        } else {
            edit.AddMember(std::move(step.person));
        }
    }

    std::vector<Step> steps_;
};

void CommitInto(ProjectData& project, ItemList<PersonRecord>& target, bool members, ReferenceFamily* family,
                DnaImportStage& stage, bool pack, const UserMessages& user) {
    ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (systems == nullptr) return;
    std::vector<std::string> replaced;  // existing persons whose stored typing of a system differed
    std::vector<std::string> renamed;   // new members named otherwise, as "where: read -> held"
    // The family's changes (sexes of its members, new members), in the file's order: made in one edit
    // after the rows, so that a file of many samples costs the family once (FamilyChanges).
    FamilyChanges family_changes;
    // The names the members hold, and each new member's as it is given: a new member is named as
    // every new member is (new_member_name.h), so that the family's edit keeps the name the notice gives.
    std::optional<MemberNames> member_names;
    if (members) member_names.emplace(target);
    // Only new alleles shift what is stored; the walk over the project's persons is made only then.
    const bool shifts = !stage.new_alleles.empty();
    ItemList<PersonRecord>* extra = !shifts || ProjectWalksList(project, target) ? nullptr : &target;
    bool changed = CommitStagedAlleles(project, stage, user, extra);

    for (StagedPerson& staged : stage.persons) {
        std::unique_ptr<PersonRecord> created;
        PersonRecord* person = staged.existing;
        if (person == nullptr) {
            if (staged.name.empty()) continue;
            std::string name = staged.name;
            if (members) {
                name = member_names->NewName(staged.name);
                member_names->Add(name);
            }
            if (members && name != TrimmedName(staged.name)) {
                const auto [read_shown, held_shown] = QuotedMessageNames(staged.name, name);
                renamed.push_back((staged.where.empty() ? std::string() : staged.where + ": ") + read_shown +
                                  " is held as " + held_shown);
            }
            created = std::make_unique<PersonRecord>(name, staged.sex, false, 1, 0, -1);
            person = created.get();
        } else if (staged.sex_stated && person->sex != staged.sex) {
            if (family != nullptr) {
                family_changes.SetSex(person, staged.sex);
            } else {
                person->sex = staged.sex;
                changed = true;
            }
        }
        if (staged.category_stated) person->category = staged.category;

        for (const StagedTyping& typing : staged.typings) {
            const AlleleSystem* system = systems->GetAt(typing.system);
            if (system == nullptr) continue;
            ResolvedTyping t;
            t.system = typing.system;
            t.allele1 = Resolve(*system, typing.allele1);
            t.allele2 = Resolve(*system, typing.allele2);
            // An allele whose insertion was refused (and told) names nothing: leave the typing out
            // rather than store half of it.
            if ((typing.allele1 && t.allele1 == 0) || (typing.allele2 && t.allele2 == 0)) continue;
            if (t.allele1 == 0 && t.allele2 == 0) continue;  // an empty typing says nothing
            if (typing.all.empty()) {
                t.all = {t.allele1, t.allele2};
            } else {
                for (const StagedAlleleName& a : typing.all) t.all.push_back(Resolve(*system, a));
            }
            if (PersonHolds(*person, t)) continue;
            // A person holds one typing of a system, as the engines do: a later one replaces the
            // earlier (as the project file's reader and the case computation take the later), and an
            // existing person whose stored typing differed is named to the user.
            const bool differed = staged.existing != nullptr && HoldsSystem(*person, t.system);
            if (!StoreTyping(*person, t)) {
                user.Tell("A typing of " + MessageName(person->name) + " names a position above " +
                          std::to_string(PackedTypings::kMaxValue) + " and was not imported.");
                continue;
            }
            if (differed && (replaced.empty() || replaced.back() != person->name)) replaced.push_back(person->name);
            changed = true;
        }

        if (created) {
            if (pack) created->PackDnaData();
            if (family != nullptr) {
                family_changes.AddMember(std::move(created));
            } else {
                target.Append(std::move(created));
                changed = true;
            }
        }
    }
    if (family != nullptr && family_changes.Apply(*family, user)) changed = true;
    if (changed) project.SetModified();
    if (!replaced.empty()) {
        std::string text = kTypingsReplacedNotice;
        for (const std::string& name : replaced) text += "\n" + MessageName(name);
        user.Tell(text);
    }
    if (!renamed.empty()) {
        std::string text = kMembersRenamedNotice;
        for (std::size_t k = 0; k < renamed.size() && k < kListedRenames; ++k) text += "\n" + renamed[k];
        if (renamed.size() > kListedRenames) text += "\n... and " + std::to_string(renamed.size() - kListedRenames) + " more";
        user.Tell(text);
    }
}

}  // namespace

void CommitDnaImport(ProjectData& project, ItemList<PersonRecord>& target, DnaImportStage& stage, bool pack,
                     const UserMessages& user) {
    ReferenceFamily* family = nullptr;
    for (ReferenceFamily& f : project.reference_families)
        if (&f.persons == &target) family = &f;
    CommitInto(project, target, IsMemberList(project, target), family, stage, pack, user);
}

void CommitFamilyDnaImport(ProjectData& project, ReferenceFamily* family, ItemList<PersonRecord>& target,
                           DnaImportStage& stage, const UserMessages& user) {
    CommitInto(project, target, family != nullptr, family, stage, false, user);
}
