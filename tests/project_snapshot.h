#pragma once
// The whole project as text, for tests that must show an action changed nothing: a refused
// import, a question answered No, a cancelled dialog. Every list, record, setting and stored
// result the project holds is written, numbers exactly (%.17g), so any change shows as a
// differing line. Caches that are rebuilt from the lists (frequency vectors, engine positions)
// are left out; so is the engines' state, which the mirroring tests check on their own.

#include <cstdio>
#include <string>
#include <vector>

#include "core/project/calculation_parameters.h"
#include "core/project/project_data.h"

namespace snapshot_detail {

inline std::string Num(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}
inline std::string Num(int v) { return std::to_string(v); }
inline std::string Num(long long v) { return std::to_string(v); }
inline std::string Num(unsigned long long v) { return std::to_string(v); }
inline std::string Flag(bool v) { return v ? "1" : "0"; }

template <class T>
std::string Numbers(const std::vector<T>& values) {
    std::string text;
    for (const T& v : values) text += " " + Num(v);
    return text;
}
inline std::string Flags(const std::vector<bool>& values) {
    std::string text;
    for (bool v : values) text += v ? '1' : '0';
    return text;
}

inline void Typings(const ItemList<DnaObservation>& list, const std::string& indent, std::string& out) {
    for (const DnaObservation& o : list) {
        out += indent + "typing s" + Num(o.system) + " " + Num(o.allele1) + "/" + Num(o.allele2) + " names '" +
               o.allele1_name + "'/'" + o.allele2_name + "' alleles" + Numbers(o.alleles) + " dropout " +
               Flag(o.dropout) + " heights " + Num(o.peak_height1) + "," + Num(o.peak_height2) + "\n";
    }
}

inline void Person(const PersonRecord& p, const std::string& indent, std::string& out) {
    out += indent + "person '" + p.name + "' category '" + p.category + "' db " + Num(p.database) + " year " +
           Num(p.year_of_birth) + " sex " + Num(p.sex) + " child " + Flag(p.is_child) + " simulate " +
           Flag(p.include_in_simulation) + " dropout " + Flag(p.consider_dropout) + " mixture " +
           Flag(p.mixture) + " packed " + Flag(p.packed) + "\n";
    // A packed person's typings are read back through the same door every caller uses.
    const auto typings = p.CopyDnaList();
    Typings(*typings, indent + "  ", out);
    if (!p.simulated_dna.IsEmpty()) {
        out += indent + "  simulated\n";
        Typings(p.simulated_dna, indent + "    ", out);
    }
    for (const PersonRecord& c : p.known_contributors) Person(c, indent + "  contributor ", out);
}

inline void Persons(const char* title, const ItemList<PersonRecord>& list, std::string& out) {
    out += std::string(title) + " (" + Num(list.GetCount()) + ")\n";
    for (const PersonRecord& p : list) Person(p, "  ", out);
}

inline void Relations(const ItemList<RelationRecord>& list, const std::string& indent, std::string& out) {
    out += indent + "relations";
    for (const RelationRecord& r : list)
        out += " " + Num(r.parent) + ">" + Num(r.child) + (r.direct ? "=" : "");
    out += "\n";
}

inline void Pedigree(const PedigreeRecord& p, const std::string& indent, std::string& out) {
    out += indent + "pedigree '" + p.name + "' match '" + p.match_name + "' hypothesis '" + p.hypothesis_name +
           "' relationship '" + p.relationship + "' profile " + Num(p.profile_position) + " candidate " +
           Num(p.candidate_position) + " family " + Num(p.family_position) + " unidentified " +
           Num(p.unidentified_position) + " template " + Num(p.template_position) + " confirmed " +
           Flag(p.confirmed_template) + " quick " + Flag(p.quick_scan_match) + " direct " +
           Num(p.direct_match_count) + " extras " + Num(p.extra_females) + "f" + Num(p.extra_males) + "m" +
           " lnL " + Num(p.ln_likelihood) + " prior " + Num(p.prior) + (p.prior_set ? "(set)" : "") +
           " posterior " + Num(p.posterior) + " lr " + Num(p.lr) + " sex " + Num(p.match_sex) + " index " +
           Num(p.index) + " used " + Num(p.systems_used) + " systems " + Num(p.system_count) + " reference " +
           Flag(p.reference) + "\n";
    out += indent + "  per-system L" + Numbers(p.system_likelihoods) + " LR" + Numbers(p.system_lrs) + " ref" +
           Numbers(p.reference_likelihoods) + " excl " + Flags(p.excluding_systems) + " used " +
           Flags(p.used_systems) + "\n";
    Relations(p.relations, indent + "  ", out);
    for (const PersonRecord& x : p.extra_female_persons) Person(x, indent + "  extra ", out);
    for (const PersonRecord& x : p.extra_male_persons) Person(x, indent + "  extra ", out);
    if (p.simulation.rows > 0)
        out += indent + "  simulation " + Num(p.simulation.rows) + "x" + Num(p.simulation.columns) +
               Numbers(p.simulation.log_likelihoods) + "\n";
}

inline void Pedigrees(const char* title, const ItemList<PedigreeRecord>& list, std::string& out) {
    out += std::string(title) + " (" + Num(list.GetCount()) + ")\n";
    for (const PedigreeRecord& p : list) Pedigree(p, "  ", out);
}

inline void System(const AlleleSystem& s, std::string& out) {
    out += "  system '" + s.name + "' rates " + Num(s.female_rate) + "," + Num(s.male_rate) + " models " +
           Num(s.female_model) + "," + Num(s.male_model) + " ranges " + Num(s.female_range) + "," +
           Num(s.male_range) + " second " + Num(s.female_second_rate) + "," + Num(s.male_second_rate) +
           " matrices " + Flag(s.female_matrix != nullptr) + Flag(s.male_matrix != nullptr) + " dropout " +
           Num(s.dropout_probability) + " size " + Num(s.database_size) + " silent " + Num(s.silent_frequency) +
           " included " + Flag(s.included) + " maf " + Num(s.minor_allele_frequency) + "\n";
    for (const AlleleRecord& a : s.alleles) out += "    allele '" + a.name + "' " + Num(a.frequency) + "\n";
}

inline void Parameters(const CalculationParameters& c, std::string& out) {
    out += "parameters theta " + Num(c.theta) + " promiscuity " + Num(c.promiscuity) + " generation " +
           Num(c.generation_parameter) + " max " + Num(c.max_generations) + " inbreeding " + Num(c.inbreeding) +
           " case-dna " + Flag(c.use_case_dna) + " typing-error " + Num(c.typing_error) + " dropout " +
           Num(c.dropout) + " drop-in " + Num(c.drop_in) + " theta-d12-vwa " + Num(c.theta_d12_vwa) +
           " extras " + Num(c.extra_females) + "f" + Num(c.extra_males) + "m display " +
           Num(c.display_likelihood) + Num(c.display_prior) + Num(c.display_posterior) + Num(c.display_lr) +
           " statistics " + Num(c.show_median) + Num(c.show_mean) + Num(c.show_max) + Num(c.show_min) +
           Num(c.show_5) + Num(c.show_1) + Num(c.show_99) + Num(c.show_95) + Num(c.show_stdev) + "\n";
}

inline void BlindMatches(const BlindMatchList& list, std::string& out) {
    out += "blind matches (" + Num(list.GetCount()) + ")\n";
    for (const BlindMatch& m : list.Matches())
        out += "  " + Num(static_cast<int>(m.person1)) + "-" + Num(static_cast<int>(m.person2)) + " kind " +
               Num(static_cast<int>(m.kind)) + " lr " + Num(m.lr) + "\n";
}

inline void FamilialMatches(const FamilialMatchList& list, std::string& out) {
    out += "familial matches (" + Num(list.GetCount()) + ")" + (list.HasSearch() ? " searched" : "") + "\n";
    for (const FamilialMatch& m : list.Matches())
        out += "  " + Num(static_cast<int>(m.profile)) + "-" + Num(static_cast<int>(m.candidate)) + " kind " +
               Num(static_cast<int>(m.relationship)) + " sex " + Num(static_cast<int>(m.gender)) + " lr " +
               Num(m.lr) + " counts " + Num(static_cast<int>(m.excluding)) + "," +
               Num(static_cast<int>(m.overlapping)) + "," + Num(static_cast<int>(m.direct_low)) + "\n";
}

}  // namespace snapshot_detail

