// The UI's own pictures under assets/art: each piece's art name and the pixel size it is drawn
// from. Templates take their pictures from here, and the content tests check that every piece
// has its file at that aspect ratio. A piece that text is laid on names the colour of its face
// there (before a template's tint), so that the text's contrast can be checked; for the others
// it is clear.
#pragma once

#include <array>
#include <cstdint>

#include "platform/render/sprite.h"

namespace ak {

// A colour written as 0xRRGGBB.
constexpr Color Rgb(uint32_t hex, float alpha = 1) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255, static_cast<float>((hex >> 8) & 0xff) / 255,
          static_cast<float>(hex & 0xff) / 255, alpha};
}

struct UIArtPiece {
  const char* name;
  int width;
  int height;
  Color face = Color::Clear();

  SpritePtr Make() const { return Sprite::Create(name, width, height); }
};

namespace UIArt {

// Drawn light, so that a template's colour tints it.
inline constexpr UIArtPiece Button{"ui/button", 200, 80, Rgb(0xe2e2e2)};
inline constexpr UIArtPiece Close{"ui/close", 60, 60};
inline constexpr UIArtPiece Panel{"ui/panel", 640, 420, Rgb(0x2a303c)};
inline constexpr UIArtPiece Row{"ui/row", 760, 120, Rgb(0x3a4252)};
inline constexpr UIArtPiece Notice{"ui/notice", 900, 80, Rgb(0x1d1a18, 0.85f)};
inline constexpr UIArtPiece Spinner{"ui/spinner", 72, 72};
inline constexpr UIArtPiece Pointer{"ui/pointer", 60, 90};
inline constexpr UIArtPiece Coin{"ui/coin", 64, 64};
inline constexpr UIArtPiece Pause{"ui/pause", 80, 64};
inline constexpr UIArtPiece Lock{"ui/lock", 110, 110};
inline constexpr UIArtPiece Cooldown{"ui/cooldown", 110, 110};
inline constexpr UIArtPiece HpBarBack{"ui/hp_bar_back", 320, 28, Rgb(0x1d1a18, 0.8f)};
inline constexpr UIArtPiece HpBarFill{"ui/hp_bar_fill", 316, 24};
inline constexpr UIArtPiece Stars1{"ui/stars_1", 240, 80};
inline constexpr UIArtPiece Stars2{"ui/stars_2", 240, 80};
inline constexpr UIArtPiece Stars3{"ui/stars_3", 240, 80};
inline constexpr UIArtPiece SwitchOn{"ui/switch_on", 120, 60};
inline constexpr UIArtPiece SwitchOff{"ui/switch_off", 120, 60};
inline constexpr UIArtPiece CellOpen{"ui/cell_open", 100, 100, Rgb(0xa93226)};
inline constexpr UIArtPiece CellLocked{"ui/cell_locked", 100, 100};
inline constexpr UIArtPiece MapPath{"ui/map_path", 36, 24};
inline constexpr UIArtPiece MapBack{"ui/map_back", 1280, 410};
inline constexpr UIArtPiece HomeBack{"ui/home_back", 1280, 720};
inline constexpr UIArtPiece TitleBanner{"ui/title_banner", 800, 160, Rgb(0xb03028)};
inline constexpr UIArtPiece Share{"ui/share", 96, 96};
inline constexpr UIArtPiece Trophy{"ui/trophy", 120, 120};
inline constexpr UIArtPiece BrokenShield{"ui/broken_shield", 120, 120};

inline constexpr std::array All{Button,    Close,      Panel,       Row,     Notice,   Spinner,
                                Pointer,   Coin,       Pause,       Lock,    Cooldown, HpBarBack,
                                HpBarFill, Stars1,     Stars2,      Stars3,  SwitchOn, SwitchOff,
                                CellOpen,  CellLocked, MapPath,     MapBack, HomeBack, TitleBanner,
                                Share,     Trophy,     BrokenShield};

}  // namespace UIArt

}  // namespace ak
