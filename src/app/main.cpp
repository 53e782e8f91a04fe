// archer-keep: the game's command line.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/version.h"

int main(int argc, char** argv) {
  CLI::App app{"Archer Keep: an archery tower-defence game"};
  app.set_version_flag("--version", std::string("archer-keep ") + ak::GameVersion());
  CLI11_PARSE(app, argc, argv);
  return 0;
}
