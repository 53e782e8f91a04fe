// EnumType: the member names and numbers of an enumeration, which the data store needs to write an
// enumeration by name and to read it back from a name or a number. An enumeration takes part in
// model mapping by declaring, in its own namespace, a function found by argument-dependent lookup:
//
//   const ak::DataService::EnumType& DescribeEnum(Skill);
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ak::DataService {

struct EnumMember {
  std::string Name;
  int64_t Number = 0;
};

class EnumType {
 public:
  // Builds the description of E from its members, in declaration order.
  template <typename E>
  static EnumType Of(std::string name, std::initializer_list<std::pair<const char*, E>> members) {
    static_assert(std::is_enum_v<E>);
    using U = std::underlying_type_t<E>;
    EnumType type;
    type._name = std::move(name);
    type._min = static_cast<int64_t>(std::numeric_limits<U>::min());
    // A 64-bit unsigned type is clamped: numbers above this are not held as int64 anyway.
    if constexpr (std::is_unsigned_v<U> && sizeof(U) >= sizeof(int64_t))
      type._max = std::numeric_limits<int64_t>::max();
    else
      type._max = static_cast<int64_t>(std::numeric_limits<U>::max());
    for (const auto& [memberName, value] : members)
      type._members.push_back({memberName, static_cast<int64_t>(value)});
    return type;
  }

  const std::string& Name() const { return _name; }
  const std::vector<EnumMember>& Members() const { return _members; }
  // The member spelled exactly so (letter case matters), or null.
  const EnumMember* FindByName(std::string_view name) const;
  // The first member with this number, or null.
  const EnumMember* FindByNumber(int64_t number) const;
  // Whether the underlying type can hold the number.
  bool Fits(int64_t number) const { return number >= _min && number <= _max; }
  // The member name of a number, or its decimal digits when no member has it.
  std::string NameOf(int64_t number) const;

 private:
  std::string _name;
  std::vector<EnumMember> _members;
  int64_t _min = 0;
  int64_t _max = 0;
};

// An enumeration that has declared its members for the data store.
template <typename E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e) {
  { DescribeEnum(e) } -> std::same_as<const EnumType&>;
};

template <DescribedEnum E>
const EnumType& EnumTypeOf() {
  return DescribeEnum(E{});
}

}  // namespace ak::DataService
