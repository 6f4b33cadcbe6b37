#pragma once

#include "host/host.h"

namespace graf::console {

// The sixteen colours of the graphics mode, from register levels 0..63 (level * 255 / 63).
host::Palette graphicsPalette();

}  // namespace graf::console
