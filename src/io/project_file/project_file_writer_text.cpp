#include "io/project_file/project_file_writer_text.h"

#include <algorithm>
#include <map>

#include "core/files/file_writer.h"
#include "core/project/allele_name.h"
#include "io/project_file/project_file_allele_order.h"
#include "io/project_file/project_file_output.h"
#include "io/project_file/project_file_text.h"

namespace project_file {
namespace {

// Project models 1..6 become 0..5 in the file; an unset model (0) is written as the simplest one so that
// the file stays readable.
int FileModel(int model) { return std::max(model, 1) - 1; }

void WriteSystem(const System& system, TextOutput& out) {
    out.Line(Quoted(system.name));
    out.Line(out.Real(system.female_rate));
    out.Line(out.Real(system.male_rate));
    out.Line(std::to_string(FileModel(system.female_model)));
    out.Line(std::to_string(FileModel(system.male_model)));
    out.Line(std::to_string(system.alleles.size()));
    out.Line(system.female_model < 2 ? "0.1" : out.Real(system.female_range));
    out.Line(system.male_model < 2 ? "0.1" : out.Real(system.male_range));
    out.Line(system.female_model < 4 ? "0.0" : out.Real(system.female_rate2));
    out.Line(system.male_model < 4 ? "0.0" : out.Real(system.male_rate2));
    out.Line(Flag(system.silent_frequency != 0.0));
    if (system.silent_frequency != 0.0) {
        out.FrequenciesStart();
        out.Line(out.Real(system.silent_frequency));
    } else {
        out.Line("0");
    }
    out.Line(std::to_string(system.alleles.size()) + "\t(DatabaseSize = " + std::to_string(system.database_size) +
             " , Dropout probability = " + out.Real(system.dropout_probability) +
             " , Minor allele frequency = " + out.Real(system.minor_allele_frequency) + " )" +
             (SortedReadingKeepsOrder(system.alleles) ? "" : std::string(kOrderAsWritten)));
    const std::vector<bool> kept = KeptLookAlikes(system.alleles);
    for (std::size_t k = 0; k < system.alleles.size(); ++k) {
        const Allele& allele = system.alleles[k];
        // A quoted line shorter than three characters ends the allele list on reading: an empty name is
        // written as ESC "e", which reads back as nothing.
        out.Line(allele.name.empty() ? "\"\x1b" "e\"" : "\"" + AlleleNameText(allele.name, false, kept[k]) + "\"");
        out.FrequenciesStart();
        out.Line(out.Real(allele.frequency));
    }
}

void WritePerson(const Person& person, const Database* db, bool peaks, TextOutput& out) {
    out.Line(Quoted(person.name));
    out.Line(Flag(person.year != -1));
    out.Line(std::to_string(person.year) + (person.consider_dropout ? "\t(Consider dropouts)" : ""));
    out.Line(Flag(person.is_child));
    out.Line(Flag(person.sex != 0));
    std::vector<const Observation*> written;
    for (const Observation& obs : person.dna)
        if (db != nullptr && ObservationWritable(*db, obs, false)) written.push_back(&obs);
    out.Line(std::to_string(written.size()) + (peaks ? "\t(Peak heights)" : ""));
    for (const Observation* obs : written) {
        out.Line(std::to_string(obs->allele1 - 1) + (peaks ? " " + out.Real(obs->peak1) : ""));
        out.Line(std::to_string(obs->allele2 - 1) + (peaks ? " " + out.Real(obs->peak2) : ""));
        out.Line(std::to_string(obs->system - 1));
    }
}

}  // namespace

std::string TextOutput::Real(double value) const { return FormatGeneral(value, digits_); }

void TextOutput::WriteBuffered() {
    if (!failed_ && !out_.empty()) failed_ = !file_->Write(out_);
    out_.clear();
}

bool TextOutput::Finish() {
    if (file_ != nullptr) WriteBuffered();
    return !failed_;
}

std::string AlleleNameText(std::string_view name, bool escape_tab, bool kept) {
    std::string encoded = EncodeText(name, escape_tab);
    // A name the reader would bring to its held form is marked with a leading escape (ESC "e" stands for
    // nothing), which tells the reader to keep it as written.
    if ((kept || !IsHeldAlleleName(name)) && (encoded.empty() || encoded.front() != '\x1b'))
        encoded.insert(0, "\x1b" "e");
    return encoded;
}

std::vector<bool> KeptLookAlikes(const std::vector<Allele>& alleles) {
    std::map<std::string, int> count;
    std::vector<std::string> keys;
    for (const Allele& allele : alleles) ++count[keys.emplace_back(AlleleKey(allele.name))];
    std::vector<bool> kept;
    for (const std::string& key : keys) kept.push_back(count[key] > 1);
    return kept;
}

std::string Quoted(std::string_view text) { return "\"" + EncodeText(text) + "\""; }

const char* Flag(bool value) { return value ? "#TRUE#" : "#FALSE#"; }

std::string KeyValue(std::string_view key, std::string_view text) {
    return std::string(key) + " " + EncodeText(text);
}

const System* SystemAt(const Database& db, int position) {
    if (position < 1 || position > static_cast<int>(db.systems.size())) return nullptr;
    return &db.systems[static_cast<std::size_t>(position - 1)];
}

bool ObservationWritable(const Database& db, const Observation& obs, bool all_alleles) {
    const System* system = SystemAt(db, obs.system);
    if (system == nullptr) return false;
    const int n = static_cast<int>(system->alleles.size());
    auto valid = [n](int a) { return a >= 1 && a <= n; };
    if (!valid(obs.allele1) || !valid(obs.allele2)) return false;
    if (all_alleles) {
        if (obs.alleles.size() < 2) return false;
        for (int a : obs.alleles)
            if (!valid(a)) return false;
    }
    return true;
}

const Database* ActiveDatabase(const Content& content) {
    if (content.active_database < 1 || content.active_database > static_cast<int>(content.databases.size()))
        return nullptr;
    return &content.databases[static_cast<std::size_t>(content.active_database - 1)];
}

std::string RenderProjectFile(const Content& content) {
    TextOutput out;
    WriteProjectText(content, out);
    return out.Text();
}

void WriteProjectText(const Content& content, TextOutput& out, const ProfileSource* familial_database) {
    const Database* db = ActiveDatabase(content);
    out.Line("\"Output from Genarium, version " + content.version + "\"");
    out.Line("\"DO NOT EDIT!\"");
    out.Line(content.version + (content.mode == kModeDvi ? " (DVI)" : content.mode == kModeFamilial ? " (FS)" : ""));
    out.Line(Quoted(content.notes));

    out.Line(std::to_string(content.persons.size()));
    for (const Person& person : content.persons) WritePerson(person, db, content.peak_heights, out);

    out.Line("\"Known relations\"");
    out.Line("0");
    out.Line("0");
    out.Line(std::to_string(content.known_relations.size()));
    for (const Relation& r : content.known_relations) {
        out.Line(std::to_string(r.parent));
        out.Line(std::to_string(r.child));
    }

    out.Line(std::to_string(content.pedigrees.size()));
    for (std::size_t k = 0; k < content.pedigrees.size(); ++k) {
        const Pedigree& p = content.pedigrees[k];
        out.Line(std::to_string(k));
        out.Line(Quoted(p.name));
        out.Line(std::to_string(p.extra_females));
        out.Line(std::to_string(p.extra_males));
        out.Line(std::to_string(p.relations.size()));
        for (const Relation& r : p.relations) {
            out.Line(std::to_string(r.parent) + (r.direct ? "\t(Direct)" : ""));
            out.Line(std::to_string(r.child));
        }
    }

    out.Line("#FALSE# (#Databases: " + std::to_string(content.databases.size()) +
             " ;Theta/Kinship/Fst: " + out.Real(content.theta) + " )");
    if (db != nullptr) {
        out.Line(std::to_string(db->systems.size()));
        out.Line("#TRUE#");
        out.Line(Quoted(db->name));
        for (const System& system : db->systems) WriteSystem(system, out);
    } else {
        out.Line("0");
        out.Line("#TRUE#");
        out.Line(Quoted(""));
    }

    WriteDatabasesSection(content, out);
    if (content.mode == kModeDvi) WriteDviSections(content, out);
    if (content.mode == kModeFamilial) WriteFamilialSection(content, familial_database, out);
    WriteMatricesSection(content, out);
}

}  // namespace project_file
