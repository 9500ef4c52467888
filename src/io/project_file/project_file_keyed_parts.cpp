#include "io/project_file/project_file_parser_parts.h"

#include "core/project/person_name.h"

namespace project_file::parsing {

namespace {

// A keyed text as a view: the text itself when it holds no escape (the usual case), else its
// decoded form kept in `buffer`.
std::string_view Decoded(std::string_view raw, std::string& buffer) {
    if (raw.find('\x1b') == std::string_view::npos) return raw;
    buffer = DecodeText(raw);
    return buffer;
}

}  // namespace

NameIndex& Parser::Names() {
    if (!names_) names_.emplace(content_.databases.front());
    return *names_;
}

int Parser::NamedSystem(std::string_view system_name) {
    const Database& db = content_.databases.front();
    const int s = Names().SystemOf(system_name);
    if (s < 1) Malformed("an allele system of database \"" + Shorten(db.name) + "\"", std::string(system_name));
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
    if (a < 1) MissingAllele(s, name);
    return a;
}

void Parser::MissingAllele(int s, std::string_view name) const {
    const System& system = content_.databases.front().systems[static_cast<std::size_t>(s - 1)];
    Malformed("an allele of allele system \"" + Shorten(system.name) + "\"", std::string(name));
}

Observation Parser::NamedObservation(const std::string& system_name, const std::vector<std::string>& allele_names,
                                     const std::vector<int>& lines) {
    Observation obs;
    obs.system = NamedSystem(system_name);
    for (std::size_t k = 0; k < allele_names.size(); ++k)
        obs.alleles.push_back(NamedAllele(obs.system, allele_names[k], lines[k]));
    obs.allele1 = obs.alleles.at(0);
    obs.allele2 = obs.alleles.at(1);
    return obs;
}

void Parser::HoldMemberNamesApart(Family& family, const std::vector<int>& lines) {
    // Names compare ignoring letter case and the blanks around them wherever members are looked up
    // (SameName: imports, the family editor): a later member whose name an earlier one holds gets the
    // first free "name 2", "name 3", ...
    auto taken = [&family](const std::string& name, std::size_t before) {
        for (std::size_t i = 0; i < family.persons.size(); ++i)
            if (i != before && SameName(family.persons[i].name, name)) return true;
        return false;
    };
    for (std::size_t j = 1; j < family.persons.size(); ++j) {
        bool repeated = false;
        for (std::size_t i = 0; i < j && !repeated; ++i) repeated = SameName(family.persons[i].name, family.persons[j].name);
        if (!repeated) continue;
        const std::string read = family.persons[j].name;
        std::string held;
        for (long long n = 2; held.empty() || taken(held, j); ++n) held = TrimmedName(read) + " " + std::to_string(n);
        family.persons[j].name = held;
        NoteMemberName(FileLine(dialogs_.file_name, lines[j]) + ": member \"" + Shorten(read) + "\" of family \"" +
                       Shorten(family.name) + "\" is held as \"" + Shorten(held) +
                       "\": another member has that name in some letter case or with blanks around it");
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
    // The unidentified persons are those of the person block; their section repeats them by name and
    // is not read back, but its count must be that of the persons it lists.
    bool section_read = false;
    while (!section_read) {
        auto line = in_.Line();
        if (!line) Malformed("the line [[Reference Families]]", "the end of the file");
        if (*line == "[[Reference Families]]") break;
        if (*line != "[[Unidentified persons]]") continue;
        NeedWord("the key nPersons=");
        const int count_line = in_.LineNumber();
        const long long listed = NeedCount("the number of unidentified persons");
        in_.Rest();
        long long found = 0;
        for (;;) {
            auto next = in_.LineView();
            if (!next) Malformed("the line [[Reference Families]]", "the end of the file");
            if (*next == "[[Reference Families]]") break;
            if (StartsWith(*next, "[[[Person ")) ++found;
        }
        section_read = true;
        if (found != listed)
            throw Failure{-1, "Malformed project file" +
                                  (dialogs_.file_name.empty() ? std::string() : " " + dialogs_.file_name) + ", line " +
                                  std::to_string(count_line) + ": expected the number of unidentified persons, " +
                                  std::to_string(found) + ", found \"" + std::to_string(listed) + "\""};
    }
    NeedWord("the key nFamilies=");
    const long long families = NeedCount("the number of reference families");
    in_.Rest();
    for (long long f = 0; f < families; ++f) {
        Family family;
        NeedLine("a family's opening line");
        family.name = DecodeText(KeyedText("a family name"));
        NeedLine("the line [[[[Persons]]]]");
        NeedWord("the key nPersons=");
        const long long persons = NeedCount("the number of the family's persons");
        in_.Rest();
        std::vector<std::string> written;  // the members' names as the file has them, for the relations
        std::vector<int> name_lines;
        for (long long j = 0; j < persons; ++j) {
            Person person;
            NeedLine("a person's opening line");
            person.name = DecodeText(KeyedText("a person's name", name_lines.emplace_back()));
            written.push_back(person.name);
            NeedWord("the key Gender=");
            person.sex = NeedWord("a gender") == "Male" ? 1 : 0;
            in_.Rest();
            NeedLine("the line [[[[[[DNA data]]]]]]");
            NeedWord("the key nSystems=");
            const long long entries = NeedCount("the number of DNA entries");
            in_.Rest();
            std::vector<int> lines;
            for (long long e = 0; e < entries; ++e) {
                lines.push_back(in_.LineNumber());
                const std::string system = DecodeText(KeyedText("a system name"));
                int line1 = 0, line2 = 0;
                const std::string a1 = DecodeText(KeyedText("an allele name", line1));
                const std::string a2 = DecodeText(KeyedText("an allele name", line2));
                person.dna.push_back(NamedObservation(system, {a1, a2}, {line1, line2}));
            }
            KeepLaterTypings(person.name, person.dna, lines);
            family.persons.push_back(std::move(person));
        }
        HoldMemberNamesApart(family, name_lines);
        NeedLine("the line [[[[Pedigrees]]]]");
        NeedWord("the key nPedigrees=");
        const long long pedigrees = NeedCount("the number of the family's pedigrees");
        in_.Rest();
        // A member is named as the file names it, found as written before ignoring letter case. A name
        // that more than one member answers to (older files could hold "Father" twice) takes the first,
        // as it always did, and the user is told.
        auto person_index = [&](const std::string& raw, int line) {
            if (raw == kMissingPerson) return -1;
            const std::string name = DecodeText(raw);
            for (const bool exact : {true, false}) {
                int first = 0, count = 0;
                for (std::size_t i = 0; i < written.size(); ++i)
                    if (exact ? written[i] == name : SameName(written[i], name)) {
                        if (count++ == 0) first = static_cast<int>(i) + 1;
                    }
                if (count == 0) continue;
                if (count > 1)
                    NoteMemberName(FileLine(dialogs_.file_name, line) + ": \"" + Shorten(name) +
                                   "\" names " + std::to_string(count) + " members of family \"" +
                                   Shorten(family.name) + "\"; the relation takes the first, now \"" +
                                   Shorten(family.persons[static_cast<std::size_t>(first - 1)].name) + "\"");
                return first;
            }
            if (EqualNoCase(name, kMissingPerson)) return -1;
            Malformed("a person of family \"" + Shorten(family.name) + "\" or Missing person", raw);
        };
        for (long long m = 0; m < pedigrees; ++m) {
            Pedigree pedigree;
            NeedLine("a pedigree's opening line");
            pedigree.name = DecodeText(KeyedText("a pedigree name"));
            NeedWord("the key nRelations=");
            const long long relations = NeedCount("the number of relations");
            in_.Rest();
            for (long long r = 0; r < relations; ++r) {
                NeedWord("the key Parent=");
                const int parent_line = in_.LineNumber();
                const std::string parent_name(ValueText(NeedLine("a parent's name")));
                const int parent = person_index(parent_name, parent_line);
                const std::string key = NeedWord("the key Child= or DirectRef=");
                const int child_line = in_.LineNumber();
                const std::string child_name(ValueText(NeedLine("a child's name")));
                const int child = person_index(child_name, child_line);
                // A person is never its own parent, nor a direct reference of itself.
                if (parent == child)
                    Malformed("a relation between two different persons of family \"" + Shorten(family.name) + "\"",
                              parent_name + " -> " + child_name);
                pedigree.relations.push_back({parent, child, key == "DirectRef="});
            }
            family.pedigrees.push_back(std::move(pedigree));
        }
        content_.families.push_back(std::move(family));
    }
    if (!in_.AtEnd() && in_.PeekRest() == "[Prior]") {
        in_.Rest();
        NeedWord("the key UseList=");
        content_.dvi_use_list = NeedWord("Yes or No") == "Yes";
        in_.Rest();
        NeedWord("the key Size=");
        content_.dvi_case_size = NeedInt("the prior size");
        in_.Rest();
        content_.prior_read = true;
    }
}

// One profile of the familial-search section, added to `out` in packed form. A name that is not found
// is reported only once the whole typing is read, so that a message names the same line whichever
// check fails. The section can hold millions of typings: its lines are read as views, and names are
// looked up as they are read, without being copied.
void Parser::FamilialProfile(PackedProfiles& out) {
    NeedLineView("a profile's opening line");
    std::string_view raw_name = KeyedView("a profile name");
    bool mixture = false;
    if (EndsWith(raw_name, kMixtureMark)) {
        raw_name.remove_suffix(kMixtureMark.size());
        mixture = true;
    }
    std::string name = DecodeText(raw_name);
    NeedWordView("the key Gender=");
    const int sex = NeedWordView("a gender") == "Male" ? 1 : 0;
    in_.RestView();
    NeedLineView("the line [[[[DNA data]]]]");
    NeedWordView("the key nSystems=");
    const long long entries = NeedCount("the number of DNA entries");
    in_.RestView();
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
            }
        }
        NeedWordView("the key NumOfAlleles=");
        const long long k = NeedInteger("the number of alleles");
        in_.RestView();
        if (k < 2)
            Malformed("at least two alleles in a DNA entry of \"" + Shorten(out[out.size() - 1].name) + "\"",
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
            if (a < 1) {
                allele_missing = true;
                missing_name_.assign(allele);
            }
            allele_positions_.push_back(a);
        }
        if (s < 1)
            Malformed("an allele system of database \"" + Shorten(content_.databases.front().name) + "\"", missing_name_);
        if (allele_missing) MissingAllele(s, missing_name_);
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
