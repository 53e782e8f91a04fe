// The stage table command: content, a headless engine to build the cells in, and the printout.
#include "app/stages_command.h"

#include "content/content_error.h"
#include "content/content_loader.h"
#include "content/content_templates.h"
#include "content/stage_table.h"
#include "platform/headless/headless_world.h"

namespace ak {

// Loads the content, lets the level generator make its cells, and prints from the generator, so
// the table shows what the builder produced and not the raw content.
int RunStagesCommand(const StagesOptions& options, std::ostream& out, std::ostream& err) {
  HeadlessWorld world;
  Resources& resources = world.engine().resources();
  if (!options.assetsDir.empty()) resources.SetAssetsRoot(options.assetsDir);
  GameContent content;
  try {
    content = ContentLoader::Load(resources.assetsRoot());
  } catch (const ContentError& e) {
    // Bad content ends the command before anything is written to `out`, so a reader of the JSON
    // never gets half a table.
    err << e.what() << "\n";
    return 2;
  }
  // Registered first, since the next line loads this template by name.
  RegisterLevelCellTemplate(resources);
  LevelGenerator* generator = BuildLevelGenerator(content, resources.LoadPrefab(LevelCellTemplate));
  generator->Gen();
  if (options.json)
    out << StageTableJson(*generator).dump(2) << "\n";
  else
    out << StageTableText(*generator);
  return 0;
}

}  // namespace ak
