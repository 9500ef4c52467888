#pragma once
// Fixed texts of the main window: command prompts ("status-bar text\ntooltip") and a few
// strings of the string table.

#include <string>

namespace res {

// The prompt of a command, empty when it has none.
const char* CommandPrompt(int command_id);

inline constexpr int IDS_EDIT_MENU = 306;
inline constexpr char kEditMenuName[] = "Edit";
inline constexpr char kDocumentStrings[] =
    "\nGenarium\nGenarium\n\n\nGenarium.Document\nGenarium.Document";
inline constexpr char kApplicationName[] = "Genarium";
inline constexpr char kAboutTitle[] = "About Genarium";
inline constexpr char kAboutVersionPrefix[] = "Genarium, Version ";
// Where the About box's link points (also its label and tooltip).
inline constexpr char kContactAddress[] = "mailto:genarium-support@example.org";
inline constexpr char kContactLabel[] = "genarium-support@example.org";

}  // namespace res
