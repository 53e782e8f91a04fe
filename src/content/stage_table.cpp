// The stage table of a generator's cells.
#include "content/stage_table.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "battle/unlock.h"
#include "platform/core/node.h"

namespace ak {

namespace {

// A float widened to the double with the same shortest text, so 1.0294118f prints as 1.0294118
// rather than as 1.0294117927551270.
double Printable(float value) {
  // Room for the shortest text of any float, with sign, point, exponent and terminator.
  char text[32];
#ifdef __cpp_lib_to_chars
  // to_chars writes no terminator, so one byte is held back for it; strtod below needs it.
  auto [end, error] = std::to_chars(text, text + sizeof(text) - 1, value);
  if (error != std::errc()) return value;
  *end = '\0';
#else
  // No floating-point to_chars (the browser build's library): the fewest digits that read back.
  for (int digits = 1; digits <= 9; ++digits) {
    // For 1.0294118f the loop stops at 8 digits, the first text that reads back equal. Nine digits
    // are enough for every float.
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
#endif
  return std::strtod(text, nullptr);
}

// Follows child order and skips children without an Unlock. The pointers are borrowed from the
// generator's nodes. With no children the list is empty, which gives an empty JSON array and a
// text table of just the heading.
std::vector<const Unlock*> Cells(const LevelGenerator& generator) {
  std::vector<const Unlock*> cells;
  const Node* node = generator.node();
  for (int i = 0; i < node->childCount(); ++i)
    if (const Unlock* cell = node->GetChild(i)->GetComponentInChildren<Unlock>(true))
      cells.push_back(cell);
  return cells;
}

}  // namespace

nlohmann::ordered_json StageTableJson(const LevelGenerator& generator) {
  nlohmann::ordered_json table = nlohmann::ordered_json::array();
  for (const Unlock* cell : Cells(generator)) {
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    for (const Enemy& group : cell->listEnemy) {
      // Each inner pair starts with a string, which makes the library build an object rather than
      // a list. A group without a kind gets an empty name.
      groups.push_back({{"enemy", group.enemy ? group.enemy->name : ""},
                        {"count", group.count},
                        {"timeGen", Printable(group.timeGen)}});
    }
    // Stays null, not an empty string, when the cell has no background.
    nlohmann::ordered_json background = nullptr;
    if (cell->backGround) background = cell->backGround->name;
    table.push_back({{"numberlevel", cell->numberlevel},
                     {"hpMaxFactor", Printable(cell->hpMaxFactor)},
                     {"speedMoveFactor", Printable(cell->speedMoveFactor)},
                     {"background", background},
                     {"groups", groups}});
  }
  return table;
}

std::string StageTableText(const LevelGenerator& generator) {
  std::string text = "stage  hp x  speed x  background            groups\n";
  // Holds one piece of a row at a time, and snprintf cuts a piece that is too long; the row itself
  // grows in text without this limit.
  char line[160];
  for (const Unlock* cell : Cells(generator)) {
    // The widths 5, 4, 7 and 20 match the heading above and must change with it.
    std::snprintf(line, sizeof(line), "%5d  %4.2f  %7.2f  %-20s", cell->numberlevel,
                  cell->hpMaxFactor, cell->speedMoveFactor,
                  cell->backGround ? cell->backGround->name.c_str() : "-");
    text += line;
    int total = 0;
    for (const Enemy& group : cell->listEnemy) {
      // Gives pieces such as "  12 goblin /0.50s"; groups of 12 and 8 end the row with "(20
      // enemies)".
      std::snprintf(line, sizeof(line), "  %d %s /%.2fs", group.count,
                    group.enemy ? group.enemy->name.c_str() : "?", group.timeGen);
      text += line;
      total += group.count;
    }
    text += "  (" + std::to_string(total) + " enemies)\n";
  }
  return text;
}

}  // namespace ak
