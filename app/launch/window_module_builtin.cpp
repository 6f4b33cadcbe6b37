#include "app/launch/window_module_loader.h"

namespace graf::app {

// This build has the window linked in.
LoadedWindowModule loadWindowModule() {
  return {graf_window_module(), {}};
}

}  // namespace graf::app
