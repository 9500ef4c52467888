/*
 * Reads the case part of a project file into `content_`: the person block, the known relations,
 * the pedigrees, the database line and the case's allele systems, and then turns the persons' raw
 * DNA entries into typings of those systems. Persons are read before the systems they name, so
 * PersonBlock keeps each person's entries raw in `raw_dna_`, and ResolveCaseDna can only run after
 * CaseSystems has filled `position_maps_`. KnownRelations must precede Pedigrees, which drops
 * pedigree relations that are already known. DatabaseLine reads `pedigrees_read_` and sets the
 * theta and system count that CaseSystems uses. Bad input is rejected through MalformedAt,
 * RefuseAt or a thrown Failure.
 */
#include "io/project_file/project_file_parser_parts.h"

#include "core/project/memory_budget.h"
#include "core/project/pedigree_memory.h"
#include "core/project/written_number.h"

namespace project_file::parsing {

// Each person takes a name line, a year line, an is-child line, a sex line ("#TRUE#" gives 1) and
// a DNA count. Each DNA entry is two allele lines and a system line, all zero-based positions in
// the file's order. They stay raw because the systems are not read yet.
void Parser::PersonBlock() {
    const long long n = NeedCountLine("the number of persons");
    for (long long i = 0; i < n; ++i) {
        Person person;
        person.line = in_.LineNumber();
        person.name = NeedQuoted("a person's name");
        NeedLine("the year-of-birth flag");
        person.year = NeedInt("the year of birth");
        const std::string year_rest = in_.Rest();
        // The marker must begin one character after the year, so " (Consider dropouts)" (20
        // characters) matches. The size check keeps compare within the string.
        person.consider_dropout = year_rest.size() >= 20 && year_rest.compare(1, 19, "(Consider dropouts)") == 0;
        person.is_child = NeedWord("the is-child flag") == "#TRUE#";
        // Whatever follows the is-child word is read and dropped, so the next read starts on the
        // sex line.
        in_.Rest();
        person.sex = NeedLine("the sex flag") == "#TRUE#" ? 1 : 0;
        const long long m = NeedCount("the number of DNA entries");
        const std::string count_rest = in_.Rest();
        // One person whose count line carries "(Peak heights)" marks the whole content as holding
        // peaks. A peak that cannot be read as a number is 0.0.
        const bool peaks = count_rest.size() >= 15 && count_rest.compare(1, 14, "(Peak heights)") == 0;
        if (peaks) content_.peak_heights = true;
        std::vector<RawEntry> entries;
        for (long long k = 0; k < m; ++k) {
            RawEntry e{};
            e.allele1 = NeedWhole("an allele position");
            e.line = in_.LineNumber();
            std::string rest = in_.Rest();
            if (peaks) e.peak1 = TextCursor(rest).Real().value_or(0.0);
            e.allele2 = NeedWhole("an allele position");
            e.allele2_line = in_.LineNumber();
            rest = in_.Rest();
            if (peaks) e.peak2 = TextCursor(rest).Real().value_or(0.0);
            e.system = NeedWhole("a system position");
            e.system_line = in_.LineNumber();
            NeedLineEnd("a system position", std::to_string(e.system));
            entries.push_back(e);
        }
        // `raw_dna_[i]` belongs to `content_.persons[i]`, and ResolveCaseDna relies on that
        // pairing.
        raw_dna_.push_back(std::move(entries));
        content_.persons.push_back(std::move(person));
    }
}

// Each relation is a parent line and then a child line, as zero-based person indices. With 3
// persons, "2 0" is taken, while "1 1" (same person) and "3 0" (no person 3) are rejected.
void Parser::KnownRelations() {
    // The marker line shows that the person block held as many persons as its count says.
    const int marker_line = in_.LineNumber();
    if (const std::string marker = NeedLine("the line \"Known relations\""); marker != "\"Known relations\"")
        MalformedAt(marker_line, "the line \"Known relations\"", marker);
    // Both lines are read without checking what they hold.
    NeedLine("a line 0");
    NeedLine("a line 0");
    const long long r = NeedCountLine("the number of known relations");
    const long long persons = static_cast<long long>(content_.persons.size());
    for (long long i = 0; i < r; ++i) {
        const long long parent = NeedWhole("a parent index");
        const int line = in_.LineNumber();
        NeedLineEnd("a parent index", std::to_string(parent));
        const long long child = NeedWhole("a child index");
        NeedLineEnd("a child index", std::to_string(child));
        // The known relations of a DVI file name case persons that the file does not hold.
        if (is_dvi_) continue;
        if (parent < 0 || parent >= persons || child < 0 || child >= persons || parent == child)
            MalformedAt(line, "a known relation between two different persons of the " + std::to_string(persons) + " persons",
                        std::to_string(parent) + " " + std::to_string(child));
        content_.known_relations.push_back({static_cast<int>(parent), static_cast<int>(child), false, line});
    }
}

// Pedigree relation indices range over the persons followed by the pedigree's extra females and
// males. With 4 persons, 1 extra female and 2 extra males, the valid indices are 0 to 6.
// `pedigrees_read_` keeps the count as written, even when a DVI file's pedigrees are dropped.
void Parser::Pedigrees() {
    const long long p = NeedCountLine("the number of pedigrees");
    pedigrees_read_ = p;
    const long long persons = static_cast<long long>(content_.persons.size());
    // The known relations as sorted keys, once: every relation of every pedigree is looked up.
    std::vector<std::pair<long long, long long>> known_links;
    for (const Relation& r : content_.known_relations) known_links.emplace_back(r.parent, r.child);
    // Sorting is what allows the binary_search further down.
    std::sort(known_links.begin(), known_links.end());
    // Each pedigree is weighed as it is read, at what it takes while the file enters the project: a
    // file whose pedigrees would not fit is refused before the project is built, rather than ended
    // by the system once the memory runs out.
    const double budget = PedigreeMemoryBudget();
    double needed = 0.0;
    for (long long i = 0; i < p; ++i) {
        Pedigree pedigree;
        pedigree.line = in_.LineNumber();
        NeedLine("the pedigree number");
        pedigree.name = NeedQuoted("a pedigree name");
        const int extra_line = in_.LineNumber();
        const long long f = NeedWhole("the number of extra females");
        NeedLineEnd("the number of extra females", std::to_string(f));
        const long long m = NeedWhole("the number of extra males");
        NeedLineEnd("the number of extra males", std::to_string(m));
        // Each extra count is checked on its own against kMaxExtraPersons, before it is narrowed
        // to int.
        if (f < 0 || m < 0 || f > kMaxExtraPersons || m > kMaxExtraPersons)
            MalformedAt(extra_line, "numbers of extra persons from 0 to " + std::to_string(kMaxExtraPersons),
                        std::to_string(f) + " " + std::to_string(m));
        pedigree.extra_females = static_cast<int>(f);
        pedigree.extra_males = static_cast<int>(m);
        const long long k = NeedCountLine("the number of relations");
        const long long total = persons + f + m;
        for (long long j = 0; j < k; ++j) {
            const long long parent = NeedWhole("a parent index");
            const int line = in_.LineNumber();
            const std::string rest = in_.Rest();
            // "(Direct)" must begin one character after the parent index. Its absence gives an
            // indirect relation.
            const bool direct = rest.size() >= 9 && rest.compare(1, 8, "(Direct)") == 0;
            const long long child = NeedWhole("a child index");
            NeedLineEnd("a child index", std::to_string(child));
            if (is_dvi_) continue;
            if (parent < 0 || parent >= total || child < 0 || child >= total || parent == child)
                MalformedAt(line,
                            "a relation between two different persons of the " + std::to_string(total) +
                                " persons of the pedigree",
                            std::to_string(parent) + " " + std::to_string(child));
            // A relation that the known relations already hold is left out of the pedigree.
            if (!std::binary_search(known_links.begin(), known_links.end(), std::make_pair(parent, child)))
                pedigree.relations.push_back({static_cast<int>(parent), static_cast<int>(child), direct, line});
        }
        // DVI pedigrees are not weighed or kept. They are only read past.
        if (is_dvi_) continue;
        needed += PedigreeOpeningBytes({static_cast<int>(persons), pedigree.extra_females + pedigree.extra_males,
                                        static_cast<int>(pedigree.relations.size()),
                                        static_cast<int>(pedigree.name.size())});
        // The refusal reports the average so far scaled to all pedigrees. If the first 2 of 10
        // pedigrees need 300 bytes in total and that exceeds the budget, the reported need is 300
        // / 2 × 10 = 1500.
        if (needed > budget) RefuseTooLarge(p, needed / static_cast<double>(i + 1) * static_cast<double>(p), budget);
        content_.pedigrees.push_back(std::move(pedigree));
    }
}

// Throws Failure code -1 and names the file, or "The project file" when no file name is known.
void Parser::RefuseTooLarge(long long pedigrees, double needed, double budget) const {
    throw Failure{-1, (dialogs_.file_name.empty() ? std::string("The project file") : dialogs_.file_name) +
                          " cannot be opened: there is not enough memory for its " + std::to_string(pedigrees) +
                          " pedigrees, which would take about " + MemoryText(needed) +
                          " while the file is read, more than the " + MemoryText(budget) +
                          " this computer can give them. Nothing of it was read."};
}

// A line starting "#FALSE# (#Databases:" holds the database count after its first colon and theta
// after the next colon. Any other line, and the "#TRUE#" layout, carries neither.
void Parser::DatabaseLine() {
    const int line_number = in_.LineNumber();
    const std::string line = NeedLine("the database line");
    if (StartsWith(line, "#FALSE# (#Databases:")) {
        // The number of databases decides whether "[Databases]" is read: one that is no count would
        // lose the other databases without a word.
        TextCursor l(line);
        l.SkipPast(':');
        const std::string_view word = l.PeekWord();
        // A word that does not start like a number leaves `database_count_` as it was, and reading
        // goes on to theta.
        if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word.front())) || word.front() == '-' ||
                              word.front() == '+')) {
            const auto d = l.Integer();
            const std::optional<char> next = l.Peek();
            // The count must stand alone. "3;" or "3 " pass, while "3x" is rejected.
            const bool alone = !next || *next == ' ' || *next == '\t' || *next == ';';
            if (!d || *d < 0 || *d > std::numeric_limits<int>::max() || !alone)
                MalformedAt(line_number, "the number of frequency databases", std::string(word));
            // A count of 0 is kept as 1.
            database_count_ = *d < 1 ? 1 : *d;
        }
        // This moves past the colon that comes before theta. A theta that cannot be read leaves
        // the content's theta not given.
        l.SkipPast(':');
        if (auto theta = l.Real()) {
            content_.theta = *theta;
            content_.theta_given = true;
            // CaseSystems gives this theta to the case database.
            database_theta_ = *theta;
        }
    }
    case_system_count_ = NeedCountLine("the number of allele systems");
    if (line == "#TRUE#") {
        // An older layout that stored results after the count: skip them.
        const long long pedigrees = pedigrees_read_;  // as read, also those of a DVI file that are dropped
        // Both counts are at most what an int holds, so the product fits; a count larger than the file
        // only runs into its end.
        const long long skip = (case_system_count_ + 1) * pedigrees + 6;
        for (long long i = 0; i < skip; ++i) NeedLine("the stored results of an older layout");
    }
}

