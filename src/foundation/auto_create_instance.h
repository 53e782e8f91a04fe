// AutoCreateInstance<T>: the base of components that need no place in any scene. The first access
// to Instance creates a persistent node named after T with a T on it; if that node is ever
// destroyed, the next access creates a new one.
#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/component.h"
#include "platform/core/node.h"

namespace ak {

namespace detail {
// The unqualified class name of a type ("ak::RunController" -> "RunController").
std::string ShortTypeName(const std::type_info& type);
}  // namespace detail

template <class T>
class AutoCreateInstance : public Component {
 public:
  static T* Instance() {
    static_assert(std::is_base_of_v<AutoCreateInstance<T>, T>);
    if (!_instance) {
      Node* node = Node::Create(detail::ShortTypeName(typeid(T)));
      node->DontDestroyOnLoad();
      _instance = node->AddComponent<T>();
    }
    return _instance.get();
  }

 private:
  static inline Ref<T> _instance;
};

}  // namespace ak
