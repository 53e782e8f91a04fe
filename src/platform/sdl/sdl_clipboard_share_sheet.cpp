#include "platform/sdl/sdl_clipboard_share_sheet.h"

#include <SDL.h>

#include "platform/system/log.h"

namespace ak {

ShareResult SdlClipboardShareSheet::ShareText(const std::string&, const std::string& text) {
  // The subject has no place on a clipboard; the text alone is what a player pastes.
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Error(std::string("Sharing failed: the clipboard refused the text: ") + SDL_GetError());
    return ShareResult::Failed;
  }
  return ShareResult::CopiedToClipboard;
}

}  // namespace ak