// Returns one name per read allele, in the read order. A name with a leading escape byte is kept
// as written, and any other name passes through HeldAlleleName. Names that AlleleKey treats as one
// allele are grouped so that differing spellings can be spotted.
std::vector<std::string> Parser::SystemAlleleNames(const std::vector<ReadAllele>& read, const std::string& system) {
    std::vector<std::string> written, held;
    std::vector<bool> marked;
    // The names read as one allele by the rule (AlleleKey), each spelling once, in the order met.
    std::map<std::string, std::vector<std::string>> alike;
    // Pointers into the map's values stay valid as later keys are inserted, because std::map does
    // not move its nodes.
    std::vector<std::vector<std::string>*> group;
    for (const ReadAllele& a : read) {
        written.push_back(DecodeText(a.raw));
        // The writer marks a name the rule would change with a leading escape: it was held that way.
        marked.push_back(!a.raw.empty() && a.raw.front() == '\x1b');
        held.push_back(marked.back() ? written.back() : HeldAlleleName(written.back()));
        std::vector<std::string>& spellings = alike[AlleleKey(written.back())];
        if (std::find(spellings.begin(), spellings.end(), written.back()) == spellings.end())
            spellings.push_back(written.back());
        group.push_back(&spellings);
    }
    std::vector<std::string> names;
    for (std::size_t k = 0; k < read.size(); ++k) {
        const std::vector<std::string>& spellings = *group[k];
        if (spellings.size() > 1) {
            // An older file holding two spellings of one allele ("16" and "16.0", "X" and "x"): both stay as
            // written, so that the case opens and each is found as written; new imports no longer let such
            // pairs in. The user hears of every one but the first, unless the writer marked it as kept.
            if (!marked[k] && (held[k] != written[k] || spellings.front() != written[k])) {
                // The spelling named as the other one is the first spelling, or the second when
                // this allele is the first.
                const std::string& other = spellings.front() != written[k] ? spellings.front() : spellings[1];
                changes_.NoteKept(FileLine(dialogs_.file_name, read[k].line), system, written[k], other);
            }
            names.push_back(written[k]);
        } else if (held[k] != written[k]) {
            changes_.Note(FileLine(dialogs_.file_name, read[k].line), system, written[k], held[k]);
            names.push_back(held[k]);
        } else {
            names.push_back(written[k]);
        }
    }
    return names;
}

