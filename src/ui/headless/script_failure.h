#pragma once

#include <stdexcept>

namespace ui::headless {

// Thrown when the program shows something the script did not expect, a driver action is
// impossible, or the program reports a fault.
class ScriptFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ui::headless
