// Persons against the persons the file gives back: every field a user sets or sees, and the typings.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_change_list.h"
#include "io/project_file/project_file_changes_parts.h"
#include "io/project_file/project_file_number.h"
#include "io/project_file/project_file_stored_alike.h"

namespace project_file {
namespace {

std::string YearText(int year) { return year == -1 ? "none" : std::to_string(year); }
std::string SexText(bool male) { return male ? "male" : "female"; }
std::string MarkText(bool on) { return on ? "set" : "none"; }

// One typing as the lists show it: the system's name and each allele's name with its peak height,
// the alleles in a fixed order, since a genotype has none.
struct TypingText {
    std::string system;
    std::vector<std::pair<std::string, double>> alleles;
    bool written = false;  // names a system and alleles of it, so that the file can hold it

    std::string Alleles() const {
        std::string text;
        for (const auto& [name, peak] : alleles) text += (text.empty() ? "" : "/") + MessageName(name);
        return text;
    }
    std::string Peaks() const {
        std::string text;
        for (std::size_t i = 0; i < alleles.size(); ++i)
            text += (i == 0 ? "" : i + 1 == alleles.size() ? " and " : ", ") + ExactNumberText(alleles[i].second);
        return text;
    }
    bool SamePeaks(const TypingText& other) const {
        for (std::size_t i = 0; i < alleles.size(); ++i)
            if (alleles[i].second != other.alleles[i].second) return false;
        return true;
    }
    // Each peak height the file gives that differs is this one's rounded to the file's digits.
    bool PeaksRounded(const TypingText& other) const {
        for (std::size_t i = 0; i < alleles.size(); ++i)
            if (alleles[i].second != other.alleles[i].second &&
                !GivenBackRounded(alleles[i].second, other.alleles[i].second))
                return false;
        return true;
    }
    bool SameAlleles(const TypingText& other) const {
        if (alleles.size() != other.alleles.size()) return false;
        for (std::size_t i = 0; i < alleles.size(); ++i)
            if (alleles[i].first != other.alleles[i].first) return false;
        return true;
    }
};

std::string NameAt(const ItemList<AlleleSystem>* systems, int system, int allele) {
    const AlleleSystem* s = systems != nullptr ? systems->GetAt(system) : nullptr;
    const AlleleRecord* a = s != nullptr ? s->alleles.GetAt(allele) : nullptr;
    return a != nullptr ? a->name : allele == 0 ? "-" : "?";
}

TypingText TextOf(const DnaObservation& o, const ItemList<AlleleSystem>* systems) {
    TypingText t;
    const AlleleSystem* s = systems != nullptr ? systems->GetAt(o.system) : nullptr;
    t.system = s != nullptr ? s->name : "system " + std::to_string(o.system);
    auto known = [s](int a) { return s != nullptr && s->alleles.GetAt(a) != nullptr; };
    t.written = known(o.allele1) && known(o.allele2);
    for (int a : o.alleles) t.written = t.written && (o.alleles.size() <= 2 || known(a));
    if (o.alleles.size() > 2) {
        for (int a : o.alleles) t.alleles.emplace_back(NameAt(systems, o.system, a), 0.0);
    } else {
        t.alleles.emplace_back(NameAt(systems, o.system, o.allele1), o.peak_height1);
        t.alleles.emplace_back(NameAt(systems, o.system, o.allele2), o.peak_height2);
    }
    std::sort(t.alleles.begin(), t.alleles.end());
    return t;
}

std::vector<TypingText> TypingsOf(const PersonRecord& person, const ItemList<AlleleSystem>* systems) {
    std::vector<TypingText> typings;
    // Only a packed person's typings need a list of their own; the others are read where they stand
    // (the question reads every typing of a case of thousands of persons).
    const std::unique_ptr<ItemList<DnaObservation>> list = person.packed ? person.CopyDnaList() : nullptr;
    const ItemList<DnaObservation>& observations = list ? *list : person.dna;
    typings.reserve(static_cast<std::size_t>(observations.GetCount()));
    for (const DnaObservation& o : observations) typings.push_back(TextOf(o, systems));
    return typings;
}

// A kind of change counted over one list of persons: "the year of birth of 12 case persons", or with
// `of` "12 typings of case persons".
ChangeKind Kind(const std::string& what, const PersonWords& words, const char* of = nullptr) {
    return {what, of != nullptr ? std::string(of) + " " + words.many : words.many, true};
}

// A field of one person: `what` names it ("the year of birth"), `text` shows a value as the lists
// do. The words are made only for a field that differs: a database holds a million persons.
template <class Value>
void CompareField(const char* what, Value now, Value then, std::string (*text)(Value), const PersonRecord& person,
                  const PersonWords& words, ChangeList& changes) {
    if (now == then) return;
    changes.Add(Kind(std::string(what) + " of", words), [&] {
        return std::string(what) + " " + text(now) + " of " + words.one(person) + " (the file gives " + text(then) + ")";
    });
}

// Which typing the file gives back for each of `now` (an index into `then`, or none): by system, and of
// a system typed twice the later typing the file holds, which the reader keeps (the earlier one is the
// one that goes). A typing the file cannot hold gets none.
std::vector<std::size_t> MatchTypings(const std::vector<TypingText>& now, const std::vector<TypingText>& then) {
    std::vector<std::size_t> match(now.size(), then.size());
    std::vector<bool> matched(then.size(), false);
    for (std::size_t k = now.size(); k-- > 0;)
        for (std::size_t i = then.size(); i-- > 0 && now[k].written;)
            if (!matched[i] && then[i].system == now[k].system) {
                matched[i] = true;
                match[k] = i;
                break;
            }
    return match;
}

void CompareTypings(const PersonRecord& person, const PersonRecord& reopened, const PersonWords& words,
                    const ProjectData& project, const ProjectData& reopened_project, ChangeList& changes) {
    const std::vector<TypingText> now = TypingsOf(person, project.GetActiveSystems());
    std::vector<TypingText> then = TypingsOf(reopened, reopened_project.GetActiveSystems());
    const std::vector<std::size_t> match = MatchTypings(now, then);
    std::vector<bool> matched(then.size(), false);
    for (std::size_t k = 0; k < now.size(); ++k) {
        const TypingText& typing = now[k];
        const std::size_t found = match[k];
        const std::string at = words.one(person) + " at " + MessageName(typing.system);
        if (found == then.size()) {
            changes.Add(Kind("", words, "typings of"),
                        [&] { return "the typing " + typing.Alleles() + " of " + at + " (the file gives none)"; });
            continue;
        }
        matched[found] = true;
        const TypingText& back = then[found];
        if (!typing.SameAlleles(back)) {
            changes.Add(Kind("", words, "typings of"), [&] {
                return "the typing " + typing.Alleles() + " of " + at + " (the file gives " + back.Alleles() + ")";
            });
        } else if (!typing.SamePeaks(back)) {
            // The file holds peak heights only while the logistic dropout model is on, and only in its
            // person block; otherwise every peak height comes back as 0.
            changes.Add(Kind("the peak heights of", words, "typings of"), [&] {
                const char* given = !project.logistic_dropout
                                        ? "the file holds peak heights only while the logistic dropout model is on: "
                                          "it gives "
                                    : typing.PeaksRounded(back) ? "given back rounded: "
                                                                : "the file gives ";
                return "the peak heights " + typing.Peaks() + " of " + at + " (" + given + back.Peaks() + ")";
            });
        }
    }
    for (std::size_t i = 0; i < then.size(); ++i) {
        if (matched[i]) continue;
        changes.Add(Kind("", words, "typings of"), [&] {
            return "no typing of " + words.one(person) + " at " + MessageName(then[i].system) + " (the file gives " +
                   then[i].Alleles() + ")";
        });
    }
}

}  // namespace

PersonFields PersonFields::Of(const PersonRecord& person) {
    return {person.name,     person.sex,         person.year_of_birth,
            person.is_child, person.consider_dropout, person.IsMixture(),
            person.category, person.known_contributors.GetCount()};
}

void ComparePersonFields(const PersonRecord& person, const PersonFields& back, const PersonWords& words,
                         ChangeList& changes) {
    if (person.name != back.name)
        changes.Add(Kind("the name of", words), [&] {
            return "the name of " + words.one(person) + " (the file gives " + QuotedMessageName(back.name) + ")";
        });
    // Any sex but 0 is male to every computation.
    CompareField("the sex", person.sex != 0, back.sex != 0, SexText, person, words, changes);
    CompareField("the year of birth", person.year_of_birth, back.year, YearText, person, words, changes);
    CompareField("the child mark", person.is_child, back.is_child, MarkText, person, words, changes);
    CompareField("the consider-dropout mark", person.consider_dropout, back.consider_dropout, MarkText, person, words,
                 changes);
    CompareField("the mixture mark", person.IsMixture(), back.mixture, MarkText, person, words, changes);
    if (person.category != back.category)
        changes.Add({"the category of", words.many, false}, [&] {
            return "the category " + QuotedMessageName(person.category) + " of " + words.one(person) +
                   " (the file gives " + (back.category.empty() ? "none" : QuotedMessageName(back.category)) + ")";
        });
    const int contributors = person.known_contributors.GetCount();
    if (contributors != back.contributors)
        changes.Add({"the known contributors of", words.many}, [&] {
            return std::to_string(contributors) +
                   (contributors == 1 ? " known contributor of " : " known contributors of ") + words.one(person) +
                   " (the file gives " + std::to_string(back.contributors) + ")";
        });
}

void ComparePersons(const ItemList<PersonRecord>& persons, const ItemList<PersonRecord>& reopened,
                    const PersonWords& words, const ProjectData& project, const ProjectData& reopened_project,
                    ChangeList& changes) {
    // Typings stored alike against systems named alike read alike: only the others are read by name.
    const bool same_names = SameSystemNames(project.GetActiveSystems(), reopened_project.GetActiveSystems());
    auto back = reopened.begin();
    for (const PersonRecord& person : persons) {
        if (back == reopened.end()) {
            changes.Add({"", words.many}, [&] { return words.one(person) + " (the file leaves it out)"; });
            continue;
        }
        ComparePersonFields(person, PersonFields::Of(*back), words, changes);
        if (!same_names || !SameStoredTypings(person, *back, project.GetActiveSystems()))
            CompareTypings(person, *back, words, project, reopened_project, changes);
        ++back;
    }
    for (; back != reopened.end(); ++back) {
        const PersonRecord& added = *back;
        changes.Add({"", "more " + words.many}, [&] { return words.one(added) + " (the file adds it)"; });
    }
}

}  // namespace project_file
