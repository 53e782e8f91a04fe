// The UI framework's templates: the controller, the notice, the popup holder, the confirmation
// and notice popups, and the empty view templates.
#include "ui/ui_framework_templates.h"

#include <utility>

#include "localisation/localize_keys.h"
#include "localisation/localize_text.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/confirm_popup.h"
#include "ui/notify_popup.h"
#include "ui/notify_text.h"
#include "ui/popup.h"
#include "ui/ui_button.h"
#include "ui/ui_controller.h"
#include "ui/ui_util.h"
#include "ui/view_templates.h"

namespace ak {
namespace {

// Builds the UI framework's node trees in code and registers each builder under the resource path
// by which it is later cloned. A builder makes its root under the parent it is given, adds
// children and components, writes the references those components need into their fields, and
// returns the root. The builders share the UIBuild helpers, which stack: Box places a node, Panel
// adds an image to it, and Art and Button start from a Panel. Building the controller clones
// "NotifyText", so the registration must have run before.
constexpr Color kBackdrop{0.02f, 0.03f, 0.06f, 0.6f};
constexpr Color kYes{0.24f, 0.58f, 0.30f, 1};
constexpr Color kNo{0.62f, 0.24f, 0.22f, 1};
constexpr Vec2 kPopupSize{640, 360};
constexpr Vec2 kAnswerSize{200, 80};

// Sibling order is the stacking order here, so a new layer has to be created at its place in the
// sequence, not appended at the end.
Node* BuildController(Node* parent) {
  Node* root = Node::Create("UIController", parent);
  root->AddComponent<Canvas>();
  EventSystem* events = Node::Create("EventSystem", root)->AddComponent<EventSystem>();
  // Drawing order, bottom to top.
  Node* screens = UIBuild::Stretched("Screens", root);
  Node* elements = UIBuild::Stretched("Elements", root);
  Node* popups = UIBuild::Stretched("Popups", root);
  Node* commonPopups = UIBuild::Stretched("CommonPopups", root);
  Node* notices = UIBuild::Stretched("Notices", root);
  // Cloned through UIUtil rather than built by calling BuildNotice, because the clone carries a
  // TemplateSource. Without that mark UIUtil::Clone would refuse to copy this node. If the
  // template is not registered, the result is null and the controller is built without a notice
  // template.
  Node* notice = UIUtil::Clone("NotifyText", notices);
  // The template itself must not show. Its copies take over the inactive flag, so whoever clones
  // it has to activate the copy.
  if (notice) notice->SetActive(false);

  // Plain black, the only full-screen black of the UI (the dimming layers are tinted). While it
  // is on it also swallows the touches meant for what it covers.
  Image* fade = UIBuild::Stretched("FadeLayer", root)->AddComponent<Image>();
  fade->color = Color::Clear();
  // Starts switched off as well as transparent, since an enabled image would take touches even
  // with nothing to see.
  fade->SetEnabled(false);

  // The loading overlay needs no touch target: input is locked for as long as it shows.
  Node* loading = UIBuild::Stretched("LoadingLayer", root);
  CanvasGroup* loadingGroup = loading->AddComponent<CanvasGroup>();
  // The group's alpha hides the dimming image and the spinner together, while the node itself
  // stays active.
  loadingGroup->alpha = 0;
  loadingGroup->blocksRaycasts = false;
  Image* dim = loading->AddComponent<Image>();
  dim->color = {0.04f, 0.04f, 0.08f, 0.5f};
  dim->raycastTarget = false;
  Image* spinner = UIBuild::Art("Spinner", loading, {72, 72}, {0, 0}, UIArt::Spinner);
  spinner->raycastTarget = false;

  // Added once all the nodes exist, so that its references can be filled in one go. A field added
  // to the controller for the template to set needs its line here.
  UIController* controller = root->AddComponent<UIController>();
  controller->eventSystem = events;
  controller->screenParent = screens;
  controller->elementParent = elements;
  controller->popupParent = popups;
  controller->commonPopupParent = commonPopups;
  controller->fadeLayer = fade;
  controller->errorTextPrefab = notice;
  controller->loadingLayer = loadingGroup;
  controller->loadingIcon = spinner->node();
  return root;
}

Node* BuildNotice(Node* parent) {
  Node* root = UIBuild::Box("NotifyText", parent, {900, 80});
  NotifyText* notice = root->AddComponent<NotifyText>();
  // The backing carries the text, so that it grows and rises with it; the notice fades it with
  // the text. The text keeps right of the picture's "!" badge and inside its rounded ends.
  Node* body = UIBuild::Box("Back", root, {900, 80});
  Image* back = body->AddComponent<Image>();
  back->sprite = UIArt::Notice.Make();
  back->raycastTarget = false;
  Node* line = UIBuild::Stretched("Text", body);
  // The offsets are insets from the backing's lower left and upper right corners. On the 900 x 80
  // backing they leave the text 900 - 76 - 36 = 788 wide and 80 - 4 - 6 = 70 high.
  RectTransform::Of(line)->SetOffsetMin({76, 4});
  RectTransform::Of(line)->SetOffsetMax({-36, -6});
  Text* text = line->AddComponent<Text>();
  text->fontSize = 34;
  text->alignment = TextAlignment::MiddleCenter;
  notice->txtText = text;
  notice->imgBack = back;
  return root;
}

// The holder stretches over whatever parent it gets, so the dimming covers that whole area and not
// just the popup's panel.
Node* BuildHolder(Node* parent) {
  Node* root = UIBuild::Stretched("PopupHolder", parent);
  root->AddComponent<UI::PopupHolder>();
  root->AddComponent<CanvasGroup>();
  // Dims the screen and keeps touches from reaching what lies under the popup.
  root->AddComponent<Image>()->color = kBackdrop;
  return root;
}

// Positions count from the panel's centre. On the 640 x 360 panel the message spans y -40 to 140
// and the buttons -150 to -70, which leaves 30 units between them and 30 below. The buttons span x
// -240 to -40 and 40 to 240.
Node* BuildConfirm(Node* parent) {
  Image* panel = UIBuild::PopupPanel("ConfirmPopup", parent, kPopupSize);
  Node* root = panel->node();
  auto* popup = root->AddComponent<UI::ConfirmPopup>();
  popup->txtMessage = UIBuild::Label("Message", root, {560, 180}, {0, 50}, "", 34);
  // The listeners capture a Ref and test it before use, so a click that comes when the popup no
  // longer exists does nothing. A captured raw pointer would dangle.
  Ref<UI::ConfirmPopup> ref(popup);
  UIBuild::Button("YesButton", root, kAnswerSize, {-140, -110}, LocalizeKeys::Yes, kYes)
      ->OnClick.AddListener([ref] {
        if (ref) ref->OnYes();
      });
  UIBuild::Button("NoButton", root, kAnswerSize, {140, -110}, LocalizeKeys::No, kNo)
      ->OnClick.AddListener([ref] {
        if (ref) ref->OnNo();
      });
  return root;
}

// Same panel, message area and button height as the confirmation, with the single answer centred
// at x 0.
Node* BuildNotify(Node* parent) {
  Image* panel = UIBuild::PopupPanel("NotifyPopup", parent, kPopupSize);
  Node* root = panel->node();
  auto* popup = root->AddComponent<UI::NotifyPopup>();
  popup->txtMessage = UIBuild::Label("Message", root, {560, 180}, {0, 50}, "", 34);
  Ref<UI::NotifyPopup> ref(popup);
  UIBuild::Button("OkButton", root, kAnswerSize, {0, -110}, LocalizeKeys::Ok, kYes)
      ->OnClick.AddListener([ref] {
        if (ref) ref->OnOk();
      });
  return root;
}

}  // namespace

namespace UIBuild {

Node* Stretched(const std::string& name, Node* parent) {
  Node* node = Node::Create(name, parent);
  RectTransform::Of(node)->Stretch();
  return node;
}

// The size delta equals the node's size only while its anchors meet in one point, as they do at
// the centre here. On stretched anchors it would be added to the parent's size.
Node* Box(const std::string& name, Node* parent, Vec2 size, Vec2 position) {
  Node* node = Node::Create(name, parent);
  RectTransform* rt = RectTransform::Of(node);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return node;
}

// Moves the anchor and subtracts the distance it moved on the reference canvas. For example, a
// node at {-560, 300} pinned to TopLeft {0, 1} gets x = -560 + 640 = 80 and y = 300 - 360 = -60,
// which is 80 right of the corner and 60 below it. Call it once per node: the sum assumes a centre
// anchor, so a second call would shift the node again.
void Pin(Node* node, Vec2 anchor) {
  constexpr Vec2 kReference{1280, 720};
  RectTransform* rt = RectTransform::Of(node);
  // Read before the anchors change, because the position is measured from them.
  Vec2 at = rt->anchoredPosition();
  rt->SetAnchorMin(anchor);
  rt->SetAnchorMax(anchor);
  rt->SetAnchoredPosition(
      {at.x - (anchor.x - 0.5f) * kReference.x, at.y - (anchor.y - 0.5f) * kReference.y});
}

Image* Panel(const std::string& name, Node* parent, Vec2 size, Vec2 position, Color color) {
  Image* image = Box(name, parent, size, position)->AddComponent<Image>();
  image->color = color;
  return image;
}

Text* Label(const std::string& name, Node* parent, Vec2 size, Vec2 position, std::string text,
            float fontSize, Color color) {
  Text* label = Box(name, parent, size, position)->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = TextAlignment::MiddleCenter;
  return label;
}

Text* Localized(const std::string& name, Node* parent, Vec2 size, Vec2 position,
                std::string_view key, float fontSize, Color color) {
  Text* label = Label(name, parent, size, position, "", fontSize, color);
  // The label is made empty and the attached component supplies the text from the key, so text
  // written to it by hand may be replaced.
  LocalizeText::Attach(label, std::string(key));
  return label;
}

Image* Art(const std::string& name, Node* parent, Vec2 size, Vec2 position, const UIArtPiece& art) {
  // White leaves the sprite's own colours unchanged, as the image colour multiplies them.
  Image* image = Panel(name, parent, size, position, Color::White());
  image->sprite = art.Make();
  return image;
}

Image* PopupPanel(const std::string& name, Node* parent, Vec2 size) {
  return Art(name, parent, size, {}, UIArt::Panel);
}

UIButton* Button(const std::string& name, Node* parent, Vec2 size, Vec2 position,
                 std::string_view key, Color color) {
  Image* face = Panel(name, parent, size, position, color);
  face->sprite = UIArt::Button.Make();
  // A little above the middle: the picture's lower edge is its shadow.
  Vec2 at{0, size.y * 0.04f};
  // Both branches name the child "Label", so code can find it by that name whether or not a key
  // was given. On an 80 high button it sits 80 * 0.04 = 3.2 units above the middle.
  if (key.empty()) {
    Label("Label", face->node(), size, at, "", 30);
  } else {
    Localized("Label", face->node(), size, at, key, 30);
  }
  return face->node()->AddComponent<UIButton>();
}

UIButton* IconButton(const std::string& name, Node* parent, Vec2 size, Vec2 position,
                     const UIArtPiece& art) {
  return Art(name, parent, size, position, art)->node()->AddComponent<UIButton>();
}

}  // namespace UIBuild

// Only stores the builders; none runs until its path is cloned. The controller forms view paths as
// "Screen/", "Popup/" or "Element/" plus the view's name, so the part after the slash must match
// the class registered under it.
void RegisterUIFrameworkTemplates() {
  Resources& resources = Engine::Current().resources();
  resources.RegisterPrefab("UIController", BuildController);
  resources.RegisterPrefab("NotifyText", BuildNotice, Vec3{0, 120, 0});
  resources.RegisterPrefab("PopupHolder", BuildHolder);
  resources.RegisterPrefab("Popup/ConfirmPopup", BuildConfirm);
  resources.RegisterPrefab("Popup/NotifyPopup", BuildNotify);
  // The view component has to be on the root of the template, since the controller's GetObject
  // gives null for a template without one there. The same holds for the two below.
  resources.RegisterPrefab("Screen/ScreenTemplate", [](Node* parent) {
    Node* root = UIBuild::Stretched("ScreenTemplate", parent);
    root->AddComponent<UI::ScreenTemplate>();
    return root;
  });
  resources.RegisterPrefab("Popup/PopupTemplate", [](Node* parent) {
    Image* panel = UIBuild::PopupPanel("PopupTemplate", parent, kPopupSize);
    panel->node()->AddComponent<UI::PopupTemplate>();
    return panel->node();
  });
  resources.RegisterPrefab("Element/ElementTemplate", [](Node* parent) {
    Node* root = UIBuild::Box("ElementTemplate", parent, {200, 80});
    root->AddComponent<UI::ElementTemplate>();
    return root;
  });
}

}  // namespace ak
