#pragma once
// Results of the frequency database import (ImportDatabaseFile), for a table and for a project file.

inline constexpr int kDatabaseTableRead = 0;
inline constexpr int kDatabaseProjectFileRead = 1;
inline constexpr int kDatabaseImportFailed = -1;   // file not opened, bad table or refused system
inline constexpr int kDatabaseImportAborted = -2;  // the user aborted on a duplicate allele
