// Empty starting points for new views: copy one, rename it and register its template.
#pragma once

#include "ui/element.h"
#include "ui/popup.h"
#include "ui/screen.h"

namespace ak::UI {

class ScreenTemplate : public Screen {
 public:
  void OnShow(const ViewArgs& data) override { Screen::OnShow(data); }
};

class PopupTemplate : public Popup {
 public:
  void OnShow(const ViewArgs&) override {}
};

class ElementTemplate : public Element {};

}  // namespace ak::UI
