// Element: a view shown and hidden on its own, over the screens (the coin counter, a top bar).
// It has no transition and no place on the back stack.
#pragma once

#include "ui/ui_base.h"

namespace ak::UI {

class Element : public UIBase {};

}  // namespace ak::UI
