// ViewType: what the controller needs to know of a view class — its simple name (the key of the
// view registry and the {0} of the template paths "Screen/{0}", "Popup/{0}", "Element/{0}") and
// whether it is a screen, a popup or an element.
//
// C++ has no reflection, so the name comes from the class itself: a view may declare
//   static constexpr const char* kViewName = "HomeScreen";
// and otherwise its unqualified class name is used (ak::UI::HomeScreen -> "HomeScreen").
#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>

#include "foundation/auto_create_instance.h"
#include "ui/element.h"
#include "ui/popup.h"
#include "ui/screen.h"

namespace ak {

enum class ViewKind { Screen, Popup, Element };

template <class T>
std::string ViewName() {
  if constexpr (requires { T::kViewName; }) {
    return std::string(T::kViewName);
  } else {
    return detail::ShortTypeName(typeid(T));
  }
}

struct ViewType {
  std::string name;
  ViewKind kind = ViewKind::Screen;

  template <class T>
  static ViewType Of() {
    static_assert(std::is_base_of_v<UI::Screen, T> || std::is_base_of_v<UI::Popup, T> ||
                      std::is_base_of_v<UI::Element, T>,
                  "a view derives from UI::Screen, UI::Popup or UI::Element");
    ViewKind kind = std::is_base_of_v<UI::Popup, T>    ? ViewKind::Popup
                    : std::is_base_of_v<UI::Screen, T> ? ViewKind::Screen
                                                       : ViewKind::Element;
    return ViewType{ViewName<T>(), kind};
  }
};

}  // namespace ak