// Everything the project holds, one line per record.
inline std::string WholeProjectSnapshot(const ProjectData& project) {
    using namespace snapshot_detail;
    std::string out;
    out += "name '" + project.name + "' path '" + project.file_path + "' version '" + project.version + "' mode " +
           Num(project.mode) + " modified " + Flag(project.modified) + " saved-under-name " +
           Flag(project.saved_under_name) + "\n";
    out += "notes '" + project.notes + "'\n";
    out += "active database " + Num(project.active_database) + "\n";
    for (const FrequencyDatabase& db : project.databases) {
        out += "database '" + db.name + "' theta " + Num(db.theta) + "\n";
        for (const AlleleSystem& s : db.systems) System(s, out);
    }
    if (const CalculationParameters* c = project.GetParameters()) Parameters(*c, out);
    Persons("case persons", project.persons, out);
    out += "known";
    Relations(project.known_relations, " ", out);
    Pedigrees("case pedigrees", project.pedigrees, out);
    Persons("unidentified persons", project.unidentified_persons, out);
    for (const ReferenceFamily& f : project.reference_families) {
        out += "family '" + f.name + "' state " + Num(f.state) + "\n";
        for (const PersonRecord& p : f.persons) Person(p, "  ", out);
        for (const PedigreeRecord& p : f.pedigrees) snapshot_detail::Pedigree(p, "  ", out);
    }
    Pedigrees("dvi matches", project.dvi_matches, out);
    Persons("older dvi reference persons", project.dvi_reference_persons, out);
    Pedigrees("older dvi pedigrees", project.dvi_pedigrees, out);
    out += "older dvi";
    Relations(project.dvi_relations, " ", out);
    out += "older dvi second";
    Relations(project.dvi_second_relations, " ", out);
    Pedigrees("older dvi results", project.dvi_results, out);
    Persons("familial database", project.fs_database, out);
    Persons("familial profiles", project.fs_profiles, out);
    BlindMatches(project.blind_search_matches, out);
    FamilialMatches(project.fs_matches, out);
    out += "search threshold " + Num(project.lr_threshold) + " versus " + Num(project.versus_code) + " names";
    for (const std::string& n : project.relation_names) out += " '" + n + "'";
    out += "\n";
    out += "dvi limit " + Num(project.dvi_match_limit) + " kind " + Num(project.dvi_limit_kind) + " case-size " +
           Num(project.dvi_case_size) + " use-list " + Flag(project.dvi_use_list) + " quick " +
           Flag(project.quick_search) + " mismatches " + Num(project.allowed_mismatches) + "\n";
    out += "simulation valid " + Flag(project.simulation_results_valid) + " n " +
           Num(project.number_of_simulations) + " seed " + Num(project.simulation_seed) + " random " +
           Flag(project.random_seed) + " raw " + Flag(project.save_raw_data) + " genotypes " +
           Flag(project.save_genotype_data) + " complete " + Flag(project.save_complete_data) + "\n";
    out += "dropout logistic " + Flag(project.logistic_dropout) + " beta " + Num(project.beta0) + "," +
           Num(project.beta1) + " sweep " + Num(project.dropout_lower) + ".." + Num(project.dropout_higher) +
           " step " + Num(project.dropout_step) + " file '" + project.dropout_output_file + "'\n";
    out += "force-maf " + Flag(project.force_minor_allele_frequency) + " decimals " + Num(project.decimals) + "\n";
    return out;
}

