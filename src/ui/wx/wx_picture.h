#pragma once
// Pictures of the program's windows for scripted runs. A window's widgets are drawn into an
// image of their own, so a picture shows the window whatever the display does with it (a
// virtual display without a window manager does not always show a second top-level window).

#include <string>

class wxFrame;
class wxWindow;

namespace ui::wx {

// Writes a PNG of the window as it is laid out now; false when that is not possible here.
bool SaveWindowPicture(wxWindow& window, const std::string& path);

// Opens menu `menu` of the frame's menu bar as a user does (a click on its title), writes a
// PNG of the frame with the menu open over it and closes the menu again. False, with the
// reason in `error`, when the menu did not open or the picture could not be written.
bool SaveFrameWithMenuPicture(wxFrame& frame, int menu, const std::string& path, std::string& error);

}  // namespace ui::wx
