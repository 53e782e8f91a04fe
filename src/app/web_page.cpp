#include "app/web_page.h"

#include <SDL.h>
#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "localisation/localize.h"
#include "localisation/localize_keys.h"
#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/system/application.h"
#include "platform/system/preference_store.h"
#include "platform/system/thread_pool.h"

namespace ak {
namespace {

// How long a hidden page may spend writing what is queued before it saves.
constexpr auto kHiddenBudget = std::chrono::milliseconds(1000);

struct Page {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SdlBackend> backend;
  uint64_t itemsSaved = 0;  // the pool's item count when the data was last saved
  std::string hintLanguage;
  bool stopped = false;
  double frameMs = 0;  // time spent in frames since the last ak_page_frame_ms
  int frames = 0;
};

Page* g_page = nullptr;

void SaveData() {
  g_page->itemsSaved = Application::Pool().itemsRun();
  EM_ASM(Module.akSaveData());
}

void WriteEverythingQueued() {
  Application::RunBackgroundHandlers(kHiddenBudget);
  Application::Preferences().Flush();
  Application::Pool().Drain();
}

void UpdateHint() {
  const std::string& language = Localize::Instance().currentLanguage();
  if (language == g_page->hintLanguage) return;
  g_page->hintLanguage = language;
  std::string text = Localize::Instance().Get(LocalizeKeys::TurnYourPhone);
  EM_ASM({ Module.akSetHint(UTF8ToString($0)); }, text.c_str());
}

void PageFrame() {
  Page& page = *g_page;
  if (page.stopped) return;
  double start = emscripten_get_now();
  bool running = page.backend->Frame();
  page.frameMs += emscripten_get_now() - start;
  ++page.frames;
  if (!running) {
    page.stopped = true;
    emscripten_cancel_main_loop();
    page.backend->Finish();
    SaveData();
    return;
  }
  UpdateHint();
  // Everything the data store and the preferences write is a pool item in the page.
  if (Application::Pool().itemsRun() != page.itemsSaved) SaveData();
}

}  // namespace

void RunInPage(std::unique_ptr<Engine> engine, std::unique_ptr<SdlBackend> backend) {
  g_page = new Page{std::move(engine), std::move(backend), 0, "", false, 0, 0};
  UpdateHint();
  g_page->backend->BeginFrames();
  emscripten_set_main_loop(PageFrame, 0, false);
}

}  // namespace ak

// Called by the page's script.
extern "C" {

// The page is hidden or left: what is queued is written and saved now.
EMSCRIPTEN_KEEPALIVE void ak_page_hidden() {
  if (!ak::g_page || ak::g_page->stopped) return;
  ak::WriteEverythingQueued();
  ak::SaveData();
}

// Where the last frame showed `label` (a text, or else the topmost picture of that sprite), as
// "x,y" in pixels from the canvas's top left; empty when it is not on display. For the browser
// test and for trying the page from the console:
//   Module.ccall('ak_page_find', 'string', ['string'], ['Play'])
EMSCRIPTEN_KEEPALIVE const char* ak_page_find(const char* label) {
  static std::string answer;
  answer.clear();
  if (!ak::g_page) return answer.c_str();
  ak::Engine& engine = *ak::g_page->engine;
  const ak::DrawList& shown = engine.GetSystem<ak::RenderSystem>().lastList();
  const ak::DrawCommand* target = shown.FindText(label);
  if (!target) {
    std::vector<const ak::DrawCommand*> pictures = shown.QuadsOf(label);
    if (!pictures.empty()) target = pictures.back();
  }
  if (!target) return answer.c_str();
  // The draw list counts y up from the bottom.
  float height = static_cast<float>(engine.GetSystem<ak::Display>().height());
  answer = std::to_string(target->position.x) + "," + std::to_string(height - target->position.y);
  return answer.c_str();
}

// The mean time of the frames since the last call, in milliseconds (the page's own work, without
// the browser's compositing); for the browser benchmark.
EMSCRIPTEN_KEEPALIVE double ak_page_frame_ms() {
  if (!ak::g_page || ak::g_page->frames == 0) return 0;
  double mean = ak::g_page->frameMs / ak::g_page->frames;
  ak::g_page->frameMs = 0;
  ak::g_page->frames = 0;
  return mean;
}

// The browser's back button: the back key, handled with the next frame's events.
EMSCRIPTEN_KEEPALIVE void ak_page_back() {
  SDL_Event event{};
  event.type = SDL_KEYUP;
  event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  SDL_PushEvent(&event);
}
}
