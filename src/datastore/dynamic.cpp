// Dict, EnumValue and EnumType.
#include "datastore/dynamic.h"

#include <stdexcept>

namespace ak::DataService {

const EnumMember* EnumType::FindByName(std::string_view name) const {
  for (const EnumMember& member : _members)
    if (member.Name == name) return &member;
  return nullptr;
}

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
  if (_index.count(key)) throw std::invalid_argument("Duplicate dictionary key: " + key);
  _index.emplace(key, _members.size());
  _members.emplace_back(std::move(key), std::move(value));
}

void Dict::Set(std::string key, Dynamic value) {
  auto found = _index.find(key);
  if (found != _index.end()) {
    _members[found->second].second = std::move(value);
    return;
  }
  _index.emplace(key, _members.size());
  _members.emplace_back(std::move(key), std::move(value));
}

const Dynamic* Dict::Find(const std::string& key) const {
  auto found = _index.find(key);
  return found == _index.end() ? nullptr : &_members[found->second].second;
}

Dynamic* Dict::Find(const std::string& key) {
  auto found = _index.find(key);
  return found == _index.end() ? nullptr : &_members[found->second].second;
}

bool Dict::operator==(const Dict& other) const {
  return _members == other._members;
}

}  // namespace ak::DataService
