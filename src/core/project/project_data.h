#pragma once
// ProjectData: one whole project: the case, the frequency databases, the data of the DVI module,
// blind search and familial searching, their settings, the calculation parameters and two
// likelihood engines (the case engine, and a second one for DVI and the searches).
//
// Dialogs and importers edit the lists in place; every change the engines must see goes through
// the mirroring operations below or the edit functions of case_edits.h.
//
// Positions: list positions and the system, allele and database positions of the records are
// 1-based (0 = none); engine positions are 0-based (a record's list position minus one).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/project/allele_system.h"
#include "core/project/blind_match_list.h"
#include "core/project/calculation_parameters.h"
#include "core/project/case_results_stamp.h"
#include "core/project/familial_match_list.h"
#include "core/project/frequency_database.h"
#include "core/project/item_list.h"
#include "core/project/pedigree_record.h"
#include "core/project/person_record.h"
#include "core/project/reference_family.h"
#include "core/project/relation_record.h"
#include "core/project/user_messages.h"

struct kinship_engine;

// Owns one engine: engine_clear then release.
struct EngineDeleter {
    void operator()(kinship_engine* engine) const;
};
using EnginePtr = std::unique_ptr<kinship_engine, EngineDeleter>;
// A new initialised engine.
EnginePtr MakeEngine();

class ProjectData {
public:
    ProjectData();
    ~ProjectData();
    ProjectData(const ProjectData&) = delete;
    ProjectData& operator=(const ProjectData&) = delete;

    // Empties the project in place (both engines, every list, the parameters); keeps the active
    // database position, the modified mark and the tool settings listed in the class.
    void Reset();
    // Replaces both engines by new empty ones; nothing else changes.
    void RecreateEngines();

    // flag 0: the case engine; 1: the second engine.
    kinship_engine* GetEngine(int flag = 0) const;
    // flag 0: the case pedigrees; 1: the older DVI pedigrees.
    ItemList<PedigreeRecord>* GetPedigreeList(int flag);
    const ItemList<PedigreeRecord>* GetPedigreeList(int flag) const;
    // The DNA importers' kinds: 1 case persons, 2 unidentified persons, 4 familial-search database,
    // 5 familial-search profiles, 7 the import target (may be null), anything else the older DVI
    // reference persons.
    ItemList<PersonRecord>* GetPersonList(int kind);
    const ItemList<PersonRecord>* GetPersonList(int kind) const;
    // The active database, or null when the active position names none.
    FrequencyDatabase* GetActiveDatabase() const;
    // The systems of the active database, or null.
    ItemList<AlleleSystem>* GetActiveSystems() const;

    CalculationParameters* GetParameters() const { return parameters.Get(); }
    CalculationParametersHolder* GetParametersHolder() { return &parameters; }

    std::string GetName() const { return name; }
    void SetName(const std::string& text) { name = text; }
    std::string GetCaseNotes() const { return notes; }
    void SetCaseNotes(const std::string& text) { notes = text; }
    std::string GetFilePath() const { return file_path; }
    void SetFilePath(const std::string& text) { file_path = text; }
    std::string GetVersion() const { return version; }
    std::string GetDropoutOutputFile() const { return dropout_output_file; }
    void SetDropoutOutputFile(const std::string& text) { dropout_output_file = text; }
    bool IsModified() const { return modified; }
    void SetModified() { modified = true; }
    int GetMode() const { return mode; }
    void SetMode(int m) { mode = m; }

    // Stores the threshold unless it is -1.0 and the versus code unless it is -1; always replaces
    // the relation names.
    void SetSearchOptions(double threshold, int versus, const std::vector<std::string>& names);
    // Removes the simulated DNA of every extra person of every case pedigree.
    void ClearExtraPersonSimulatedDna();

    // ---- Mirroring into the engines (project_mirroring.cpp) ----

