// The SDL tests' main: SDL's offscreen video driver (no X server needed) with the software
// renderer, and its silent dummy audio driver, for everything in this program. The software
// renderer keeps the GL driver out of the process: under a leak checker its allocations for the
// life of the process would drown out ours, and the game program's test under Xvfb draws through
// GL anyway.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