// Empty when two snapshots agree; otherwise their first differing line, each side's, with its number.
inline std::string SnapshotDifference(const std::string& a, const std::string& b) {
    std::size_t at = 0, line = 1;
    for (;;) {
        const std::size_t end_a = a.find('\n', at), end_b = b.find('\n', at);
        const std::string x = at < a.size() ? a.substr(at, end_a - at) : "(no line)";
        const std::string y = at < b.size() ? b.substr(at, end_b - at) : "(no line)";
        if (x != y) return "line " + std::to_string(line) + ": \"" + x + "\" against \"" + y + "\"";
        if (end_a == std::string::npos || end_b == std::string::npos) return {};
        at = end_a + 1;
        ++line;
    }
}

// Every relation of the case, the known ones and each pedigree's, each end named by its person's
// name or as an extra person ("extra 1", ..): a new person moves the extras' engine positions, and
// this text shows whether the relations still join the same persons.
inline std::string RelationsByName(const ProjectData& project) {
    const int named = project.persons.GetCount();
    auto name = [&](int index) {
        return index < named ? project.persons.GetAt(index + 1)->name : "extra " + std::to_string(index - named + 1);
    };
    std::string text = "known:";
    for (const RelationRecord& r : project.known_relations) text += " " + name(r.parent) + ">" + name(r.child);
    for (const PedigreeRecord& p : project.pedigrees) {
        text += "\n" + p.name + ":";
        for (const RelationRecord& r : p.relations) text += " " + name(r.parent) + ">" + name(r.child);
    }
    return text;
}
