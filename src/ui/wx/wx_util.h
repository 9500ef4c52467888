#pragma once
// Small helpers of the wx backend: text conversion and the program's own icon.

#include <string>

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

namespace ui::wx {

inline wxString FromUtf8(const std::string& s) { return wxString::FromUTF8(s.c_str()); }
inline std::string ToUtf8(const wxString& s) { return std::string(s.utf8_str()); }

// The program icon: a drawn badge, so no image file has to ship with the program.
wxBitmap ProgramIcon(int size);
wxIcon ProgramWindowIcon();

}  // namespace ui::wx
