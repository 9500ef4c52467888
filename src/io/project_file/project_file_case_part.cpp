#include "io/project_file/project_file_parser_parts.h"

namespace project_file::parsing {

void Parser::PersonBlock() {
    const long long n = NeedCount("the number of persons");
    in_.Rest();
    for (long long i = 0; i < n; ++i) {
        Person person;
        person.name = NeedQuoted("a person's name");
        NeedLine("the year-of-birth flag");
        person.year = NeedInt("the year of birth");
        const std::string year_rest = in_.Rest();
        person.consider_dropout = year_rest.size() >= 20 && year_rest.compare(1, 19, "(Consider dropouts)") == 0;
        person.is_child = NeedWord("the is-child flag") == "#TRUE#";
        in_.Rest();
        person.sex = NeedLine("the sex flag") == "#TRUE#" ? 1 : 0;
        const long long m = NeedCount("the number of DNA entries");
        const std::string count_rest = in_.Rest();
        const bool peaks = count_rest.size() >= 15 && count_rest.compare(1, 14, "(Peak heights)") == 0;
        if (peaks) content_.peak_heights = true;
        std::vector<RawEntry> entries;
        for (long long k = 0; k < m; ++k) {
            RawEntry e{};
            e.line = in_.LineNumber();
            e.allele1 = NeedInteger("an allele position");
            std::string rest = in_.Rest();
            if (peaks) e.peak1 = TextCursor(rest).Real().value_or(0.0);
            e.allele2 = NeedInteger("an allele position");
            rest = in_.Rest();
            if (peaks) e.peak2 = TextCursor(rest).Real().value_or(0.0);
            e.system = NeedInteger("a system position");
            in_.Rest();
            entries.push_back(e);
        }
        raw_dna_.push_back(std::move(entries));
        content_.persons.push_back(std::move(person));
    }
}

void Parser::KnownRelations() {
    NeedLine("the line \"Known relations\"");
    NeedLine("a line 0");
    NeedLine("a line 0");
    const long long r = NeedCount("the number of known relations");
    in_.Rest();
    const long long persons = static_cast<long long>(content_.persons.size());
    for (long long i = 0; i < r; ++i) {
        const long long parent = NeedInteger("a parent index");
        in_.Rest();
        const long long child = NeedInteger("a child index");
        in_.Rest();
        // The known relations of a DVI file name case persons that the file does not hold.
        if (is_dvi_) continue;
        if (parent < 0 || parent >= persons || child < 0 || child >= persons || parent == child)
            Malformed("a known relation between two different persons of the " + std::to_string(persons) + " persons",
                      std::to_string(parent) + " " + std::to_string(child));
        content_.known_relations.push_back({static_cast<int>(parent), static_cast<int>(child), false});
    }
}

void Parser::Pedigrees() {
    const long long p = NeedCount("the number of pedigrees");
    in_.Rest();
    pedigrees_read_ = p;
    const long long persons = static_cast<long long>(content_.persons.size());
    for (long long i = 0; i < p; ++i) {
        Pedigree pedigree;
        NeedLine("the pedigree number");
        pedigree.name = NeedQuoted("a pedigree name");
        const long long f = NeedInteger("the number of extra females");
        in_.Rest();
        const long long m = NeedInteger("the number of extra males");
        in_.Rest();
        if (f < 0 || m < 0 || f > kMaxExtraPersons || m > kMaxExtraPersons)
            Malformed("numbers of extra persons from 0 to " + std::to_string(kMaxExtraPersons),
                      std::to_string(f) + " " + std::to_string(m));
        pedigree.extra_females = static_cast<int>(f);
        pedigree.extra_males = static_cast<int>(m);
        const long long k = NeedCount("the number of relations");
        in_.Rest();
        const long long total = persons + f + m;
        for (long long j = 0; j < k; ++j) {
            const long long parent = NeedInteger("a parent index");
            const std::string rest = in_.Rest();
            const bool direct = rest.size() >= 9 && rest.compare(1, 8, "(Direct)") == 0;
            const long long child = NeedInteger("a child index");
            in_.Rest();
            if (is_dvi_) continue;
            if (parent < 0 || parent >= total || child < 0 || child >= total || parent == child)
                Malformed("a relation between two different persons of the " + std::to_string(total) +
                              " persons of the pedigree",
                          std::to_string(parent) + " " + std::to_string(child));
            bool known = false;
            for (const Relation& r : content_.known_relations)
                if (r.parent == parent && r.child == child) known = true;
            if (!known) pedigree.relations.push_back({static_cast<int>(parent), static_cast<int>(child), direct});
        }
        if (!is_dvi_) content_.pedigrees.push_back(std::move(pedigree));
    }
}

void Parser::DatabaseLine() {
    const std::string line = NeedLine("the database line");
    case_system_count_ = NeedCount("the number of allele systems");
    if (line == "#TRUE#") {
        // An older layout that stored results after the count: skip them.
        in_.Rest();
        const long long pedigrees = pedigrees_read_;  // as read, also those of a DVI file that are dropped
        // Both counts are at most what an int holds, so the product fits; a count larger than the file
        // only runs into its end.
        const long long skip = (case_system_count_ + 1) * pedigrees + 6;
        for (long long i = 0; i < skip; ++i) NeedLine("the stored results of an older layout");
    } else if (StartsWith(line, "#FALSE# (#Databases:")) {
        TextCursor l(line);
        l.SkipPast(':');
        const long long d = l.Integer().value_or(1);
        database_count_ = d < 1 ? 1 : d;
        l.SkipPast(':');
        if (auto theta = l.Real()) {
            content_.theta = *theta;
            content_.theta_given = true;
            database_theta_ = *theta;
        }
        in_.Rest();
    } else {
        in_.Rest();
    }
}

std::vector<std::string> Parser::SystemAlleleNames(const std::vector<ReadAllele>& read, const std::string& system) {
    std::vector<std::string> written, held;
    std::vector<bool> marked;
    // The names read as one allele by the rule (AlleleKey), each spelling once, in the order met.
    std::map<std::string, std::vector<std::string>> alike;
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

void Parser::DuplicateAllele(const std::string& system, std::string_view raw, const std::string& held,
                             int line) {
    throw Failure{-2, std::string(kDuplicateAllele) + ". " +
                          CollapsedAlleleMessage(FileLine(dialogs_.file_name, line), Shorten(system),
                                                 Shorten(DecodeText(raw)), Shorten(held))};
}

void Parser::Normalise(System& system, const std::string& where) {
    // A system that holds no alleles yet is saved as such and has nothing to scale.
    if (system.alleles.empty() && system.silent_frequency == 0.0) return;
    double sum = system.silent_frequency;
    for (const Allele& a : system.alleles) sum += a.frequency;
    if (!(sum > 0.0) || !std::isfinite(sum))
        throw Failure{-1, "Malformed project file: the frequencies of allele system \"" + Shorten(system.name) +
                              "\"" + where + " add up to " + FormatGeneral(sum, 6) + ", not a positive number"};
    for (Allele& a : system.alleles) a.frequency /= sum;
    // The silent frequency is scaled with the alleles, so that what was read sums to 1 and reads back
    // unchanged (the engines get it scaled in any case).
    system.silent_frequency /= sum;
}

void Parser::CaseSystems() {
    Database db;
    db.name = "New database";
    db.theta = database_theta_;
    if (LeadingNumber(version_line_) > 1.61) {
        if (NeedLine("the database flag") == "#TRUE#") db.name = NeedQuoted("the database name");
    }
    double female_rate2 = 1e-05, male_rate2 = 1e-05;
    for (long long i = 0; i < case_system_count_; ++i) {
        System s;
        system_lines_.resize(1);
        system_lines_[0].push_back(in_.LineNumber());
        s.name = NeedQuoted("an allele system's name");
        s.female_rate = NeedReal("the female mutation rate");
        in_.Rest();
        s.male_rate = NeedReal("the male mutation rate");
        in_.Rest();
        const int female_model = NeedInt("the female mutation model");
        in_.Rest();
        const int male_model = NeedInt("the male mutation model");
        in_.Rest();
        NeedInteger("the number of alleles");
        in_.Rest();
        s.female_range = NeedReal("the female mutation range");
        in_.Rest();
        s.male_range = NeedReal("the male mutation range");
        if (version_ >= 3 && !version_zero_) {
            in_.Rest();
            female_rate2 = NeedReal("the female second mutation rate");
            in_.Rest();
            male_rate2 = NeedReal("the male second mutation rate");
        }
        s.female_rate2 = female_rate2;
        s.male_rate2 = male_rate2;
        in_.Rest();
        const std::string silent_flag = NeedWord("the silent-allele flag");
        in_.Rest();
        if (silent_flag == "#TRUE#") s.silent_frequency = NeedReal("the silent-allele frequency");
        in_.Rest();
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
            const std::string line = NeedLine("an allele name");
            if (line.size() < 3) break;  // the format's end of an allele list
            if (line.front() == '"' && line.back() != '"') Malformed("an allele name in quotes", line);
            const double frequency = NeedReal("an allele frequency");
            in_.Rest();
            read.push_back({QuotedText(line), line_number, frequency});
        }
        const std::vector<std::string> names = SystemAlleleNames(read, s.name);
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
        s.female_model = female_model + 1;
        s.male_model = male_model + 1;
        Normalise(s, "");
        position_maps_.push_back(std::move(map));
        db.systems.push_back(std::move(s));
    }
    content_.databases.push_back(std::move(db));
    content_.active_database = 1;
}

void Parser::ResolveCaseDna() {
    const Database& db = content_.databases.front();
    std::vector<int> lines;
    for (std::size_t i = 0; i < content_.persons.size(); ++i) {
        Person& person = content_.persons[i];
        lines.clear();
        for (const RawEntry& e : raw_dna_[i]) {
            lines.push_back(e.line);
            const long long s = e.system + 1;
            if (s < 1 || s > static_cast<long long>(db.systems.size()))
                throw Failure{-1, "Malformed project file: a DNA entry of \"" + Shorten(person.name) +
                                      "\" names allele system " + std::to_string(s) + " of " +
                                      std::to_string(db.systems.size())};
            const std::vector<int>& map = position_maps_[static_cast<std::size_t>(s - 1)];
            const int allele_count = static_cast<int>(db.systems[static_cast<std::size_t>(s - 1)].alleles.size());
            auto resolve = [&](long long file_allele) {
                const long long a = file_allele + 1;
                const int mapped = (a >= 1 && a <= static_cast<long long>(map.size())) ? map[static_cast<std::size_t>(a - 1)] : 0;
                if (mapped < 1 || mapped > allele_count)
                    throw Failure{-1, "Malformed project file: a DNA entry of \"" + Shorten(person.name) +
                                          "\" names allele " + std::to_string(a) + " of allele system \"" +
                                          Shorten(db.systems[static_cast<std::size_t>(s - 1)].name) + "\", which has " +
                                          std::to_string(allele_count)};
                return mapped;
            };
            Observation obs;
            obs.system = static_cast<int>(s);
            obs.allele1 = resolve(e.allele1);
            obs.allele2 = resolve(e.allele2);
            obs.alleles = {obs.allele1, obs.allele2};
            obs.peak1 = e.peak1;
            obs.peak2 = e.peak2;
            person.dna.push_back(std::move(obs));
        }
        KeepLaterTypings(person.name, person.dna, lines);
    }
}

}  // namespace project_file::parsing
