/*
 * Collects enabled renderers, cameras and screen layers as raw pointers and turns them into one
 * ordered draw list per render phase. Build clears the list, takes the background and world
 * sprites from the main camera, then lets the layers append on top. With neither a presenter nor a
 * reader, OnRender just marks the list stale, and the first lastList call after that builds it on
 * the spot.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/node.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/system/log.h"

namespace ak {
namespace {

// Fills the hole with the last element, so removal does not keep order. The callers can bear that:
// renderers are sorted before they are drawn, and mainCamera compares serials instead of
// positions. An item that is not listed is ignored.
template <class T>
void SwapRemove(std::vector<T>& list, const T& item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

}  // namespace

void RenderSystem::Build() {
  // Cleared before anything is appended, so a layer that calls lastList() from AppendDraw gets the
  // partly built list instead of starting a second build.
  _listStale = false;
  _list.Clear();
  _list.clearColor = {0, 0, 0, 1};
  if (Camera* camera = mainCamera()) {
    _list.clearColor = camera->backgroundColor;
    AppendWorld(*camera);
  }
  std::sort(_layers.begin(), _layers.end(), [](const Layer& a, const Layer& b) {
    int oa = a.layer->layerOrder(), ob = b.layer->layerOrder();
    return oa != ob ? oa < ob : a.serial < b.serial;
  });
  for (size_t i = 0; i < _layers.size(); ++i) _layers[i].layer->AppendDraw(_list);
}

void RenderSystem::AppendWorld(const Camera& camera) {
  // Nearly sorted from the last frame, so this is cheap; (order, serial) is a total order.
  std::sort(_renderers.begin(), _renderers.end(),
            [](const SpriteRenderer* a, const SpriteRenderer* b) {
              return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                        : a->serial() < b->serial();
            });
  float ppu = camera.pixelsPerUnit();
  for (const SpriteRenderer* r : _renderers) {
    const Sprite* sprite = r->sprite.get();
    if (!sprite || r->color.a <= 0) continue;
    const Node* node = r->node();
    Vec3 scale = node->lossyScale();
    DrawCommand& c = _list.Add(DrawKind::Quad, DrawLayer::World);
    c.position = camera.WorldToScreenPoint(node->position()).xy();
    // The node's scale stays out of the size and travels in c.scale, where a negative value can
    // still mirror. At 72 pixels per unit a 2 x 1 sprite gets the size 144 x 72.
    c.size = sprite->worldSize() * ppu;
    c.pivot = sprite->pivot;
    c.scale = {scale.x, scale.y};
    c.rotation = node->eulerAngles().z;
    c.sprite = r->sprite;
    c.color = r->color;
    c.flipX = r->flipX;
    c.flipY = r->flipY;
  }
}

void RenderSystem::PrepareArt(const DrawList& ahead) {
  if (_artPreparer) _artPreparer(ahead);
}

// The reference is to the one list that each Build refills, so its commands last only until the
// next build. Before the first render phase nothing is stale, and the empty list is returned.
const DrawList& RenderSystem::lastList() {
  _listWanted = true;
  if (_listStale) Build();
  return _list;
}

void RenderSystem::OnRender() {
  // Without a presenter the list is only for readers; a headless battle has none.
  if (!_presenter && !_listWanted) {
    _listStale = true;
    return;
  }
  Build();
  if (!_presenter) return;
  // A failing backend must not take the frame down with it; the next frame tries again.
  try {
    _presenter(_list);
  } catch (const std::exception& e) {
    Log::Error(std::string("Presenting the frame failed: ") + e.what());
  }
}

void RenderSystem::OnShutdown() {
  _artPreparer = nullptr;
  // Members still enabled may call Remove after this; they find no entry and nothing happens.
  _renderers.clear();
  _cameras.clear();
  _layers.clear();
  _list.Clear();
}

// The list is in no fixed order, so both candidates are found by lowest serial in one pass. With
// an untagged camera of serial 3 and a tagged one of serial 7, the tagged one wins.
Camera* RenderSystem::mainCamera() const {
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  for (Camera* c : _cameras) {
    if (!first || c->serial() < first->serial()) first = c;
    if (c->node()->CompareTag("MainCamera") && (!tagged || c->serial() < tagged->serial()))
      tagged = c;
  }
  return tagged ? tagged : first;
}

void RenderSystem::Add(SpriteRenderer* renderer) {
  _renderers.push_back(renderer);
}
void RenderSystem::Remove(SpriteRenderer* renderer) {
  SwapRemove(_renderers, renderer);
}
void RenderSystem::Add(Camera* camera) {
  _cameras.push_back(camera);
}
void RenderSystem::Remove(Camera* camera) {
  SwapRemove(_cameras, camera);
}
void RenderSystem::Add(IScreenLayer* layer) {
  // The serial is drawn at each Add, so a layer removed and added again goes behind its equals in
  // the sequence and draws over them.
  _layers.push_back({layer, NextSerial()});
}
void RenderSystem::Remove(IScreenLayer* layer) {
  auto it = std::find_if(_layers.begin(), _layers.end(),
                         [layer](const Layer& l) { return l.layer == layer; });
  if (it != _layers.end()) _layers.erase(it);
}

}  // namespace ak
