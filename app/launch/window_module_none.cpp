/*
 * Gives tryWindow no module, only the phrase it copies into why_not.
 */
#include "app/launch/window_module_loader.h"

namespace graf::app {

LoadedWindowModule loadWindowModule() {
  return {nullptr, "this build has no window"};
}

}  // namespace graf::app
