#pragma once
// The questions a DNA or database import puts to the user, behind one small interface so that
// the readers can be driven by the program's message boxes and dialogs (DialogImportQuestions,
// made by the windows), by the headless script in tests, or answered automatically by a fuzz target.

#include <optional>
#include <string>
#include <vector>

class ProjectData;

// What the new-allele dialog is told about an allele that a system lacks.
struct NewAlleleQuery {
    int database_size = 2500;      // N of the "5/N" and "1/N" proposals
    double minimum_frequency = 0.0;
    std::string sample_id;
    std::string allele_name;
    std::string system_name;
    // The sample as the question shows it (MessageName, told apart from the other samples of the file).
    std::string sample_shown;
};

class UserMessages;

class ImportQuestions {
public:
    virtual ~ImportQuestions() = default;
    // Yes/No question under the application title; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // OK/Cancel question under the application title; true for OK.
    virtual bool AskOkCancel(const std::string& text) = 0;
    // A note under the application title (OK only).
    virtual void Tell(const std::string& text) = 0;
    // The new-allele dialog: the frequency to add the allele with, or nothing for Cancel.
    virtual std::optional<double> NewAllele(const NewAlleleQuery& query) = 0;
    // The Genemapper sample picker: 1-based positions of the picked names, empty for none.
    virtual std::vector<int> PickSamples(const std::vector<std::string>& names) = 0;
};

// The project core's messages and new-allele questions (UserMessages) put through these questions,
// for the engine updates and database switches that an import sets off. Valid while `questions` lives.
UserMessages MessagesOf(ImportQuestions& questions);
