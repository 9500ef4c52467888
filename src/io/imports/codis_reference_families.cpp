#include "io/imports/codis_reference_families.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "core/project/allele_system.h"
#include "core/project/family_edit.h"
#include "core/project/person_name.h"
#include "core/project/message_name.h"
#include "core/project/new_member_name.h"
#include "core/project/project_data.h"
#include "core/project/reference_links.h"
#include "io/imports/codis_line_parser.h"
#include "io/imports/codis_profiles.h"
#include "io/imports/codis_locus.h"
#include "io/imports/codis_structure.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/dna_import_stage.h"
#include "io/imports/dna_import_systems.h"
#include "io/imports/dna_import_text.h"
#include "io/imports/held_family_names.h"
#include "io/imports/import_notes.h"
#include "io/imports/imported_person_names.h"
#include "io/text/file_names.h"
#include "io/text/text_file.h"

namespace {

constexpr const char* kMissingPedigree = "Missing person";

// One family as the import will leave it: an existing one of the project or a new one, with the
// members and pedigrees this import adds.
struct StagedPedigree {
    std::vector<std::pair<int, int>> relations;  // 1-based family positions, -1 the missing person
};

struct StagedFamily {
    ReferenceFamily* existing = nullptr;
    std::string name;
    std::vector<StagedPerson> new_members;       // appended after the family's present members
    std::vector<StagedPedigree> pedigrees;
    std::map<PersonRecord*, std::size_t> existing_members;  // staged typings of present members
    std::vector<StagedPerson> member_updates;

