#include "ui/wx/wx_picture.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#ifdef GENARIUM_HAVE_GTK3
#include <gtk/gtk.h>
#endif

namespace ui::wx {
namespace {

#ifdef GENARIUM_HAVE_GTK3

// How long, in milliseconds, a window or menu may take to appear or go on a busy machine.
constexpr int kPatience = 15000;

// Lets the display and the toolkit catch up (mapping, layout, painting) for about `ms`.
void Settle(int ms) {
  for (int waited = 0; waited < ms; waited += 10) {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_ALL);
    wxMilliSleep(10);
  }
}

struct Surface {
  cairo_surface_t* surface;
  cairo_t* cr;
  Surface(int width, int height)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), cr(cairo_create(surface)) {}
  ~Surface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  bool Write(const std::string& path) {
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  }
};

// Draws a widget with its children at (x, y) of the surface.
void DrawAt(Surface& s, GtkWidget* widget, int x, int y) {
  cairo_save(s.cr);
  cairo_translate(s.cr, x, y);
  gtk_widget_draw(widget, s.cr);
  cairo_restore(s.cr);
}

bool Origin(GtkWidget* widget, int& x, int& y) {
  GdkWindow* window = gtk_widget_get_window(widget);
  if (window == nullptr) return false;
  gdk_window_get_origin(window, &x, &y);
  return true;
}

#endif

}  // namespace

#ifdef GENARIUM_HAVE_GTK3

bool SaveWindowPicture(wxWindow& window, const std::string& path) {
  auto* widget = static_cast<GtkWidget*>(window.GetHandle());
  if (widget == nullptr) return false;
  // A busy machine may take a while to realise and lay out a new window.
  const auto laid_out = [widget] {
    return gtk_widget_get_realized(widget) && gtk_widget_get_allocated_width(widget) > 1 &&
           gtk_widget_get_allocated_height(widget) > 1;
  };
  Settle(50);
  for (int waited = 0; waited < kPatience && !laid_out(); waited += 50) Settle(50);
  if (!laid_out()) return false;
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  Surface s(width, height);
  DrawAt(s, widget, 0, 0);
  return s.Write(path);
}

bool SaveFrameWithMenuPicture(wxFrame& frame, int menu, const std::string& path, std::string& error) {
  wxMenuBar* bar = frame.GetMenuBar();
  if (bar == nullptr || menu < 0 || menu >= static_cast<int>(bar->GetMenuCount())) {
    error = "the main window has no such menu";
    return false;
  }
  auto* popup = bar->GetMenu(menu)->m_menu;
  GtkWidget* title = gtk_menu_get_attach_widget(GTK_MENU(popup));
  GtkWidget* frame_widget = static_cast<GtkWidget*>(frame.GetHandle());
  if (title == nullptr || frame_widget == nullptr) {
    error = "the menu's title cannot be found";
    return false;
  }
  // A click on the menu's title, where a user clicks. On a busy machine a click can arrive before
  // the bar takes input and is lost; the click is tried again (only while the menu is closed, as a
  // click on an open menu's title would close it).
  GtkWidget* popup_window = gtk_widget_get_toplevel(popup);
  wxUIActionSimulator user;
  for (int attempt = 0; attempt < 3 && !gtk_widget_get_mapped(popup_window); ++attempt) {
    Settle(100);
    int title_x = 0, title_y = 0;
    GtkAllocation a;
    gtk_widget_get_allocation(title, &a);
    if (!Origin(title, title_x, title_y)) {
      error = "the menu bar is not shown";
      return false;
    }
    if (!gtk_widget_get_has_window(title)) {
      title_x += a.x;
      title_y += a.y;
    }
    user.MouseMove(title_x + a.width / 2, title_y + a.height / 2);
    user.MouseClick();
    for (int waited = 0; waited < kPatience && !gtk_widget_get_mapped(popup_window); waited += 50) Settle(50);
  }
  if (!gtk_widget_get_mapped(popup_window)) {
    error = "the menu did not open on a click on its title";
    return false;
  }
  Settle(200);

  int frame_x = 0, frame_y = 0, menu_x = 0, menu_y = 0;
  Origin(frame_widget, frame_x, frame_y);
  Origin(popup_window, menu_x, menu_y);
  const int frame_w = gtk_widget_get_allocated_width(frame_widget);
  const int frame_h = gtk_widget_get_allocated_height(frame_widget);
  const int menu_w = gtk_widget_get_allocated_width(popup_window);
  const int menu_h = gtk_widget_get_allocated_height(popup_window);
  const int dx = menu_x - frame_x, dy = menu_y - frame_y;
  Surface s(std::max(frame_w, dx + menu_w), std::max(frame_h, dy + menu_h));
  cairo_set_source_rgb(s.cr, 1, 1, 1);
  cairo_paint(s.cr);
  DrawAt(s, frame_widget, 0, 0);
  DrawAt(s, popup_window, dx, dy);
  const bool written = s.Write(path);

  // Closed again as the menu bar closes it when the user presses Escape.
  gtk_menu_shell_deactivate(GTK_MENU_SHELL(gtk_widget_get_parent(title)));
  for (int waited = 0; waited < kPatience && gtk_widget_get_mapped(popup_window); waited += 50) Settle(50);
  if (gtk_widget_get_mapped(popup_window)) {
    error = "the menu did not close again";
    return false;
  }
  if (!written) error = "the picture could not be written to " + path;
  return written;
}

#else

bool SaveWindowPicture(wxWindow&, const std::string&) { return false; }

bool SaveFrameWithMenuPicture(wxFrame&, int, const std::string&, std::string& error) {
  error = "pictures need the GTK toolkit";
  return false;
}

#endif

}  // namespace ui::wx
