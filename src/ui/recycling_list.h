// RecyclingList: a horizontal list of many items over a ScrollRect that builds only the cells
// the viewport can show and hands them new items as the list scrolls. Item i always lands in
// pool cell i % poolSize, so a scroll re-fills only the cells whose item left the view.
//
// A cell hears its item through IScrollCell, implemented by components on the cell's root;
// SampleItem is a cell component that ignores both calls.
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ak {

class Node;
class RectTransform;
class ScrollRect;

class IScrollCell {
 public:
  virtual void ScrollCellIndex(int idx) = 0;
  virtual void ScrollCellContent(const std::any& obj) = 0;

 protected:
  ~IScrollCell() = default;
};

class SampleItem final : public Component, public IScrollCell {
 public:
  void ScrollCellIndex(int) override {}
  void ScrollCellContent(const std::any&) override {}
};

class RecyclingList : public Component {
 public:
  int totalCount = 0;
  // The item of each index; an index past its end gets an empty value.
  std::vector<std::any> objectsToFill;
  Ref<ScrollRect> scrollRect;  // null: the scroll view on this node
  std::string cellPath;        // template of one cell
  float cellWidth = 100;

  // Scrolls to `startItem` (as far as the ends allow) and gives every visible cell its item.
  void RefillCells(int startItem = 0);
  // Gives every visible cell its item again where it stands (after the items changed).
  void RefreshCells();
  // The cells built so far, active or not.
  const std::vector<Ref<Node>>& cells() const { return _cells; }

 protected:
  void Awake() override { Listen(); }
  void OnDestroy() override;

 private:
  ScrollRect* Scroll() const;
  void Listen();
  // Sizes the content, builds or hides cells, places them and fills those whose item changed
  // (all of them with `resend`).
  void Layout(bool resend);
  void Fill(size_t cell, int item);
  static void AlignLeft(RectTransform* content, RectTransform* view);

  std::vector<Ref<Node>> _cells;
  std::vector<int> _cellItems;  // item shown by each cell; -1: none
  Ref<ScrollRect> _listened;
  int64_t _listener = 0;
};

}  // namespace ak
