#include "io/imports/reference_family_stage.h"

#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "core/project/project_data.h"
#include "core/project/reference_links.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/dna_import_text.h"

namespace {

// A pedigree's name, relations and extra persons: what an import stages and commits of it.
std::unique_ptr<PedigreeRecord> CopyPedigree(const PedigreeRecord& pedigree) {
    auto copy = std::make_unique<PedigreeRecord>(pedigree.name);
    for (const RelationRecord& r : pedigree.relations) copy->relations.Append(std::make_unique<RelationRecord>(r));
    copy->extra_females = pedigree.extra_females;
    copy->extra_males = pedigree.extra_males;
    return copy;
}

}  // namespace

void StagedFamily::SyncMembers() {
    for (int p = static_cast<int>(members.size()) + 1; p <= work->persons.GetCount(); ++p) {
        const PersonRecord* person = work->persons.GetAt(p);
        members.emplace_back();
        members.back().name = person->name;
        members.back().sex = person->sex;
        if (p <= present_members) members.back().existing = existing->persons.GetAt(p);
    }
}

void StagedFamily::MembersChanged() {
    member_names_ = MemberNames();
    member_positions_.clear();
    indexed_members_ = 0;
}

void StagedFamily::IndexNewMembers() {
    const int count = work->persons.GetCount();
    if (count < indexed_members_) MembersChanged();  // a member was taken out: gather them all again
    for (int p = indexed_members_ + 1; p <= count; ++p) {
        const PersonRecord& person = *work->persons.GetAt(p);
        member_names_.Add(person.name);
        member_positions_[PersonNameKey(person)].push_back(p);
    }
    indexed_members_ = count;
}

int StagedFamily::FindMember(std::string_view name) {
    IndexNewMembers();
    const auto found = member_positions_.find(PersonNameKey(name));
    if (found == member_positions_.end()) return 0;
    // Of two spellings the family holds (older versions allowed both), the one written as `name`.
    for (const int p : found->second)
        if (KeepsName(work->persons.GetAt(p)->name, name)) return p;
    return found->second.front();
}

std::string StagedFamily::FreeMemberName(std::string_view wanted) {
    IndexNewMembers();
    return member_names_.NewName(wanted);
}

StagedFamily StageFamily(ReferenceFamily* existing, const std::string& name) {
    StagedFamily staged;
    staged.existing = existing;
    staged.work = std::make_unique<ReferenceFamily>(existing ? existing->name : name);
    if (existing == nullptr) return staged;
    for (const PersonRecord& p : existing->persons)
        staged.work->persons.Append(std::make_unique<PersonRecord>(p.name, p.sex, p.is_child, p.database, 0, p.year_of_birth));
    staged.present_members = existing->persons.GetCount();
    staged.work->pedigrees.RemoveAll();
    for (const PedigreeRecord& pedigree : existing->pedigrees) {
        staged.present_relations.push_back(pedigree.relations.GetCount());
        staged.work->pedigrees.Append(CopyPedigree(pedigree));
    }
    staged.SyncMembers();
    return staged;
}

void CommitReferenceFamilies(ProjectData& project, DnaImportStage& alleles, std::deque<StagedFamily>& families,
                             ImportQuestions& questions) {
    if (CommitStagedAlleles(project, alleles, MessagesOf(questions))) project.SetModified();

    for (StagedFamily& staged : families) {
        staged.SyncMembers();
        std::unique_ptr<ReferenceFamily> created;
        ReferenceFamily* target = staged.existing;
        if (target == nullptr) {
            created = std::make_unique<ReferenceFamily>(staged.work->name);
            created->pedigrees.RemoveAll();  // the working copy brings the reference pedigree
            target = created.get();
        }
        DnaImportStage members;
        members.persons = std::move(staged.members);
        CommitFamilyDnaImport(project, staged.existing, target->persons, members, MessagesOf(questions));

        int k = 0;
        for (PedigreeRecord& pedigree : staged.work->pedigrees) {
            ++k;
            if (k <= static_cast<int>(staged.present_relations.size())) {
                // The working copy made every change by person (new members moved the extra persons
                // up, the reference gathered new links): it is what the pedigree now holds.
                PedigreeRecord* present = target->pedigrees.GetAt(k);
                present->relations.RemoveAll();
                for (const RelationRecord& relation : pedigree.relations)
                    present->relations.Append(std::make_unique<RelationRecord>(relation));
                if (present->extra_females != pedigree.extra_females) present->SetExtraFemaleCount(pedigree.extra_females);
                if (present->extra_males != pedigree.extra_males) present->SetExtraMaleCount(pedigree.extra_males);
                continue;
            }
            target->pedigrees.Append(CopyPedigree(pedigree));
        }
        if (created) project.reference_families.Append(std::move(created));
        project.SetModified();
    }
}

bool ReadGenderCells(const std::string& first, const std::string& second, const std::string& file_name,
                     int line_number, const std::string& sample, int& sex, std::string& error) {
    if ((first == "X" && second == "Y") || (first == "Y" && second == "X")) {
        sex = 1;
    } else if (first != "X" && second != "X") {
        const auto [first_shown, second_shown] = QuotedMessageNames(first, second);
        error = file_name + ", line " + std::to_string(line_number) + ": the gender cells of " +
                QuoteForMessage(sample) + " hold " + first_shown + " and " + second_shown +
                ", expected X and X or X and Y. Nothing was imported.";
        return false;
    }
    return true;
}
