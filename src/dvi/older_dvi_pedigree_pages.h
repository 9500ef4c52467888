#pragma once
// The third page of the older DVI wizard, "DVI - Edit pedigrees": the one reference pedigree
// ("Ped2") over the reference persons, edited in its relation editor, and the template pedigrees
// ("Ped1", the hypotheses), edited in the template pedigree editor. In the older wizard every
// template is a hypothesis of its own: none is treated as the reference or made a union.

#include <functional>

#include "ui/dialog.h"

class ProjectData;
struct PedigreeRecord;
struct PersonRecord;
struct RelationRecord;
template <class T>
class ItemList;

// "Reference pedigree - Relations": parent-child links between the reference persons.
class CDVIAddRelations : public ui::Dialog {
public:
    CDVIAddRelations(ItemList<RelationRecord>* relations, ItemList<PersonRecord>* persons, ui::Window* parent = nullptr);

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;

    void FillLists();
    void OnAdd();
    void OnRemove();
    void OnCloseButton();

private:
    ItemList<RelationRecord>* relations_;
    ItemList<PersonRecord>* persons_;
};

// Opens the template pedigree editor on template `position` (1-based) of `templates`, with the
// reference persons as the family's members; `edit` false for a template just added.
using OlderTemplateEditor = std::function<void(ui::Window* owner, bool edit, ItemList<PersonRecord>& persons,
                                               int position, ItemList<PedigreeRecord>& templates)>;

// The program's editor: the template pedigree editor with no pedigree of the list as a reference.
void RunOlderTemplateEditor(ui::Window* owner, bool edit, ItemList<PersonRecord>& persons, int position,
                            ItemList<PedigreeRecord>& templates);

class CDVIPedDlg : public ui::Dialog {
public:
    CDVIPedDlg();

    // Stores the project, sets the wizard result to 0 and runs the page modally.
    void RunPage(ProjectData& project, ui::Window* parent = nullptr);
    int WizardResult() const { return wizard_result_; }
    // Replaces the template editor (RunOlderTemplateEditor by default).
    void SetTemplateEditor(OlderTemplateEditor editor) { editor_ = std::move(editor); }

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;
    void OnClose() override;

    void FillLists();
    void OnReferenceEdit();
    void OnEmpty();
    void OnTemplateAdd();
    void OnTemplateEdit();
    void OnTemplateRemove();
    void OnNext();
    void OnPrevious();
    void OnCloseButton();

private:
    ProjectData* project_ = nullptr;
    int wizard_result_ = 0;
    OlderTemplateEditor editor_;
};