    int PresentCount() const { return existing ? existing->persons.GetCount() : 0; }
    // Appends a new member, named as every new member is named (new_member_name.h: a second "Father"
    // becomes "Father 2"), and gives its position. The family's names are gathered once and each new
    // name added, so that no member's name is gone over again for the next one.
    int AddNewMember(const std::string& wanted, int sex) {
        if (!names_gathered_ && existing != nullptr) names_ = MemberNames(existing->persons);
        names_gathered_ = true;
        new_members.emplace_back();
        StagedPerson& member = new_members.back();
        member.name = names_.NewName(wanted);
        member.sex = sex;
        names_.Add(member.name);
        const int position = PresentCount() + static_cast<int>(new_members.size());
        new_positions_.try_emplace(PersonNameKey(member.name), position);
        return position;
    }
    // The position of the first new member whose name has the key `key` (PersonNameKey); 0 when none.
    int NewMemberWithKey(const std::string& key) const {
        const auto found = new_positions_.find(key);
        return found != new_positions_.end() ? found->second : 0;
    }
    std::string MemberName(int position) const {
        if (position == -1) return std::string("\x01missing");
        if (existing && position <= existing->persons.GetCount()) return existing->persons.GetAt(position)->name;
        const int k = position - PresentCount() - 1;
        return k >= 0 && k < static_cast<int>(new_members.size()) ? new_members[k].name : std::string();
    }

private:
    MemberNames names_;  // the names of the present and the new members
    bool names_gathered_ = false;
    std::unordered_map<std::string, int> new_positions_;  // PersonNameKey of a new member's name -> position
};

// The staged person that takes the typings of family member `position`.
StagedPerson& MemberAt(StagedFamily& family, int position) {
    if (family.existing && position <= family.existing->persons.GetCount()) {
        PersonRecord* member = family.existing->persons.GetAt(position);
        auto [it, inserted] = family.existing_members.try_emplace(member, family.member_updates.size());
        if (inserted) {
            family.member_updates.emplace_back();
            family.member_updates.back().existing = member;
            family.member_updates.back().name = member->name;
        }
        return family.member_updates[it->second];
    }
    return family.new_members[position - family.PresentCount() - 1];
}

using NamedRelations = std::vector<std::pair<std::string, std::string>>;

NamedRelations Sorted(NamedRelations r) {
    std::sort(r.begin(), r.end());
    return r;
}

// True when the family already holds a "Missing person" pedigree relating the same persons (by
// name) in the same way, so that importing a file again adds no second copy.
bool HoldsPedigree(const ReferenceFamily& family, const NamedRelations& wanted) {
    auto name_of = [&](int position) {
        if (position == -1) return std::string("\x01missing");
        const PersonRecord* p = family.persons.GetAt(position);
        return p ? p->name : std::string("\x02none");
    };
    for (const PedigreeRecord& pedigree : family.pedigrees) {
        if (pedigree.name != kMissingPedigree) continue;
        NamedRelations have;
        for (const RelationRecord& r : pedigree.relations) have.emplace_back(name_of(r.parent), name_of(r.child));
        if (Sorted(have) == wanted) return true;
    }
    return false;
}

// Through the family's edit: a template the search could not build is not written, and the reference
// pedigree gathers the new template's links. Returns the refusal.
std::string AppendPedigree(ReferenceFamily& family, const std::vector<std::pair<int, int>>& relations) {
    FamilyEdit edit(family);
    const int pedigree = edit.AddPedigree(kMissingPedigree);
    std::vector<RelationRecord> links;
    for (auto [parent, child] : relations) links.push_back({parent, child, 0});
    edit.SetRelations(pedigree, links);
    return edit.Apply();
}

// Stages the relation pedigree of one category for the specimen at `specimen` (1-based).
void StageRelation(StagedFamily& family, int specimen, const std::string& category, ImportQuestions& questions) {
    const CodisRelation relation = CodisRelationFor(category);
    if (!relation.known) questions.Tell("No relation added, " + MessageName(category));

    // Positions the new persons would take, for comparing with what the family holds.
    const int base = family.PresentCount() + static_cast<int>(family.new_members.size());
    auto position_of = [&](int code) { return code == -1 ? -1 : code == 0 ? specimen : base + code; };
    NamedRelations wanted;
    for (auto [parent, child] : relation.relations) {
        auto name = [&](int code) {
            return code == -1 ? std::string("\x01missing")
                 : code == 0  ? family.MemberName(specimen)
                              : relation.new_persons[code - 1];
        };
        wanted.emplace_back(name(parent), name(child));
    }
    wanted = Sorted(wanted);
    if (family.existing && HoldsPedigree(*family.existing, wanted)) return;
    for (const StagedPedigree& staged : family.pedigrees) {
        NamedRelations have;
        for (auto [p, c] : staged.relations) have.emplace_back(family.MemberName(p), family.MemberName(c));
        if (Sorted(have) == wanted) return;
    }

    for (std::size_t k = 0; k < relation.new_persons.size(); ++k)
        family.AddNewMember(relation.new_persons[k], relation.new_person_sexes[k]);
    StagedPedigree pedigree;
    for (auto [parent, child] : relation.relations) pedigree.relations.emplace_back(position_of(parent), position_of(child));
    family.pedigrees.push_back(std::move(pedigree));
}

// The families of the specimens: the project's first family of a specimen's name, or the family
// this import creates for it; every look-up by HeldFamilyNames' key.
class SpecimenFamilies {
public:
    explicit SpecimenFamilies(ProjectData& project) : held_(project.reference_families) {}

    StagedFamily& Named(const std::string& name) {
        const std::string key = HeldFamilyNames::Key(name);
        ReferenceFamily* existing = held_.First(key);
        auto& index = existing != nullptr ? by_family_[existing] : by_new_name_[key];
        if (index == 0) {
            staged.emplace_back();
            staged.back().existing = existing;
            staged.back().name = name;
            index = staged.size();
        }
        return staged[index - 1];
    }

    // Whether the project's family named after the specimen (the one Named takes) holds a member of
    // the specimen's name.
    bool HoldsMemberNamed(const std::string& name) const {
        const ReferenceFamily* family = held_.First(HeldFamilyNames::Key(name));
        return family != nullptr && FindMemberIgnoringCase(family->persons, name) != 0;
    }

    std::deque<StagedFamily> staged;  // a deque keeps a family valid while families are added

private:
    HeldFamilyNames held_;
    std::unordered_map<const ReferenceFamily*, std::size_t> by_family_;  // 1-based place in `staged`
    std::unordered_map<std::string, std::size_t> by_new_name_;
};

// The specimen's position in its family: the first member of its name, found ignoring letter case as
// project files find members; a family without one (a new family) gets it as a new member.
int SpecimenPosition(StagedFamily& family, const std::string& name) {
    if (family.existing != nullptr)
        if (const int held = FindMemberIgnoringCase(family.existing->persons, name); held != 0) return held;
    if (const int made = family.NewMemberWithKey(PersonNameKey(name)); made != 0) return made;
    return family.AddNewMember(name, 0);  // named without the blanks around it
}

}  // namespace