// Throws Failure code -2. CaseSystems calls this when two allele lines of one system end up with
// the same stored name, for example the same spelling written twice.
void Parser::DuplicateAllele(const std::string& system, std::string_view raw, const std::string& held,
                             int line) {
    throw Failure{-2, std::string(kDuplicateAllele) + ". " +
                          CollapsedAlleleMessage(FileLine(dialogs_.file_name, line), Shorten(system),
                                                 Shorten(DecodeText(raw)), Shorten(held))};
}

void Parser::Normalise(System& system, const std::string& where) const {
    // A system that holds no alleles yet is saved as such and has nothing to scale.
    if (system.alleles.empty() && system.silent_frequency == 0.0) return;
    std::vector<double> frequencies;
    for (const Allele& a : system.alleles) frequencies.push_back(a.frequency);
    // The silent frequency is scaled with the alleles, so that what was read sums to 1 and reads back
    // unchanged (the engines get it scaled in any case).
    frequencies.push_back(system.silent_frequency);
    // Frequencies that add up to 1 as far as the file's digits tell are taken as written; others are
    // rescaled and held as the file will give them back, so that saving the project and opening it
    // again changes none of them.
    if (!RescaleAsWritten(frequencies)) {
        double sum = 0.0;
        for (double f : frequencies) sum += f;
        RefuseAt(system.line, "the frequencies of allele system \"" + Shorten(system.name) + "\"" + where +
                                  " add up to " + FormatGeneral(sum, 6) + ", not a positive number");
    }
    // The scaled values are written back in the same order they were gathered, with the silent
    // frequency last.
    for (std::size_t i = 0; i < system.alleles.size(); ++i) system.alleles[i].frequency = frequencies[i];
    system.silent_frequency = frequencies.back();
}

