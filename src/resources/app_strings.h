#pragma once
// Fixed texts of the application's own commands: titles, questions, messages, file filters and
// the shipped help documents.

namespace res {

inline constexpr char kTitlePrefix[] = "Genarium - ";
inline constexpr char kUntitledName[] = "Untitled";
inline constexpr char kUntitledDatabase[] = "Untitled database";
inline constexpr char kImportedDatabaseName[] = "Database";
inline constexpr char kNotesProjectName[] = "Project name...";

inline constexpr char kProjectFilter[] =
    "Genarium files (*.gnr)|*.gnr|Txt files (*.txt)|*.txt|All Files (*.*)|*.*||";
inline constexpr char kProjectExtension[] = "gnr";

inline constexpr char kSaveCurrentProject[] = "Do you want to save current project?";
inline constexpr char kSaveChanges[] = "Do you want to save changes?";
inline constexpr char kSaveBeforeClosing[] = "Do you want to save project before closing?";
inline constexpr char kCouldNotOpenFile[] = "Could not open file";
inline constexpr char kFileNotFound[] = "File not found";
inline constexpr char kNotImplemented[] = "Feature is not currently implemented";
// A save that failed; the reason follows after a line break.
inline constexpr char kCouldNotSave[] = "The project could not be saved to ";
// After a save refused for its place (a read-only file, a folder that takes no new file).
inline constexpr char kSaveUnderAnotherName[] = "Save the project under another name?";
inline constexpr char kNoDatabaseToSave[] =
    "The project holds no frequency database, so there is nothing to save.";
// The case-engine mirroring of a DNA import refused a person or a typing.
inline constexpr char kImportPersonRefused[] = "Error adding new person: ";
inline constexpr char kImportTypingRefused[] = "Error adding DNA data of ";
// A help document that could not be opened.
inline constexpr char kCouldNotOpenDocument[] = "Could not open the document ";
inline constexpr char kDocumentMissing[] = "The document is not installed: ";

// The Help menu's documents: a PDF beside the program or in the current directory when there
// is one, else the user guide shipped in docs/.
inline constexpr char kManualPdf[] = "manual.pdf";
inline constexpr char kDviPdf[] = "gettingStartedDVI.pdf";
inline constexpr char kHomePage[] = "index.html";
inline constexpr char kTutorialPage[] = "tutorial.html";
inline constexpr char kManualPage[] = "manual.html";
inline constexpr char kDviPage[] = "dvi.html";

}  // namespace res