CodisRelation CodisRelationFor(const std::string& relationship) {
    CodisRelation r;
    if (EqualsIgnoreCase(relationship, "Biological Sibling")) {
        r.known = true;
        r.new_persons = {"Father", "Mother"};
        r.new_person_sexes = {1, 0};
        r.relations = {{2, -1}, {1, -1}, {2, 0}, {1, 0}};
    } else if (EqualsIgnoreCase(relationship, "Biological Child")) {
        r.known = true;
        r.relations = {{-1, 0}};
    } else {
        for (const char* parent : {"Biological Father", "Biological Mother", "Alleged Mother", "Alleged Father"})
            if (EqualsIgnoreCase(relationship, parent)) {
                r.known = true;
                r.relations = {{0, -1}};
            }
    }
    return r;
}

int AddCodisRelationPedigree(const std::string& relationship, ReferenceFamily& family, ImportQuestions& questions,
                             int specimen_position) {
    const CodisRelation relation = CodisRelationFor(relationship);
    const int base = family.persons.GetCount();
    FamilyEdit edit(family);
    for (std::size_t k = 0; k < relation.new_persons.size(); ++k)  // the extra persons keep who they are
        edit.AddMember(std::make_unique<PersonRecord>(relation.new_persons[k], relation.new_person_sexes[k], false, 1, 0, -1));
    edit.Apply();  // members no relation names yet break no rule
    std::vector<std::pair<int, int>> relations;
    for (auto [parent, child] : relation.relations) {
        auto position = [&](int code) { return code == -1 ? -1 : code == 0 ? specimen_position : base + code; };
        relations.emplace_back(position(parent), position(child));
    }
    if (const std::string refusal = AppendPedigree(family, relations); !refusal.empty()) {
        questions.Tell("No relation added, " + MessageName(relationship) + ": " + refusal);
        return 0;
    }
    if (!relation.known) {
        questions.Tell("No relation added, " + MessageName(relationship));
        return 0;
    }
    return 1;
}

