// Rotate: turns a node at a constant rate about each axis, in degrees per second of scaled time.
#pragma once

#include <cstdint>

#include "platform/core/component.h"

namespace ak {

class Rotate : public Component {
 public:
  // Degrees per second; template settings.
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;

 protected:
  void Update() override;
};

}  // namespace ak