    // Makes database n (1-based) active: every stored typing of every person list is carried over
    // to the new database's systems by system and allele name (ignoring letter case), asking once
    // per system and allele the new database lacks; the engines are rebuilt from the project.
    // A typing whose system the new database lacks, or whose allele the user did not add, is
    // removed. When the new database or the case cannot be entered into an engine, a message is
    // shown, nothing changes and the result is false. n = 0 or a position beyond the list does
    // nothing (result true for 0, false beyond). Messages and the new-allele question go through
    // `user`; when an allele is missing and no one can be asked, the switch is refused (false).
    bool SwitchDatabase(int n, const UserMessages& user = {});
    // The same with only an asker (messages are kept in no one's sight).
    bool SwitchDatabase(int n, const NewAlleleAsker& ask) { return SwitchDatabase(n, UserMessages::Asking(ask)); }
    // Removes database n: first switches to the database that remains first afterwards (adding
    // "Untitled database" when n is the only one); afterwards database 1 is active. When that
    // switch is refused nothing is removed and the result is false.
    bool RemoveDatabase(int n, const UserMessages& user = {});
    bool RemoveDatabase(int n, const NewAlleleAsker& ask) { return RemoveDatabase(n, UserMessages::Asking(ask)); }
    // Re-enters every system of the active database into both engines (frequencies renormalised
    // and stored back) and the case persons' genotypes into the case engine. Returns false, with
    // a message and nothing changed, when a system cannot be entered.
    bool ReloadSystems(const UserMessages& user = {});
    // Enters one system into both engines as ReloadSystems does (frequencies as stored, which the
    // caller has normalised); returns the engine code (0 when both engines accepted it).
    int RegisterSystemInEngines(AlleleSystem& system);
    // After an allele was inserted at position p of system s: every stored allele position of s
    // at p or above grows by one (every person list, then the extra list); then ReloadSystems.
    void ShiftAlleleIndices(int s, int p, ItemList<PersonRecord>* extra = nullptr, const UserMessages& user = {});
    // After the alleles of system s were edited: map[i] is the new 0-based position of old allele
    // i + 1, or -1 when it was removed (typings using a removed allele are removed); then ReloadSystems.
    void RemapAlleleIndices(int s, const std::vector<int>& map, const UserMessages& user = {});
    // After system s was removed from the active database: removes every typing of s and moves
    // the typings of later systems down by one; an engine that still holds one system more than
    // the active database loses its system s too. An engine that refuses, or holds some other
    // number of systems, is rebuilt from the active database (ReloadSystems); false, with the
    // message told, when even that fails and the engines no longer mirror the database.
    bool RemoveSystemFromDnaData(int s, const UserMessages& user = {});
    // After case person n (1-based) was removed: drops the known relations and case-pedigree
    // relations that involve it and moves later person positions down by one. Engines untouched.
    void RemovePersonFromRelations(int n);
    // Marks the case results stale (first pedigree's LR -1.0) and the project modified.
    void InvalidateResults();
    // Stores the switch and hands each system's minimum frequency (its minor allele frequency,
    // or 0 when off) to both engines. When an engine refuses a frequency (not within 0 to 1), the
    // engines get back the minimum frequencies they had, the switch keeps its old value, the
    // message names the system and the result is false: the engines and the pairwise likelihoods
    // always use the same minimum.
    bool SetForceMinorAlleleFrequency(bool on, const UserMessages& user = {});

    // Calls fn(person) for every person of every list that holds typings: case persons, familial-
    // search profiles (and their known contributors), familial-search database, older DVI reference
    // persons, unidentified persons, the members of every reference family, and the extra persons
    // of the case pedigrees.
    void ForEachPerson(const std::function<void(PersonRecord&)>& fn);

    // ---- Fields (defaults of a new project) ----
private:
    EnginePtr case_engine_;
    EnginePtr second_engine_;

