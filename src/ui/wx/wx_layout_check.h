#pragma once
// A check of a dialog's layout as the real host shows it: controls that overlap, texts wider
// than their control, controls outside the window. Scripted runs (the smoke test) make it for
// every window they open, so that a template that does not fit this platform's fonts and
// widgets fails there rather than before a user.

#include <memory>
#include <string>
#include <vector>

#include "ui/wx/wx_control_peer.h"

class wxWindow;

namespace ui::wx {

// One line per problem, naming the controls by id and text; empty when the layout holds.
std::vector<std::string> LayoutProblems(wxWindow& window,
                                        const std::vector<std::unique_ptr<WxControlPeer>>& controls);

}  // namespace ui::wx
