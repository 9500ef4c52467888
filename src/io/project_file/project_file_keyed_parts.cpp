#include "io/project_file/project_file_parser_parts.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/project/person_name.h"
#include "core/project/template_rule.h"
#include "io/project_file/project_file_parser.h"

namespace project_file::parsing {

namespace {

// A keyed text as a view: the text itself when it holds no escape (the usual case), else its
// decoded form kept in `buffer`.
std::string_view Decoded(std::string_view raw, std::string& buffer) {
    if (raw.find('\x1b') == std::string_view::npos) return raw;
    buffer = DecodeText(raw);
    return buffer;
}

// Two member names the file holds apart: alike but for ASCII letter case and the blanks around them.
// Names that differ in how Unicode writes a character (é as one character, or as e and an accent)
// are one name to the program, but a family whose file holds both opens with both as written: each
// member keeps its bytes, and the relations find each as the file names it.
bool WrittenAlike(std::string_view a, std::string_view b) { return EqualNoCase(TrimmedName(a), TrimmedName(b)); }

}  // namespace

NameIndex& Parser::Names() {
    if (!names_) names_.emplace(content_.databases.front());
    return *names_;
}

int Parser::NamedSystem(std::string_view system_name, int line) {
    const Database& db = content_.databases.front();
    const int s = Names().SystemOf(system_name);
    if (s < 1) MalformedAt(line, "an allele system of database \"" + Shorten(db.name) + "\"", std::string(system_name));
    return s;
}

int Parser::AlleleIn(int s, std::string_view name, int line) {
    int a = Names().AlleleOf(s, name);
    // Older files name an allele as it was typed, where the project holds it in its held form.
    if (a < 1) a = Names().AlleleOf(s, HeldAlleleName(name));
    if (a < 1) return a;
    const System& system = content_.databases.front().systems[static_cast<std::size_t>(s - 1)];
    const std::string& held = system.alleles[static_cast<std::size_t>(a - 1)].name;
    if (held != name) changes_.Note(FileLine(dialogs_.file_name, line), system.name, std::string(name), held);
    return a;
}

int Parser::NamedAllele(int s, std::string_view name, int line) {
    const int a = AlleleIn(s, name, line);
    if (a < 1) MissingAllele(s, name, line);
    return a;
}

void Parser::MissingAllele(int s, std::string_view name, int line) const {
    const System& system = content_.databases.front().systems[static_cast<std::size_t>(s - 1)];
    MalformedAt(line, "an allele of allele system \"" + Shorten(system.name) + "\"", std::string(name));
}

int Parser::LineJustRead() {
    return in_.AtEnd() && !in_.EndsInLineBreak() ? in_.LineNumber() : in_.LineNumber() - 1;
}

Observation Parser::NamedObservation(const std::vector<std::string>& names, const std::vector<int>& lines) {
    Observation obs;
    obs.system = NamedSystem(names.front(), lines.front());
    for (std::size_t i = 1; i < names.size(); ++i) obs.alleles.push_back(NamedAllele(obs.system, names[i], lines[i]));
    obs.allele1 = obs.alleles.at(0);
    obs.allele2 = obs.alleles.at(1);
    return obs;
}

void Parser::HoldMemberNamesApart(Family& family, const std::vector<int>& lines) {
    // Members are looked up ignoring letter case and the blanks around a name (imports, the family
    // editor): a later member whose name an earlier one holds in that sense (WrittenAlike) gets the
    // first free "name 2", "name 3", ..., free by the rule of those look-ups (SameName). Each name is
    // found among those before it by its WrittenAlike form, and each try among all the members by its
    // key counted once, not compared with each of them.
    std::unordered_set<std::string> earlier;
    std::unordered_map<std::string, int> holders;  // of each SameName key, the members holding it
    std::vector<std::string> keys;
    for (const Person& person : family.persons) ++holders[keys.emplace_back(PersonNameKey(person.name))];
    for (std::size_t j = 0; j < family.persons.size(); ++j) {
        const bool repeated = !earlier.insert(LowerText(TrimmedName(family.persons[j].name))).second;
        if (!repeated) continue;
        const std::string read = family.persons[j].name;
        // Free of every member but this one, whose name is the one being replaced.
        --holders[keys[j]];
        std::string held;
        for (long long n = 2; held.empty() || holders[PersonNameKey(held)] > 0; ++n)
            held = TrimmedName(read) + " " + std::to_string(n);
        family.persons[j].name = held;
        ++holders[keys[j] = PersonNameKey(held)];
        earlier.insert(LowerText(TrimmedName(held)));
        const auto [read_shown, held_shown] = QuotedMessageNames(read, held);
        NoteMemberName(FileLine(dialogs_.file_name, lines[j]) + ": member " + read_shown + " of family \"" +
                       Shorten(family.name) + "\" is held as " + held_shown +
                       ": another member has that name in some letter case or with blanks around it");
    }
}

void Parser::NoteMemberName(std::string line) {
    ++member_note_count_;
    if (member_notes_.size() < kMemberNotesListed) member_notes_.push_back(std::move(line));
}

std::string Parser::MemberNamesMessage() const {
    if (member_note_count_ == 0) return {};
    std::string text = "Members of a reference family must differ in more than letter case:";
    for (const std::string& line : member_notes_) text += "\n" + line;
    if (member_note_count_ > member_notes_.size())
        text += "\n... and " + std::to_string(member_note_count_ - member_notes_.size()) + " more";
    return text;
}

void Parser::Dvi() {
    content_.mode = kModeDvi;
    NeedSection("[DVI]");
    const int line = in_.LineNumber();
    const std::string opening = NeedLine("the line [[Unidentified persons]] or [[Reference Families]]");
    if (opening == "[[Unidentified persons]]")
        UnidentifiedPersons();
    else if (opening != "[[Reference Families]]")
        MalformedAt(line, "the line [[Unidentified persons]] or [[Reference Families]]", opening);
    NeedKey("the key nFamilies=");
    const long long families = NeedCountLine("the number of reference families");
    for (long long f = 0; f < families; ++f) {
        Family family;
        NeedMarker("[[[Family ", true);
        family.name = DecodeText(KeyedText("a family name"));
        NeedMarker("[[[[Persons]]]]");
        NeedKey("the key nPersons=");
        const long long persons = NeedCountLine("the number of the family's persons");
        std::vector<std::string> written;  // the members' names as the file has them, for the relations
        std::vector<int> member_lines;     // where each member's name stands
        for (long long j = 0; j < persons; ++j) {
            Person person;
            person.line = in_.LineNumber();
            NeedMarker("[[[[[Person ", true);
            person.name = DecodeText(KeyedText("a person's name"));
            member_lines.push_back(LineJustRead());
            written.push_back(person.name);
            NeedKey("the key Gender=");
            person.sex = NeedGender();
            NeedMarker("[[[[[[DNA data]]]]]]");
            NeedKey("the key nSystems=");
            const long long entries = NeedCountLine("the number of DNA entries");
            std::vector<int> lines;
            std::vector<std::string> names(3);
            std::vector<int> name_lines(3);
            for (long long e = 0; e < entries; ++e) {
                // A system and two alleles, each named on its line.
                for (std::size_t k = 0; k < 3; ++k) {
                    names[k] = DecodeText(KeyedText(k == 0 ? "a system name" : "an allele name"));
                    name_lines[k] = LineJustRead();
                }
                lines.push_back(name_lines.front());
                person.dna.push_back(NamedObservation(names, name_lines));
                person.dna.back().line = lines.back();
            }
            KeepLaterTypings(person.name, person.dna, lines);
            family.persons.push_back(std::move(person));
        }
        HoldMemberNamesApart(family, member_lines);
        NeedMarker("[[[[Pedigrees]]]]");
        NeedKey("the key nPedigrees=");
        const long long pedigrees = NeedCountLine("the number of the family's pedigrees");
        const int members = static_cast<int>(family.persons.size());
        // A relation's person: the missing person, an extra person of the pedigree (only where the
        // pedigree gives their numbers: older files hold none), or a member by name, found as the file
        // names it before ignoring letter case. A name that more than one member answers to (older files
        // could hold "Father" twice) is refused: which of them the relation means cannot be read from the
        // file, and taking one would change the pedigree without a word. `line`: where the name stands.
        auto person_index = [&](const std::string& raw, const Pedigree& pedigree, bool extra_persons, int line) {
            if (raw == kMissingPerson) return -1;
            if (extra_persons) {
                bool female = false;
                const int k = ExtraPersonMarker(raw, female);
                if (k != 0 && female && k <= pedigree.extra_females) return members + k;
                if (k != 0 && !female && k <= 2 * kMaxExtraPersons) return members + pedigree.extra_females + k;
            }
            const std::string name = DecodeText(raw);
            for (const bool exact : {true, false}) {
                int first = 0, count = 0;
                for (std::size_t i = 0; i < written.size(); ++i)
                    if (exact ? written[i] == name : WrittenAlike(written[i], name)) {
                        if (count++ == 0) first = static_cast<int>(i) + 1;
                    }
                if (count == 0) continue;
                if (count > 1)
                    RefuseAt(line, "\"" + Shorten(name) + "\" names " + std::to_string(count) + " members of family \"" +
                                       Shorten(family.name) + "\": the relation cannot be read unambiguously");
                return first;
            }
            if (EqualNoCase(name, kMissingPerson)) return -1;
            MalformedAt(line,
                        "a person of family \"" + Shorten(family.name) + "\"" +
                            (extra_persons ? ", an extra person of pedigree \"" + Shorten(pedigree.name) + "\"," : "") +
                            " or Missing person",
                        raw);
        };
        for (long long m = 0; m < pedigrees; ++m) {
            Pedigree pedigree;
            pedigree.line = in_.LineNumber();
            NeedMarker("[[[[[Pedigree ", true);
            pedigree.name = DecodeText(KeyedText("a pedigree name"));
            const bool extra_persons = in_.PeekWord() == kExtraFemalesKey;
            if (extra_persons) {
                pedigree.extra_females = NeedExtraCount(kExtraFemalesKey, "the number of extra females");
                pedigree.extra_males = NeedExtraCount(kExtraMalesKey, "the number of extra males");
            }
            NeedKey("the key nRelations=");
            const long long relations = NeedCountLine("the number of relations");
            for (long long r = 0; r < relations; ++r) {
                // Only the keys the writer writes are read: another key ("Sibling=") says a relation
                // this reader does not know, and reading it as a link of descent would change its meaning.
                const int relation_line = in_.LineNumber();
                const std::string parent_key = NeedWord("the key Parent=");
                const int parent_line = in_.LineNumber();
                if (parent_key != "Parent=") MalformedAt(parent_line, "the key Parent=", parent_key);
                const std::string parent_name(ValueText(NeedLine("a parent's name")));
                const int parent = person_index(parent_name, pedigree, extra_persons, parent_line);
                const std::string key = NeedWord("the key Child= or DirectRef=");
                const int child_line = in_.LineNumber();
                if (key != "Child=" && key != "DirectRef=") MalformedAt(child_line, "the key Child= or DirectRef=", key);
                const std::string child_name(ValueText(NeedLine("a child's name")));
                const int child = person_index(child_name, pedigree, extra_persons, child_line);
                // A person is never its own parent, nor a direct reference of itself.
                if (parent == child)
                    MalformedAt(relation_line,
                                "a relation between two different persons of family \"" + Shorten(family.name) + "\"",
                                parent_name + " -> " + child_name);
                pedigree.relations.push_back({parent, child, key == "DirectRef=", relation_line});
            }
            // The reference pedigree gathers the links of every template, which need not make one family
            // together; each template is a hypothesis the search builds as a pedigree.
            if (m > 0) CheckTemplateRelations(family, pedigree);
            family.pedigrees.push_back(std::move(pedigree));
        }
        content_.families.push_back(std::move(family));
    }
    Prior();
}

int Parser::NeedExtraCount(std::string_view key, const char* what) {
    const int line = in_.LineNumber();
    const std::string_view word = NeedWordView("the key of a number of extra persons");
    if (word != key) MalformedAt(line, "the key " + std::string(key), std::string(word));
    if (IsBlank(in_.PeekRest())) MalformedAt(line, "the key " + std::string(key) + " with its value on its line");
    const long long n = NeedCountLine(what);
    if (n > kMaxExtraPersons)
        MalformedAt(line, std::string(what) + " from 0 to " + std::to_string(kMaxExtraPersons), std::to_string(n));
    return static_cast<int>(n);
}

// A template the DVI search cannot build (the family edit's rule, TemplateBuildProblem: a child with
// two fathers, two mothers or a third parent, a person who would be his or her own ancestor or parent
// once the direct reference stands in the missing person's place, a second direct reference of the
// missing person) is told with the line of its relation, in the search's words, and kept as it stands.
// The file gives a member no year of birth and no child mark, so those rules never refuse here. Such a template reads unambiguously, and the template editor
// can mend it only in a project that opened; refusing the file would close every family with it.
void Parser::CheckTemplateRelations(const Family& family, const Pedigree& pedigree) {
    const int members = static_cast<int>(family.persons.size());
    TemplateFacts facts;
    for (const Person& person : family.persons)
        facts.members.push_back({person.sex != 0 ? 1 : 0, person.year, person.is_child});
    facts.extra_females = pedigree.extra_females;
    facts.extra_males = pedigree.extra_males;
    for (const Relation& r : pedigree.relations) facts.relations.push_back({r.parent, r.child, r.direct ? 1 : 0});
    const std::optional<TemplateProblem> problem = FindTemplateProblem(facts);
    if (!problem) return;
    ++template_note_count_;
    if (template_notes_.size() >= kMemberNotesListed) return;
    auto name = [&](int position) -> std::string {
        if (position == -1) return std::string(kMissingPerson);
        if (position >= 1 && position <= members) return family.persons[static_cast<std::size_t>(position - 1)].name;
        if (position > members && position <= members + pedigree.extra_females)
            return "Extra Female " + std::to_string(position - members);
        return "Extra Male " + std::to_string(position - members - pedigree.extra_females);
    };
    const int line = problem->relation < pedigree.relations.size() ? pedigree.relations[problem->relation].line
                                                                    : pedigree.line;
    template_notes_.push_back(FileLine(dialogs_.file_name, line) + ": " +
                              TemplateCannotBeBuilt(family.name, pedigree.name,
                                                    TemplateProblemText(*problem, facts, name)));
}

std::string Parser::UnbuildableTemplatesMessage() const {
    if (template_note_count_ == 0) return {};
    std::string text = kUnbuildableTemplatesNotice;
    for (const std::string& line : template_notes_) text += "\n" + line;
    if (template_note_count_ > template_notes_.size())
        text += "\n... and " + std::to_string(template_note_count_ - template_notes_.size()) + " more";
    return text;
}

// The section repeats the person block by name and is not read back; its count must be that of the
// persons it lists and of the person block, it holds nothing but their lines, and each person's name
// follows its opening line and is the name the person block gives it at that place: a file whose two
// lists disagree does not tell which one holds the unidentified persons.
void Parser::UnidentifiedPersons() {
    NeedKey("the key nPersons=");
    const int count_line = in_.LineNumber();
    const long long listed = NeedCountLine("the number of unidentified persons");
    long long found = 0;
    for (;;) {
        int line = in_.LineNumber();
        auto next = in_.LineView();
        if (!next) MalformedAt(line, "the line [[Reference Families]]", "the end of the file");
        if (*next == "[[Reference Families]]") break;
        if (StartsWith(*next, "[[[Person ")) {
            ++found;
            line = in_.LineNumber();
            next = in_.LineView();
            if (!next || !StartsWith(*next, "Name= "))
                MalformedAt(line, "the key Name= of unidentified person " + std::to_string(found),
                            next ? std::string(*next) : "the end of the file");
            const std::string name = DecodeText(next->substr(6));
            if (found <= static_cast<long long>(content_.persons.size()) &&
                name != content_.persons[static_cast<std::size_t>(found - 1)].name) {
                const auto [given, read] =
                    QuotedMessageNames(content_.persons[static_cast<std::size_t>(found - 1)].name, name);
                RefuseAt(line, "expected the name " + given + " that the file's first part gives unidentified person " +
                                   std::to_string(found) + ", found " + read);
            }
            continue;
        }
        if (*next == "[[[[DNA data]]]]") continue;
        const std::string_view key = next->substr(0, next->find(' '));
        if (key == "SystemName=" || key == "Allele1=" || key == "Allele2=") continue;
        MalformedAt(line, "a line of an unidentified person or the line [[Reference Families]]", std::string(*next));
    }
    if (found != listed)
        MalformedAt(count_line, "the number of unidentified persons, " + std::to_string(found), std::to_string(listed));
    if (listed != static_cast<long long>(content_.persons.size()))
        MalformedAt(count_line,
                    "the number of unidentified persons, " + std::to_string(content_.persons.size()) +
                        " as the file's first part holds them",
                    std::to_string(listed));
}

void Parser::Prior() {
    // Blank lines may stand before it; what else follows the families is for Matrices to judge.
    while (!in_.AtEnd() && IsBlank(in_.PeekRest())) in_.RestView();
    if (in_.AtEnd() || in_.PeekRest() != "[Prior]") return;
    in_.Rest();
    NeedKey("the key UseList=");
    const int line = in_.LineNumber();
    const std::string use = NeedWord("Yes or No");
    if (use != "Yes" && use != "No") MalformedAt(line, "Yes or No", use);
    content_.dvi_use_list = use == "Yes";
    NeedLineEnd("Yes or No", use);
    NeedKey("the key Size=");
    content_.dvi_case_size = NeedWholeInt("the prior size");
    NeedLineEnd("the prior size", std::to_string(content_.dvi_case_size));
    content_.prior_read = true;
    if (!in_.AtEnd() && in_.PeekRest() == "[Confirmed templates]") ConfirmedTemplates();
}

// The templates that confirmed matches settled: a family number and the number of one of its template
// pedigrees (the reference pedigree, number 1, is never one).
void Parser::ConfirmedTemplates() {
    in_.Rest();
    NeedKey("the key nTemplates=");
    const long long count = NeedCountLine("the number of confirmed templates");
    const long long families = static_cast<long long>(content_.families.size());
    for (long long i = 0; i < count; ++i) {
        NeedKey("the key Template=");
        const int line = in_.LineNumber();
        const long long f = NeedWhole("a family number");
        if (f < 1 || f > families)
            MalformedAt(line, "a family number from 1 to " + std::to_string(families), std::to_string(f));
        std::vector<Pedigree>& pedigrees = content_.families[static_cast<std::size_t>(f - 1)].pedigrees;
        const long long m = NeedWhole("a template pedigree number");
        const long long last = static_cast<long long>(pedigrees.size());
        if (m < 2 || m > last)
            MalformedAt(line, "a template pedigree number from 2 to " + std::to_string(last), std::to_string(m));
        NeedLineEnd("a template pedigree number", std::to_string(m));
        pedigrees[static_cast<std::size_t>(m - 1)].confirmed = true;
    }
}

void Parser::Familial() {
    content_.mode = kModeFamilial;
    NeedSection("[Familial searching]");
    NeedMarker("[[Database]]");
    NeedKey("the key NumberOfElements=");
    long long n = NeedCountLine("the number of familial-search database elements");
    // Room made at once, from what the rest of the text can hold (a profile takes more than 64
    // characters, a typing more than 48 for its four integers), so that the arrays of a large
    // database are not copied as they grow.
    const std::size_t rest = size_hint_ - std::min(size_hint_, in_.Offset());
    content_.familial_database.Reserve(std::min(static_cast<std::size_t>(n), rest / 64), rest / 12);
    for (long long i = 0; i < n; ++i) FamilialProfile(content_.familial_database);
    NeedMarker("[[Profiles]]");
    NeedKey("the key NumberOfProfiles=");
    n = NeedCountLine("the number of familial-search profiles");
    PackedProfiles profile;
    for (long long i = 0; i < n; ++i) {
        FamilialProfile(profile);
        content_.familial_profiles.push_back(profile.PersonAt(0));
        profile.clear();
    }
}

int Parser::NeedGender() {
    const int line = in_.LineNumber();
    const std::string_view gender = NeedWordView("a gender");
    const int sex = gender == "Male" ? 1 : 0;
    if (gender != "Male" && gender != "Female") MalformedAt(line, "Male or Female", std::string(gender));
    NeedLineEnd("a gender", {});
    return sex;
}

// One profile of the familial-search section, added to `out` in packed form. A name that is not found
// is reported only once the whole typing is read, so that a message names the same line whichever
// check fails. The section can hold millions of typings: its lines are read as views, and names are
// looked up as they are read, without being copied.
void Parser::FamilialProfile(PackedProfiles& out) {
    NeedMarker("[[[Person ", true);
    std::string_view raw_name = KeyedView("a profile name");
    bool mixture = false;
    if (EndsWith(raw_name, kMixtureMark)) {
        raw_name.remove_suffix(kMixtureMark.size());
        mixture = true;
    }
    std::string name = DecodeText(raw_name);
    NeedKey("the key Gender=");
    const int sex = NeedGender();
    NeedMarker("[[[[DNA data]]]]");
    NeedKey("the key nSystems=");
    const long long entries = NeedCountLine("the number of DNA entries");
    out.Add(std::move(name), sex, mixture);
    ++profile_serial_;
    bool repeated = false;
    for (long long e = 0; e < entries; ++e) {
        const int entry_line = in_.LineNumber();
        // A view lasts only until the next read: names are looked up as they are read, and a name not
        // found is kept for the message, which waits until the whole typing is read.
        const std::string_view system = Decoded(KeyedView("a system name"), decoded_);
        // Profiles tend to list their systems in one order: the system of the previous profile's
        // typing at this place is tried first.
        const auto place = static_cast<std::size_t>(e);
        if (place >= system_hints_.size()) system_hints_.resize(place + 1);
        auto& [hint_name, hint] = system_hints_[place];
        int s = hint;
        if (hint == 0 || hint_name != system) {
            s = Names().SystemOf(system);
            if (s >= 1) {
                hint = s;
                hint_name.assign(system);
            } else {
                missing_name_.assign(system);
                missing_line_ = entry_line;
            }
        }
        NeedKey("the key NumOfAlleles=");
        const int count_line = in_.LineNumber();
        const long long k = NeedCountLine("the number of alleles");
        // The packed form holds up to kMaxValue alleles, systems and positions.
        if (k < 2 || k > PackedTypings::kMaxValue || s > PackedTypings::kMaxValue)
            MalformedAt(count_line,
                        "from 2 to " + std::to_string(PackedTypings::kMaxValue) + " alleles in a DNA entry of \"" +
                            Shorten(out[out.size() - 1].name) + "\"",
                        std::to_string(k));
        allele_positions_.clear();
        bool allele_missing = false;
        for (long long j = 0; j < k; ++j) {
            const std::string_view key = NeedWordView("the key Allele=");
            if (!StartsWith(key, "Allele") || StartsWith(key, "AlleleS"))
                Malformed(std::to_string(k) + " alleles in a DNA entry of \"" + Shorten(out[out.size() - 1].name) + "\"",
                          std::string(key));
            const int allele_line = in_.LineNumber();
            const std::string_view rest = NeedLineView("an allele name");
            if (s < 1 || allele_missing) continue;
            const std::string_view allele = Decoded(rest.empty() ? rest : rest.substr(1), decoded_);
            const int a = AlleleIn(s, allele, allele_line);
            if (a < 1 || a > PackedTypings::kMaxValue) {
                allele_missing = true;
                missing_name_.assign(allele);
                missing_line_ = LineJustRead();
            }
            allele_positions_.push_back(a);
        }
        if (s < 1)
            MalformedAt(missing_line_, "an allele system of database \"" + Shorten(content_.databases.front().name) + "\"",
                        missing_name_);
        if (allele_missing) MissingAllele(s, missing_name_, missing_line_);
        out.AddTyping(s, allele_positions_);
        const auto at = static_cast<std::size_t>(s);
        if (typed_in_profile_.size() <= at) typed_in_profile_.resize(at + 1, 0);
        if (typed_in_profile_[at] == profile_serial_) {
            repeated = true;
            NoteRepeatedTyping(out[out.size() - 1].name, s, entry_line);
        }
        typed_in_profile_[at] = profile_serial_;
    }
    if (repeated) out.KeepLastTypingPerSystem();
}

}  // namespace project_file::parsing
