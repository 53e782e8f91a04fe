/*
 * Lets mkdtemp replace the X's of the pattern in place, so `_path` holds the real name; the
 * destructor deletes the tree, ignoring errors.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <stdexcept>

namespace ak::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ak-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  _path = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

}  // namespace ak::test
