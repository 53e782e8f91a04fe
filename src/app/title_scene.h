// The title scene: what the window shows until the game's own start-up takes over — a sky, the
// game's name, and a few shapes (a radial fill sweeping round, a filling bar, tinted quads) so
// every kind of drawing the renderer does is on screen. The back key (Esc) quits.
#pragma once

namespace ak {

// Builds the scene's nodes in the current engine.
void BuildTitleScene();

}  // namespace ak
