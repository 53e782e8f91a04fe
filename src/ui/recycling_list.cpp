// RecyclingList: pool sizing, placement and filling of the visible cells.
#include "ui/recycling_list.h"

#include <algorithm>
#include <cmath>

#include "platform/core/node.h"
#include "platform/system/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "ui/ui_util.h"

namespace ak {

// Shows a long list with a small pool of cells that move and change items as the view scrolls.
// RefillCells, RefreshCells and the scroll listener all end in Layout, which sizes the content,
// fits the pool to the viewport and places the visible items, with Fill passing items to the
// cells. _cells and _cellItems are parallel, so they must grow together.
ScrollRect* RecyclingList::Scroll() const {
  return scrollRect ? scrollRect.get() : node()->GetComponent<ScrollRect>();
}

void RecyclingList::Listen() {
  ScrollRect* scroll = Scroll();
  // Calling again with the same scroll view does nothing; a different one first loses the old
  // listener, so the list does not answer to two views.
  if (!scroll || _listened == scroll) return;
  if (_listened) _listened->onValueChanged.RemoveListener(_listener);
  Ref<RecyclingList> self(this);
  _listener = scroll->onValueChanged.AddListener([self](float) {
    if (self) self->Layout(false);
  });
  _listened = scroll;
}

void RecyclingList::OnDestroy() {
  if (_listened) _listened->onValueChanged.RemoveListener(_listener);
}

void RecyclingList::RefillCells(int startItem) {
  Listen();
  Layout(true);
  ScrollRect* scroll = Scroll();
  if (!scroll || !scroll->content) return;
  RectTransform* view =
      scroll->viewport ? scroll->viewport.get() : node()->GetComponent<RectTransform>();
  float hidden = totalCount * cellWidth - (view ? view->rect().width : 0);
  // With 20 items of 100 in a viewport of 500, 1500 is hidden, so startItem 3 gives 300 / 1500 =
  // 0.2; a list that fits gives 0 and avoids a division by zero.
  float position = hidden > 0 ? std::max(0, startItem) * cellWidth / hidden : 0;
  scroll->SetHorizontalNormalizedPosition(position);
  Layout(true);
}

void RecyclingList::RefreshCells() {
  Listen();
  Layout(true);
}

void RecyclingList::Layout(bool resend) {
  ScrollRect* scroll = Scroll();
  if (!scroll || !scroll->content || cellWidth <= 0) {
    Log::Error("RecyclingList on '" + name() +
               "' needs a scroll view with a content rect and a positive cell width.");
    return;
  }
  RectTransform* content = scroll->content.get();
  RectTransform* view =
      scroll->viewport ? scroll->viewport.get() : node()->GetComponent<RectTransform>();
  if (!view) return;
  const int count = std::max(0, totalCount);
  const float width = count * cellWidth;
  if (content->size().x != width) content->SetSize({width, content->size().y});

  const Rect viewRect = view->rect();
  if (width <= viewRect.width) AlignLeft(content, view);
  // A viewport of 500 with cells of 100 needs 5 + 1 = 6 cells, the extra one for when both edges
  // cut a cell; the 1e-4 keeps rounding noise from adding another.
  const int needed =
      std::min(count, static_cast<int>(std::ceil(viewRect.width / cellWidth - 1e-4f)) + 1);
  if (needed != static_cast<int>(_cells.size())) resend = true;  // the item-to-cell map moved
  while (static_cast<int>(_cells.size()) < needed) {
    Node* cell = UIUtil::Clone(cellPath, content->node());
    if (!cell) return;
    _cells.push_back(cell);
    _cellItems.push_back(-1);
  }
  // Spare cells stay in the pool hidden, and -1 makes Layout fill, and so reactivate, them when
  // they are needed again.
  for (size_t i = needed; i < _cells.size(); ++i) {
    if (_cells[i]) _cells[i]->SetActive(false);
    _cellItems[i] = -1;
  }
  if (needed == 0) return;

  // The viewport's left edge in the content's space, from the content's left end.
  const Rect contentRect = content->rect();
  Vec3 viewLeft = view->node()->TransformPoint({viewRect.x, viewRect.center().y});
  float left = content->node()->InverseTransformPoint(viewLeft).x - contentRect.x;
  int first = static_cast<int>(std::floor(left / cellWidth + 1e-4f));
  // With 20 items and 6 cells, first stops at 14 so that the last cell shows item 19; needed is at
  // most count, so the upper bound is not negative.
  first = std::clamp(first, 0, count - needed);

  for (int item = first; item < first + needed; ++item) {
    // Consecutive items take distinct slots: with 6 cells, items 7 to 12 use 1, 2, 3, 4, 5, 0, and
    // a step to items 8 to 13 changes only slot 1.
    size_t slot = static_cast<size_t>(item % needed);
    Node* cell = _cells[slot].get();
    if (!cell) continue;
    cell->SetLocalPosition({contentRect.x + (item + 0.5f) * cellWidth, contentRect.center().y, 0});
    if (resend || _cellItems[slot] != item) Fill(slot, item);
  }
}

void RecyclingList::AlignLeft(RectTransform* content, RectTransform* view) {
  // A list that fits has nothing to scroll, and the scroll view leaves such content wherever it
  // was: bring its left end to the viewport's.
  Node* moved = content->node();
  Vec3 target = view->node()->TransformPoint({view->rect().x, 0});
  Vec3 current = moved->TransformPoint({content->rect().x, 0});
  // Local positions are measured in the parent's space, so both points go there before their
  // difference is applied.
  if (Node* parent = moved->parent()) {
    target = parent->InverseTransformPoint(target);
    current = parent->InverseTransformPoint(current);
  }
  Vec3 local = moved->localPosition();
  moved->SetLocalPosition({local.x + target.x - current.x, local.y, local.z});
}

void RecyclingList::Fill(size_t slot, int item) {
  Node* cell = _cells[slot].get();
  _cellItems[slot] = item;
  cell->SetActive(true);
  const std::any none;
  const std::any& obj = item < static_cast<int>(objectsToFill.size()) ? objectsToFill[item] : none;
  for (IScrollCell* receiver : cell->GetComponents<IScrollCell>()) {
    receiver->ScrollCellIndex(item);
    receiver->ScrollCellContent(obj);
  }
}

}  // namespace ak
