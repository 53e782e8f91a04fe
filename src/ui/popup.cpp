// Popup: the holder's group and the close protocol.
#include "ui/popup.h"

#include <utility>

#include "foundation/action_util.h"
#include "platform/core/node.h"
#include "platform/ui/canvas_group.h"

namespace ak::UI {

void Popup::OnCreate() {
  // A popup without a parent gets no group, and canvasGroup() stays null.
  Node* holder = node()->parent();
  if (!holder) return;
  CanvasGroup* group = holder->GetComponent<CanvasGroup>();
  if (!group) group = holder->AddComponent<CanvasGroup>();
  _canvasGroup = group;
}

void Popup::OnHide() {
  ActionUtil::ExecuteOnce(onCloseSuccess);
}

void Popup::Close(Action onSuccess) {
  // Checked before the store, so a late call cannot replace the callback still waiting for OnHide.
  if (_closing) return;
  onCloseSuccess = std::move(onSuccess);
  ActionUtil::Execute(OnClose);
}

}  // namespace ak::UI
