#pragma once
// CCreateDatabaseDlg ("Create database"): builds a frequency database from typed samples. The user
// imports files of typed samples into a sample list and a marker list whose alleles keep the
// number of times they were observed, reviews, edits and removes samples and markers, checks the
// samples for relatives and duplicates with a blind search over a temporary project, writes the
// marker statistics, and finally creates the database, which replaces the open project by a new
// one holding only that database.

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "core/project/allele_system.h"
#include "core/project/import_options.h"
#include "core/project/item_list.h"
#include "core/project/person_record.h"
#include "io/imports/typed_sample_stage.h"
#include "ui/dialog.h"

class BlindMatchList;
class CalculationParametersHolder;
class ProjectData;
class ImportQuestions;
class TypedImportProgress;
struct FrequencyDatabase;
struct kinship_engine;

// What the data check hands the blind-search results window: the samples as its data set, a
// temporary engine holding the markers, a new empty match list, the temporary project's database
// list and the temporary project with its parameters.
struct DataCheckInputs {
    ItemList<PersonRecord>* samples = nullptr;
    kinship_engine* engine = nullptr;
    BlindMatchList* matches = nullptr;
    ItemList<FrequencyDatabase>* databases = nullptr;
    ProjectData* project = nullptr;
    CalculationParametersHolder* parameters = nullptr;
    ui::Window* parent = nullptr;
};

class CCreateDatabaseDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;
    static constexpr int kCreated = 1;

    // Check data's work: the blind-search results window, built in a later library.
    using DataCheckRunner = std::function<void(const DataCheckInputs&)>;

    // ask_save_project: the save question of New Project for a modified project, asked before
    // Create replaces it; false stops Create. Null: nothing is asked.
    // check_data: whoever makes the window hands the data check over; without one, "Check data"
    // stays greyed.
    CCreateDatabaseDlg(ProjectData* project, const DefaultMutationSettings& defaults,
                       std::function<bool()> ask_save_project, DataCheckRunner check_data,
                       ui::Window* parent = nullptr);
    ~CCreateDatabaseDlg() override;

    // The questions of the imports (tests script them; default: the program's dialogs).
    void SetImportQuestions(ImportQuestions* questions) { questions_ = questions; }

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;

    // Reads one file of typed samples into the lists (as Import does for each chosen file) and
    // refills them; the import's result.
    int ImportFile(const std::string& path, ImportQuestions& questions, TypedImportProgress* progress = nullptr);
    // Writes the marker statistics file; asks for its name.
    void WriteMarkerStatistics();
    // The new database's systems entered into the project's two engines.
    bool LoadSystemsIntoEngines();
    // The data check's systems entered into a temporary engine; false (with the message) when the
    // engine refused one.
    bool AddSystemsToEngine(kinship_engine* engine, ItemList<AlleleSystem>& systems);
    // Empties and refills both lists.
    void RefillLists();

    // For tests and the opener.
    ItemList<PersonRecord>& Samples() { return samples_; }
    ItemList<AlleleSystem>& Markers() { return markers_; }
    const SingleCountLedger& Ledger() const { return ledger_; }
    bool Created() const { return created_; }

private:
    void OnImport();
    void OnEditSample();
    void OnRemoveSamples();
    void OnRemoveAll();
    void OnEditMarker();
    void OnRemoveMarkers();
    void OnCreate();
    void OnCheckData();
    void OnStatistics();
    void OnCloseButton();

    ProjectData* project_;
    DefaultMutationSettings defaults_;
    std::function<bool()> ask_save_project_;
    DataCheckRunner check_data_;
    ImportQuestions* questions_ = nullptr;
    ItemList<PersonRecord> samples_;
    ItemList<AlleleSystem> markers_;
    SingleCountLedger ledger_;
    std::unordered_set<const AlleleSystem*> edited_;  // markers whose mutation values the user set
    bool created_ = false;
};