void Parser::CheckRange(double range, int file_model, double rate, int line, const char* what) const {
    // The range is checked only when the file's model number is 2 or more and the rate is not
    // zero. With model 2, rate 0.001 and range 1.0, the file is rejected. With model 1, any range
    // passes.
    if (file_model < 2 || rate == 0.0 || (range > 0.0 && range < 1.0)) return;
    MalformedAt(line, std::string(what) + " strictly between 0 and 1", FormatGeneral(range, 10));
}

void Parser::CheckSecondRate(double rate2, int file_model, int line, const char* what) const {
    // Only model number 4 checks the second rate, and it accepts 0 and 1 themselves.
    if (file_model != 4 || (rate2 >= 0.0 && rate2 <= 1.0)) return;
    MalformedAt(line, std::string(what) + " from 0 to 1", FormatGeneral(rate2, 10));
}

void Parser::CaseSystems() {
    Database db;
    db.name = "New database";
    db.theta = database_theta_;
    if (LeadingNumber(version_line_) > 1.61) {
        if (NeedLine("the database flag") == "#TRUE#") db.name = NeedQuoted("the database name");
    }
    // Declared outside the loop, these keep 1e-05 for every system of a file that does not write
    // second rates.
    double female_rate2 = 1e-05, male_rate2 = 1e-05;
    for (long long i = 0; i < case_system_count_; ++i) {
        System s;
        s.line = in_.LineNumber();
        s.name = NeedQuoted("an allele system's name");
        s.female_rate = NeedProbability("the female mutation rate", true);
        s.male_rate = NeedProbability("the male mutation rate", true);
        const int female_model = NeedModel("the female mutation model");
        const int male_model = NeedModel("the male mutation model");
        // This first allele count is read only to move past its line. The count that is used comes
        // from the line before the alleles.
        NeedCountLine("the number of alleles");
        int line = in_.LineNumber();
        s.female_range = NeedRealLine("the female mutation range");
        CheckRange(s.female_range, female_model, s.female_rate, line, "the female mutation range");
        line = in_.LineNumber();
        s.male_range = NeedRealLine("the male mutation range");
        CheckRange(s.male_range, male_model, s.male_rate, line, "the male mutation range");
        // Second rates are read for version 3 and later, except when `version_zero_` is set.
        if (version_ >= 3 && !version_zero_) {
            line = in_.LineNumber();
            female_rate2 = NeedRealLine("the female second mutation rate");
            CheckSecondRate(female_rate2, female_model, line, "the female second mutation rate");
            line = in_.LineNumber();
            male_rate2 = NeedRealLine("the male second mutation rate");
            CheckSecondRate(male_rate2, male_model, line, "the male second mutation rate");
        }
        s.female_rate2 = female_rate2;
        s.male_rate2 = male_rate2;
        const std::string silent_flag = NeedWord("the silent-allele flag");
        in_.Rest();
        if (silent_flag == "#TRUE#") {
            s.silent_frequency = NeedFrequency("the silent-allele frequency", false);
            NeedLineEnd("the silent-allele frequency", FormatGeneral(s.silent_frequency, 10));
        } else {
            in_.Rest();
        }
        const long long n = NeedCount("the number of alleles");
        const std::string r = in_.Rest();
        const bool as_written = EndsWith(r, kOrderAsWritten);
        if (!r.empty()) {
            TextCursor rc(r);
            if (rc.SkipPast('=')) {
                if (auto size = rc.Integer()) {
                    if (*size < std::numeric_limits<int>::min() || *size > std::numeric_limits<int>::max())
                        Malformed("a database size", r);
                    s.database_size = static_cast<int>(*size);
                }
                if (rc.SkipPast('=')) {
                    s.dropout_probability = rc.Real().value_or(0.0);
                    if (rc.SkipPast('=')) {
                        // A minor allele frequency outside (0, 1] is ignored, and the system is
                        // then not marked as having one.
                        if (auto x = rc.Real(); x && *x > 0.0 && *x <= 1.0) {
                            s.minor_allele_frequency = *x;
                            s.has_minor_allele_frequency = true;
                        }
                    }
                }
            }
        }
        std::vector<ReadAllele> read;
        for (long long k = 1; k <= n; ++k) {
            const int line_number = in_.LineNumber();
            std::string raw = NeedQuotedRaw("an allele name");
            const double frequency = NeedFrequency("an allele frequency", false);
            NeedLineEnd("an allele frequency", FormatGeneral(frequency, 10));
            read.push_back({std::move(raw), line_number, frequency});
        }
        const std::vector<std::string> names = SystemAlleleNames(read, s.name);
        // `map[k]` gives the final one-based place of the k-th allele as written. If SortedPlace
        // orders "12", "10", "11" as 10, 11, 12, the map grows [1], then [2, 1], then [3, 1, 2].
        // Each insertion moves earlier alleles at or after its place up by one.
        std::vector<int> map;
        for (std::size_t k = 0; k < read.size(); ++k) {
            map.push_back(static_cast<int>(k) + 1);
            const std::string& name = names[k];
            for (const Allele& a : s.alleles)
                if (a.name == name) DuplicateAllele(s.name, read[k].raw, name, read[k].line);
            const std::size_t place = as_written ? s.alleles.size() : SortedPlace(s.alleles, name);
            const int q = static_cast<int>(place) + 1;
            if (place < s.alleles.size()) {
                for (std::size_t j = 0; j + 1 < map.size(); ++j)
                    if (map[j] >= q) ++map[j];
                map.back() = q;
            } else {
                map.back() = static_cast<int>(s.alleles.size()) + 1;
            }
            s.alleles.insert(s.alleles.begin() + static_cast<std::ptrdiff_t>(place), Allele{name, read[k].frequency});
        }
        // The models are stored one higher than the numbers the file gives.
        s.female_model = female_model + 1;
        s.male_model = male_model + 1;
        Normalise(s, "");
        // `position_maps_[i]` belongs to `db.systems[i]`, which ResolveCaseDna depends on.
        position_maps_.push_back(std::move(map));
        db.systems.push_back(std::move(s));
    }
    content_.databases.push_back(std::move(db));
    content_.active_database = 1;
}

