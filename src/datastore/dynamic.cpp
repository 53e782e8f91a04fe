// Dict, EnumValue and EnumType.
#include "datastore/dynamic.h"

#include <stdexcept>

namespace ak::DataService {

// Looks up enumeration members by name or number, and keeps dictionary members in a vector in
// insertion order. Add and Set both ask Position whether a key is there and leave growth to
// Append, which also maintains the hash index of larger dictionaries.
const EnumMember* EnumType::FindByName(std::string_view name) const {
  for (const EnumMember& member : _members)
    if (member.Name == name) return &member;
  return nullptr;
}

// If several members share a number, the first one listed wins.
const EnumMember* EnumType::FindByNumber(int64_t number) const {
  for (const EnumMember& member : _members)
    if (member.Number == number) return &member;
  return nullptr;
}

std::string EnumType::NameOf(int64_t number) const {
  const EnumMember* member = FindByNumber(number);
  return member ? member->Name : std::to_string(number);
}

std::string EnumValue::Name() const {
  return Type ? Type->NameOf(Number) : std::to_string(Number);
}

Dict::Dict(std::initializer_list<Member> members) {
  for (const Member& member : members) Add(member.first, member.second);
}

void Dict::Add(std::string key, Dynamic value) {
  if (Position(key) != kAbsent) throw std::invalid_argument("Duplicate dictionary key: " + key);
  Append(std::move(key), std::move(value));
}

void Dict::Reserve(size_t count) {
  _members.reserve(count);
}

void Dict::Set(std::string key, Dynamic value) {
  size_t found = Position(key);
  if (found != kAbsent) {
    _members[found].second = std::move(value);
    return;
  }
  Append(std::move(key), std::move(value));
}

// The pointer leads into the member vector, so adding a member may invalidate it.
const Dynamic* Dict::Find(const std::string& key) const {
  size_t found = Position(key);
  return found == kAbsent ? nullptr : &_members[found].second;
}

Dynamic* Dict::Find(const std::string& key) {
  size_t found = Position(key);
  return found == kAbsent ? nullptr : &_members[found].second;
}

size_t Dict::Position(const std::string& key) const {
  // An empty index means a small dictionary, which is searched in place.
  if (!_index.empty()) {
    auto found = _index.find(key);
    return found == _index.end() ? kAbsent : found->second;
  }
  for (size_t i = 0; i < _members.size(); ++i)
    if (_members[i].first == key) return i;
  return kAbsent;
}

void Dict::Append(std::string key, Dynamic value) {
  _members.emplace_back(std::move(key), std::move(value));
  // The 16th member triggers indexing of positions 0 to 15; the 17th then adds just its own, 16.
  if (_members.size() == kIndexFrom) {
    for (size_t i = 0; i < _members.size(); ++i) _index.emplace(_members[i].first, i);
  } else if (_members.size() > kIndexFrom) {
    _index.emplace(_members.back().first, _members.size() - 1);
  }
}

// Order counts: the same members inserted in another order compare unequal.
bool Dict::operator==(const Dict& other) const {
  return _members == other._members;
}

}  // namespace ak::DataService
