// The templates of the UI framework and the small builders they are made with.
//
// RegisterUIFrameworkTemplates registers, on the current engine: "UIController" (canvas, event
// system, the parents of screens, elements, popups and common popups, the notice template, the
// fade layer and the loading overlay with its spinner), "NotifyText", "PopupHolder",
// "Popup/ConfirmPopup", "Popup/NotifyPopup" and the empty starting points "Screen/ScreenTemplate",
// "Popup/PopupTemplate", "Element/ElementTemplate". The game and tests call it once per engine,
// before the controller is built. The looks are plain: solid colours and text.
#pragma once

#include <string>

#include "platform/core/math.h"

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
Image* Panel(const std::string& name, Node* parent, Vec2 size, Vec2 position, Color color);
// Centred, wrapped text that does not catch touches.
Text* Label(const std::string& name, Node* parent, Vec2 size, Vec2 position, std::string text,
            float fontSize, Color color = Color::White());
// A coloured UIButton with a centred label on a child node named "Label".
UIButton* Button(const std::string& name, Node* parent, Vec2 size, Vec2 position, std::string label,
                 Color color);

}  // namespace UIBuild

}  // namespace ak