int ReadCodisReferenceFamilies(const std::string& path, ImportQuestions& questions, ProjectData& project) {
    std::string text;
    if (!ReadImportFile(path, questions, text)) return -1;
    ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (project.databases.GetCount() == 0 || systems == nullptr) return -2;

    const std::vector<std::string> lines = SplitImportLines(text);
    if (const std::string problem = CodisStructureProblem(lines, FileNameOfPath(path), true); !problem.empty()) {
        questions.Tell(problem);
        return kCodisRefused;
    }
    const std::string file_name = FileNameOfPath(path);
    DnaImportStage stage;
    stage.SetSamples(CodisSpecimenIds(lines));
    SpecimenFamilies families(project);
    StagedFamily* family = nullptr;
    int specimen = 0;  // 1-based position of the specimen in its family
    std::string specimen_id;
    CodisLocus locus;
    int locus_line = 0;
    KeptTypings<std::tuple<const StagedFamily*, int, int>> kept;  // by family, member and system
    UnimportedSystems not_imported;
    ImportNotes notes(file_name);

    for (std::size_t n = 1; n < lines.size(); ++n) {
        const int line_number = static_cast<int>(std::min<std::size_t>(n + 1, std::numeric_limits<int>::max()));
        if (lines[n].empty()) {  // an empty line ends the file
            NoteLinesAfterEnd(notes, FindLinesAfterEnd(lines, n));
            break;
        }
        const CodisLine line = ParseCodisLine(lines[n]);
        if (!line.has_tag) continue;
        if (line.tag == "SPECIMENID") {
            locus = CodisLocus();
            specimen_id = line.value;
            // A family and its members are named without the blanks around: an id of blanks names neither.
            const bool nameless = TrimmedName(line.value).empty();
            if (nameless) notes.Note("The specimen has no name; it was not imported", line_number);
            // Nor does a specimen named like "Missing person" become a member, which would read as
            // that entry; a member that holds such a name already (an older file's) is asked about.
            const std::string fixed_name_note = FixedEntryNameNote(line.value);
            if (!nameless && !fixed_name_note.empty() && !families.HoldsMemberNamed(line.value)) {
                notes.Note(fixed_name_note, line_number);
                family = nullptr;
                continue;
            }
            family = nameless ? nullptr : &families.Named(line.value);
            if (family != nullptr) specimen = SpecimenPosition(*family, line.value);
            // A member the family held before takes new data only once the user agrees, as every import
            // asks before it appends to a member; refused, the specimen is left out whole.
            if (family != nullptr && specimen <= family->PresentCount()) {
                const ImportedNames members(family->existing->persons, kFirstFamilyImportKind);
                bool refused = false;
                if (AskHeldPerson(members, line.value, {family->existing->persons.GetAt(specimen)}, file_name,
                                  line_number, questions, notes, refused) == nullptr)
                    family = nullptr;
            }
            continue;
        }
        if (family == nullptr) continue;  // nothing acts before the first specimen
        if (line.tag == "SPECIMENCATEGORY") {
            StageRelation(*family, specimen, line.value, questions);
        } else if (line.tag == "LOCUSNAME") {
            locus.Start(line.value, FindSystemIgnoringCase(*systems, line.value));
            locus_line = line_number;
        } else if (line.tag == "ALLELEVALUE" && !locus.open) {
            notes.Note("The allele value " + QuoteForMessage(CodisAlleleValue(lines[n])) +
                           " stands outside a locus; it was not imported",
                       line_number);
        } else if (line.tag == "ALLELEVALUE") {
            const std::string& value = line.value;
            if (locus.system > 0) {
                AddCodisAllele(locus, *systems->GetAt(locus.system), value, specimen_id, stage, questions, file_name,
                               static_cast<long long>(n) + 1);
                continue;
            }
            (locus.first_set ? locus.second_text : locus.first_text) = value;
            if (locus.first_text == "X" || locus.first_text == "x") {
                locus.first_set = true;
                StagedPerson& person = MemberAt(*family, specimen);
                person.sex = IsCodisY(locus.second_text) ? 1 : 0;
                person.sex_stated = true;
            } else {
                not_imported.Note(locus.name, static_cast<long long>(n) + 1);
            }
        } else if (line.tag == "/LOCUS" && locus.open) {
            StagedTyping typing;
            if (locus.system > 0 && FinishCodisLocus(locus, false, typing)) {
                // A member holds one typing of a system: of two loci typing it (a specimen repeated, or
                // one locus twice), the later holds.
                kept.Keep({family, specimen, locus.system}, locus_line, locus.name, specimen_id, &notes);
                MemberAt(*family, specimen).typings.push_back(std::move(typing));
            }
            locus = CodisLocus();
        }
    }

    // Commit: the new alleles first (shifting what the project holds), then per family the
    // typings of present members, the new members in order, the pedigrees, and new families.
    if (CommitStagedAlleles(project, stage, MessagesOf(questions))) project.SetModified();
    for (StagedFamily& staged : families.staged) {
        if (staged.existing != nullptr && staged.member_updates.empty() && staged.new_members.empty() &&
            staged.pedigrees.empty())
            continue;  // every specimen of it refused: the family is as it was
        std::unique_ptr<ReferenceFamily> created;
        ReferenceFamily* target = staged.existing;
        if (target == nullptr) {
            created = std::make_unique<ReferenceFamily>(staged.name);
            target = created.get();
        }
        DnaImportStage members;
        for (StagedPerson& p : staged.member_updates) members.persons.push_back(std::move(p));
        // New members move the pedigrees' extra persons up as they join (the family's edit).
        for (StagedPerson& p : staged.new_members) members.persons.push_back(std::move(p));
        CommitFamilyDnaImport(project, staged.existing, target->persons, members, MessagesOf(questions));
        for (const StagedPedigree& pedigree : staged.pedigrees)
            if (const std::string refusal = AppendPedigree(*target, pedigree.relations); !refusal.empty())
                questions.Tell(refusal);
        if (created) project.reference_families.Append(std::move(created));
        project.SetModified();
    }

    not_imported.Tell(questions, "Data for the following systems were not imported: \n", file_name);
    notes.Tell(questions);
    return 1;
}
