// The templates of the UI framework and the small builders they are made with.
//
// RegisterUIFrameworkTemplates registers, on the current engine: "UIController" (canvas, event
// system, the parents of screens, elements, popups and common popups, the notice template, the
// fade layer and the loading overlay with its spinner), "NotifyText", "PopupHolder",
// "Popup/ConfirmPopup", "Popup/NotifyPopup" and the empty starting points "Screen/ScreenTemplate",
// "Popup/PopupTemplate", "Element/ElementTemplate". The game and tests call it once per engine,
// before the controller is built. The pictures come from UIArt.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "ui/ui_art.h"

namespace ak {

class Image;
class Node;
class Text;
class UIButton;

void RegisterUIFrameworkTemplates();

// Builders for template code: nodes laid out in their parent's rect, in canvas units.
namespace UIBuild {

// A node stretched over its parent's rect.
Node* Stretched(const std::string& name, Node* parent);
// A centre-anchored node of `size` whose centre sits `position` away from the parent's centre.
Node* Box(const std::string& name, Node* parent, Vec2 size, Vec2 position = {});
// Points of the parent rect a node can be pinned to.
inline constexpr Vec2 TopLeft{0, 1}, TopRight{1, 1}, BottomLeft{0, 0}, BottomRight{1, 0};
// Pins a centre-anchored node of a full-screen parent to a point of that parent, keeping where
// it sits on the 1280 x 720 reference canvas: on a narrower or wider screen it then keeps its
// distance from that corner or edge rather than from the centre.
void Pin(Node* node, Vec2 anchor);
Image* Panel(const std::string& name, Node* parent, Vec2 size, Vec2 position, Color color);
// A picture of `art` over the node's rect, untinted.
Image* Art(const std::string& name, Node* parent, Vec2 size, Vec2 position, const UIArtPiece& art);
// A popup's framed backing of `size`, centred.
Image* PopupPanel(const std::string& name, Node* parent, Vec2 size);
// Centred, wrapped text that does not catch touches. For what the code fills in (numbers, values
// composed from table entries); a fixed text a player reads is a Localized label.
Text* Label(const std::string& name, Node* parent, Vec2 size, Vec2 position, std::string text,
            float fontSize, Color color = Color::White());
// A Label showing the localisation table's text of `key` (LocalizeKeys) in the player's
// language, following language changes.
Text* Localized(const std::string& name, Node* parent, Vec2 size, Vec2 position,
                std::string_view key, float fontSize, Color color = Color::White());
// A UIButton on the button picture tinted `color`, with a centred label on a child node named
// "Label" that shows the table's text of `key`; an empty key leaves the label for the code to
// fill.
UIButton* Button(const std::string& name, Node* parent, Vec2 size, Vec2 position,
                 std::string_view key, Color color);
// A UIButton that is just a picture (a pause or close button).
UIButton* IconButton(const std::string& name, Node* parent, Vec2 size, Vec2 position,
                     const UIArtPiece& art);

}  // namespace UIBuild

}  // namespace ak
