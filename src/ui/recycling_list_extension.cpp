// RecyclingListExtension: feeding items to a recycling list.
#include "ui/recycling_list_extension.h"

#include "platform/system/log.h"

namespace ak {

// Copies the items and their count into a list; RefreshList and SetList build on this and then
// have the cells filled, in place or from the start.
void RecyclingListExtension::InitList(RecyclingList* scrollList,
                                      const std::vector<std::any>& list) {
  if (!scrollList) {
    Log::Error("RecyclingListExtension was given no list.");
    return;
  }
  scrollList->totalCount = static_cast<int>(list.size());
  scrollList->objectsToFill = list;
}

void RecyclingListExtension::RefreshList(RecyclingList* scrollList,
                                         const std::vector<std::any>& list) {
  InitList(scrollList, list);
  // InitList reports a null list but cannot end this call, so the pointer is tested again.
  if (scrollList) scrollList->RefreshCells();
}

void RecyclingListExtension::SetList(RecyclingList* scrollList, const std::vector<std::any>& list) {
  InitList(scrollList, list);
  if (scrollList) scrollList->RefillCells(0);
}

}  // namespace ak