// Turns each raw entry's zero-based positions into one-based ones through `position_maps_`. With
// map [3, 1, 2], an entry with system 0 and allele 0 becomes system 1, allele 3. A system or
// allele that does not exist refuses the file at that entry's line.
void Parser::ResolveCaseDna() {
    // The case database that CaseSystems built is taken from the front of the content's database
    // list.
    const Database& db = content_.databases.front();
    std::vector<int> lines;
    for (std::size_t i = 0; i < content_.persons.size(); ++i) {
        Person& person = content_.persons[i];
        lines.clear();
        for (const RawEntry& e : raw_dna_[i]) {
            lines.push_back(e.line);
            const long long s = e.system + 1;
            if (s < 1 || s > static_cast<long long>(db.systems.size()))
                RefuseAt(e.system_line, "a DNA entry of \"" + Shorten(person.name) + "\" names allele system " +
                                            std::to_string(s) + " of " + std::to_string(db.systems.size()));
            const std::vector<int>& map = position_maps_[static_cast<std::size_t>(s - 1)];
            const int allele_count = static_cast<int>(db.systems[static_cast<std::size_t>(s - 1)].alleles.size());
            auto resolve = [&](long long file_allele, int line) {
                const long long a = file_allele + 1;
                // An allele position beyond the map yields 0, which the check below refuses.
                const int mapped = (a >= 1 && a <= static_cast<long long>(map.size())) ? map[static_cast<std::size_t>(a - 1)] : 0;
                if (mapped < 1 || mapped > allele_count)
                    RefuseAt(line, "a DNA entry of \"" + Shorten(person.name) + "\" names allele " + std::to_string(a) +
                                       " of allele system \"" +
                                       Shorten(db.systems[static_cast<std::size_t>(s - 1)].name) + "\", which has " +
                                       std::to_string(allele_count));
                return mapped;
            };
            Observation obs;
            obs.system = static_cast<int>(s);
            obs.line = e.line;
            obs.allele1 = resolve(e.allele1, e.line);
            obs.allele2 = resolve(e.allele2, e.allele2_line);
            obs.alleles = {obs.allele1, obs.allele2};
            obs.peak1 = e.peak1;
            obs.peak2 = e.peak2;
            person.dna.push_back(std::move(obs));
        }
        // `lines` holds each entry's line number, in the same order as `person.dna`, for
        // KeepLaterTypings.
        KeepLaterTypings(person.name, person.dna, lines);
    }
}

}  // namespace project_file::parsing
