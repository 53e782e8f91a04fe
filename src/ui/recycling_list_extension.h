// RecyclingListExtension: hands a list of items to a RecyclingList — the count and the items,
// then a refresh in place (RefreshList) or a refill from item 0 (SetList).
#pragma once

#include <any>
#include <vector>

#include "ui/recycling_list.h"

namespace ak {

class RecyclingListExtension {
 public:
  static void InitList(RecyclingList* scrollList, const std::vector<std::any>& list);
  static void RefreshList(RecyclingList* scrollList, const std::vector<std::any>& list);
  static void SetList(RecyclingList* scrollList, const std::vector<std::any>& list);

  // Typed lists: each item travels as a T inside the std::any a cell receives.
  template <class T>
  static void InitList(RecyclingList* scrollList, const std::vector<T>& list) {
    InitList(scrollList, ToAny(list));
  }
  template <class T>
  static void RefreshList(RecyclingList* scrollList, const std::vector<T>& list) {
    RefreshList(scrollList, ToAny(list));
  }
  template <class T>
  static void SetList(RecyclingList* scrollList, const std::vector<T>& list) {
    SetList(scrollList, ToAny(list));
  }

 private:
  template <class T>
  static std::vector<std::any> ToAny(const std::vector<T>& list) {
    return std::vector<std::any>(list.begin(), list.end());
  }
};

}  // namespace ak
