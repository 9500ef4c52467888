#pragma once
// What the typed-sample readers (the program's own table and the Genemapper export) share: their
// results and the progress they report, so that neither reader needs the other's header.

// Results of ImportDatabaseSamples.
inline constexpr int kTypedImportRead = 1;
inline constexpr int kTypedImportNothing = 0;       // unreadable file or a header without a marker
inline constexpr int kTypedImportBadGender = -3;    // a gender pair without X
inline constexpr int kTypedImportBadCell = -4;      // a one-column cell without its comma
inline constexpr int kTypedImportCancelled = -5;    // the user cancelled during the rows

// Told of the rows of a file as they are read; returning false cancels the file.
class TypedImportProgress {
public:
    virtual ~TypedImportProgress() = default;
    // line: 1-based line of the file just read; lines: the file's number of lines.
    virtual bool Row(int line, int lines) = 0;
};
