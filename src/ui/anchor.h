// Anchor: pins a world node to an edge or a corner of the main camera's view when it starts, so
// side decorations sit at the screen's edge whatever the phone's aspect ratio.
#pragma once

#include "platform/core/component.h"

namespace ak {

enum class AnchorType {
  None = 0,
  Left = 1,
  Right = 2,
  Top = 3,
  Bottom = 4,
  TopLeft = 5,
  TopRight = 6,
  BottomLeft = 7,
  BottomRight = 8
};

class Anchor : public Component {
 public:
  // The field carries the enumeration's name, as templates spell it.
  ak::AnchorType AnchorType = ak::AnchorType::None;

  // Moves the node's world x and/or y onto the camera's edge; the other coordinates stay.
  // Without a main camera it logs an error and leaves the node where it is.
  void UpdateAnchor();

 protected:
  // Once. Nodes are placed when their scene starts; a window resized later does not move them
  // (call UpdateAnchor again for that).
  void Start() override;
};

}  // namespace ak
