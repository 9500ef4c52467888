#include "ui/wx/wx_util.h"

#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

namespace ui::wx {

wxBitmap ProgramIcon(int size) {
  wxImage image(size, size);
  image.InitAlpha();
  for (int x = 0; x < size; ++x) {
    for (int y = 0; y < size; ++y) image.SetAlpha(x, y, 0);
  }
  wxBitmap bitmap(image);
  {
    wxMemoryDC dc(bitmap);
    dc.SetPen(wxPen(wxColour(20, 60, 140), 1));
    dc.SetBrush(wxBrush(wxColour(40, 90, 190)));
    dc.DrawRoundedRectangle(0, 0, size, size, size / 5.0);
    // Two linked circles: a pedigree's parent and child.
    dc.SetPen(wxPen(*wxWHITE, std::max(1, size / 12)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    int r = size / 6;
    dc.DrawCircle(size / 2, size / 3 - 1, r);
    dc.DrawCircle(size / 2, 2 * size / 3 + 1, r);
    dc.DrawLine(size / 2, size / 3 - 1 + r, size / 2, 2 * size / 3 + 1 - r);
    dc.SelectObject(wxNullBitmap);
  }
  return bitmap;
}

wxIcon ProgramWindowIcon() {
  wxIcon icon;
  icon.CopyFromBitmap(ProgramIcon(32));
  return icon;
}

}  // namespace ui::wx