    // Enters the case into the (empty) engines: systems, persons with genotypes, known relations,
    // pedigrees. Used by the database switch.
    void EnterCaseIntoEngines(const UserMessages& user);
    // Enters the case persons' genotypes into the case engine.
    void EnterCaseGenotypes(const UserMessages& user);
    // Empty when the systems of the list (and, with check_pedigrees, the case pedigrees) can be
    // entered into an engine; else the message to show.
    std::string CheckCaseCanBeEntered(const ItemList<AlleleSystem>& systems, bool check_pedigrees,
                                      const char* failure_text) const;

public:
    ItemList<PersonRecord> persons;                 // case persons; position n is engine person n - 1
    ItemList<PedigreeRecord> pedigrees;             // in the order of the case engine's pedigree set
    ItemList<RelationRecord> known_relations;
    // What the results in the case pedigrees were computed from (StampCaseResults), taken when they
    // were stored and when they were reworked; they are current only while the case still gives it.
    CaseResultsStamp case_results_stamp;
    ItemList<FrequencyDatabase> databases;
    int active_database = 1;                        // 0 or beyond the list: none
    ItemList<PersonRecord> dvi_reference_persons;   // older DVI wizard
    ItemList<PersonRecord> unidentified_persons;
    ItemList<PedigreeRecord> dvi_pedigrees;         // older DVI wizard
    ItemList<RelationRecord> dvi_relations;         // older DVI wizard
    ItemList<RelationRecord> dvi_second_relations;  // older DVI wizard
    ItemList<PedigreeRecord> dvi_results;           // older DVI wizard
    ItemList<ReferenceFamily> reference_families;
    BlindMatchList blind_search_matches;            // over the data set it records
    ItemList<PedigreeRecord> dvi_matches;
    ItemList<PersonRecord> fs_database;             // familial-search database (packed DNA)
    ItemList<PersonRecord> fs_profiles;             // familial-search reference profiles
    FamilialMatchList fs_matches;                   // over the two lists above, as they were
    double lr_threshold = 1.0;
    int versus_code = 1;                            // 1 unrelated, 4 siblings, 5 cousins, 6 2nd cousins
    std::vector<std::string> relation_names;
    ItemList<PersonRecord>* import_target = nullptr;  // not owned: a profile's known contributors
    std::string name = "Untitled";
    std::string notes;
    std::string file_path;
    CalculationParametersHolder parameters;
    // The calculation parameters a project opened from a file starts with, the file holding none of
    // them but theta: those New and Open give every project (config.ini's, as read when this project
    // was made, which the application stores here). A project made otherwise (a test, the reader's
    // staging project) has the record it was made with and the direct-match settings config.ini's
    // reading always gives.
    CalculationParameters opening_parameters;
    bool simulation_results_valid = false;
    double dvi_match_limit = 1.0;
    int dvi_limit_kind = 0;                         // 0 LR, 1 posterior
    bool saved_under_name = false;
    // What the user let go at a save: the items of the save's question answered Yes, as they stood once
    // the project took what its file gives back. A save whose question names nothing else asks nothing.
    std::vector<std::string> let_go_at_save;
    bool modified = false;
    bool force_minor_allele_frequency = false;
    int mode = 0;                                   // 0 unspecified, 1 case, 2 DVI, 3 familial searching
    int decimals = 10;
    int dvi_case_size = 0;
    bool dvi_use_list = true;
    bool quick_search = true;
    int allowed_mismatches = 5;
    bool save_genotype_data = false;
    bool save_complete_data = true;
    int number_of_simulations = 1000;
    int simulation_seed = 1234;
    bool random_seed = true;
    bool save_raw_data = false;
    bool logistic_dropout = false;
    double beta0 = 20.0;
    double beta1 = -5.0;
    double dropout_lower = 0.0;
    double dropout_higher = 0.5;
    double dropout_step = -1.0;                     // -1.0: no sweep
    std::string dropout_output_file;
    std::string version = "3.1.9.2";

};
