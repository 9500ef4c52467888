#include "io/imports/import_notes.h"

#include "io/imports/dna_import_questions.h"
#include "io/text/file_place.h"

void ImportNotes::Note(const std::string& what, int line) { items_.push_back(what + AtFileLine(file_name_, line)); }

std::string ImportNotes::Text() const {
    std::string text = kImportNotesLead;
    for (const std::string& item : items_) text += "\n" + item;
    return text;
}

void ImportNotes::Tell(ImportQuestions& questions) const {
    if (!items_.empty()) questions.Tell(Text());
}
