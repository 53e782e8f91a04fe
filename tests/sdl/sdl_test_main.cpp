// The SDL tests' main: SDL's offscreen video driver (no X server needed) and its silent dummy
// audio driver for everything in this program, and leak reports kept to our own code when the
// suite runs under a sanitizer.
#include <gtest/gtest.h>

#include <cstdlib>

// The GL driver and the X libraries keep process-lifetime allocations that a leak checker sees
// as leaks at exit; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX\nleak:libGL.so\nleak:libEGL\nleak:libgallium\nleak:libLLVM\nleak:dri\n"
         "leak:libX11\nleak:libxcb\nleak:libdbus\nleak:libfontconfig\nleak:libSDL2-2.0\n"
         "leak:libpulse\nleak:libasound\n";
}

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
