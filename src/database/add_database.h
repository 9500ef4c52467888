#pragma once
// CAddDatabase ("Edit database" / "New database", the General DNA data window): the project's
// frequency databases: the active database's name and allele systems (add, edit, remove, mutation
// models of several), import and export of a database file, switching to another database,
// creating a new one and removing one. Every change is made at once in the project and mirrored
// into both of its engines; nothing is undone on Close.

#include <string>
#include <vector>

#include "core/project/import_options.h"
#include "ui/dialog.h"

class ProjectData;

class CAddDatabase : public ui::Dialog {
public:
    static constexpr int kClosed = 5;
    // The name field's text for a new database: selected when the field gets the focus.
    static constexpr char kNamePrompt[] = "Enter name...";

    explicit CAddDatabase(ui::Window* parent = nullptr);

    // n >= 1: shows database n (edit mode). n < 1: appends a new database named with the name
    // text ("Enter name...") and shows that one (new mode). Runs the window; returns its result.
    static int RunForDatabase(ProjectData* project, const DefaultMutationSettings& defaults, int n,
                              CAddDatabase* dialog);

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;  // Escape and the close box: as Close

    // The database list's position of the database the window shows (1-based).
    int ShownDatabase() const { return position_; }

private:
    void OnNameChange();
    void OnAdd();
    void OnEdit();
    void OnDoubleClick();
    void OnRemoveSystems();
    void OnMutations();
    void OnImport();
    void OnExport();
    void OnDatabaseChosen();
    void OnRemoveDatabase();
    void OnCloseButton();

    // Lists the databases and the active database's systems anew.
    void Refill();
    // Selects the active database's entry of the combo box.
    void SelectActiveEntry();
    // Shows the active database: its name in the name field, its position as the window's.
    void ShowActiveDatabase();
    std::vector<int> SelectedRows();

    ProjectData* project_ = nullptr;
    DefaultMutationSettings defaults_;
    int position_ = 0;
    bool edit_mode_ = true;
    std::string name_text_ = kNamePrompt;
};
