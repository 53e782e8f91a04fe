// Text: a string laid out in its rect with a font size (in canvas units), a colour, a nine-way
// alignment and word wrapping. Text does not catch touches unless asked to.
#pragma once

#include <string>

#include "platform/render/draw_list.h"
#include "platform/ui/graphic.h"

namespace ak {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 14;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;  // false: lines run past the rect's sides

  void AppendDraw(DrawList& list, float scale, float alpha) const override;
};

}  // namespace ak
