/*
 * Builds the coin counter and registers its builder under "Element/CoinElement". The builder pins
 * a dark plate with a coin icon and a label to the top right, then hands the label to CoinElement,
 * which writes the player's coins into it from then on. Registration looks the path up first, so
 * the home and battle sets can both ask for it, in either order.
 */
#include "screens/coin_element_template.h"

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/coin_element.h"
#include "ui/ui_framework_templates.h"

namespace ak {
namespace {

constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};

Node* BuildCoinElement(Node* parent) {
  Node* root = UIBuild::Box("CoinElement", parent, {240, 60}, {500, 320});
  UIBuild::Pin(root, UIBuild::TopRight);
  // A plate of its own, readable over the map or the home scene.
  Image* plate = root->AddComponent<Image>();
  plate->color = {0.114f, 0.102f, 0.094f, 0.92f};
  plate->raycastTarget = false;
  auto* counter = root->AddComponent<UI::CoinElement>();
  UIBuild::Art("Icon", root, {48, 48}, {-90, 0}, UIArt::Coin)->raycastTarget = false;
  counter->txtCoin = UIBuild::Label("Coin", root, {180, 60}, {30, 0}, "0", 34, kGold);
  counter->txtCoin->alignment = TextAlignment::MiddleLeft;
  return root;
}

}  // namespace

void RegisterCoinElementTemplate() {
  Resources& resources = Engine::Current().resources();
  if (!resources.LoadPrefab("Element/CoinElement"))
    resources.RegisterPrefab("Element/CoinElement", BuildCoinElement);
}

}  // namespace ak
