// RenderSystem: builds the frame's DrawList in the render phase and hands it to the presenter a
// backend installs. It keeps the last list, so headless runs can read what would be shown; with no
// presenter, nothing is built until someone asks for the list, and from then on every frame.
// World sprites come from the renderers listed while enabled, seen through the main camera;
// screen layers (the UI canvas) draw over them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/render/draw_list.h"

namespace ak {

class Camera;
class SpriteRenderer;

// Something drawn over the world in screen space, such as a UI canvas.
class IScreenLayer {
 public:
  // Layers draw by this order, then by the order they were added.
  virtual int layerOrder() const = 0;
  virtual void AppendDraw(DrawList& list) = 0;

 protected:
  ~IScreenLayer() = default;
};

class RenderSystem final : public EngineSystem {
 public:
  using Presenter = std::function<void(const DrawList&)>;
  using ArtPreparer = std::function<void(const DrawList&)>;

  // Called with every list built; replaces the previous presenter (null: none).
  void SetPresenter(Presenter presenter) { _presenter = std::move(presenter); }
  // Called with the commands of something not shown yet (a screen being switched to), so that
  // the backend can make their pictures ahead; replaces the previous one (null: none).
  void SetArtPreparer(ArtPreparer preparer) { _artPreparer = std::move(preparer); }
  // Hands `ahead` to the art preparer, if there is one; nothing is drawn.
  void PrepareArt(const DrawList& ahead);
  // The list built by the latest render phase (empty before the first frame). Asked for the first
  // time in a run without a presenter, it is built from the scene as it stands.
  const DrawList& lastList();

  // Builds the list now; the render phase calls this and then the presenter.
  void Build();
  void OnRender() override;
  void OnShutdown() override;

  Camera* mainCamera() const;

  // Registration, done by the components themselves while they are enabled.
  uint64_t NextSerial() { return ++_serial; }
  void Add(SpriteRenderer* renderer);
  void Remove(SpriteRenderer* renderer);
  void Add(Camera* camera);
  void Remove(Camera* camera);
  void Add(IScreenLayer* layer);
  void Remove(IScreenLayer* layer);

 private:
  struct Layer {
    IScreenLayer* layer;
    uint64_t serial;
  };
  void AppendWorld(const Camera& camera);

  DrawList _list;
  bool _listStale = false;   // a render phase passed without building it
  bool _listWanted = false;  // someone has read it: build it at every render phase
  Presenter _presenter;
  ArtPreparer _artPreparer;
  uint64_t _serial = 0;
  std::vector<SpriteRenderer*> _renderers;  // unordered; sorted in place at each build
  std::vector<Camera*> _cameras;
  std::vector<Layer> _layers;
};

}  // namespace ak
