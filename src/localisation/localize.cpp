// Localize: building the tables, selecting a language and looking texts up.
#include "localisation/localize.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/formatter.h"
#include "localisation/localize_component.h"
#include "platform/system/application.h"
#include "platform/system/json_text.h"
#include "platform/system/log.h"

namespace ak {

namespace {

constexpr const char* NotInit = "Not init localize";
constexpr const char* Fallback = "English";
// What the platform reports for a device language it has no name for; it matches no table.
constexpr const char* UnknownLanguage = "Unknown";

// A table entry's text: strings as they are, other values by their JSON text (12 for 12).
std::string TextForm(const nlohmann::ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

}  // namespace

void Localize::Init(const std::string& json, const std::string& source) {
  _source = source;
  _languageDict.emplace();
  _languageList.clear();
  _currentLanguageDict = nullptr;
  _currentLanguage.clear();

  // Language tables of texts: two levels, and nothing in them needs more than a few.
  std::string error;
  std::optional<nlohmann::ordered_json> parsed =
      ParseJsonText<nlohmann::ordered_json>(json, {.maxDepth = 8}, &error);
  if (!parsed) {
    Log::Error(_source + ": the localisation table is not valid JSON: " + error);
    return;
  }
  const nlohmann::ordered_json& root = *parsed;
  if (!root.is_object()) {
    Log::Error(_source + ": the localisation table is not a JSON object of language tables");
    return;
  }

  for (const auto& [language, entries] : root.items()) {
    if (!entries.is_object()) {
      Log::Error(_source + ": '" + OneLine(language) + "' is not a table of texts; skipped");
      continue;
    }
    Table table;
    for (const auto& [key, value] : entries.items()) {
      // A null is a text nobody has written yet: leave the key out, so the look-up names it.
      if (value.is_null()) continue;
      table[key] = TextForm(value);
    }
    // A name given twice in the text keeps its first place in the order and its last table.
    if (!_languageDict->contains(language)) _languageList.push_back(language);
    (*_languageDict)[language] = std::move(table);
  }

  std::string device = Application::systemLanguage();
  bool known = device != UnknownLanguage && _languageDict->contains(device);
  SwitchLanguage(known ? device : Fallback);
}

void Localize::SwitchLanguage(const std::string& language) {
  if (!_languageDict) {
    Log::Error(NotInit);
    return;
  }
  auto it = _languageDict->find(language);
  if (it == _languageDict->end()) {
    Log::Error("Language not found: " + language);
    return;
  }
  _currentLanguageDict = &it->second;
  _currentLanguage = language;
  // Before the labels refresh, so any that format a number already see the new grouping.
  Formatter::SetLanguage(language);

  // A label's refresh may create or destroy labels, which adds to or removes from the list:
  // walk a copy, and skip the ones destroyed meanwhile.
  std::vector<Ref<LocalizeComponent>> components = _listComponent;
  for (const Ref<LocalizeComponent>& component : components)
    if (component) component->CheckUpdate();
  std::erase_if(_listComponent, [](const Ref<LocalizeComponent>& c) { return !c; });
}

std::string Localize::Get(const std::string& key) const {
  if (!_languageDict || !_currentLanguageDict) {
    Log::Error(NotInit);
    return {};
  }
  auto it = _currentLanguageDict->find(key);
  if (it == _currentLanguageDict->end()) {
    Log::Error(_currentLanguage + " key not found: " + key);
    return {};
  }
  return it->second;
}

const std::string* Localize::Find(std::string_view key) const {
  if (!_currentLanguageDict) return nullptr;
  auto it = _currentLanguageDict->find(std::string(key));
  return it == _currentLanguageDict->end() ? nullptr : &it->second;
}

std::string Localize::Text(std::string_view key, std::initializer_list<std::string_view> args) {
  std::string text = Instance().Get(std::string(key));
  return Fill(text.empty() ? key : std::string_view(text), args);
}

std::string Localize::Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size();) {
    size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string_view::npos;
    if (close != std::string_view::npos && close > i + 1) {
      std::string_view digits = pattern.substr(i + 1, close - i - 1);
      bool number = digits.find_first_not_of("0123456789") == std::string_view::npos;
      size_t n = number && digits.size() < 3 ? std::stoul(std::string(digits)) : args.size();
      if (n < args.size()) {
        out += args.begin()[n];
        i = close + 1;
        continue;
      }
    }
    out += pattern[i++];
  }
  return out;
}

void Localize::NextLanguage() {
  auto it = std::find(_languageList.begin(), _languageList.end(), _currentLanguage);
  if (_currentLanguage.empty() || it == _languageList.end()) return;
  ++it;
  // Copied: SwitchLanguage must not read a name out of the list it may see replaced.
  std::string next = it == _languageList.end() ? _languageList.front() : *it;
  SwitchLanguage(next);
}

void Localize::AddComponent(LocalizeComponent* component) {
  if (!component) return;
  Ref<LocalizeComponent> ref(component);
  if (std::find(_listComponent.begin(), _listComponent.end(), ref) != _listComponent.end()) return;
  _listComponent.push_back(std::move(ref));
}

void Localize::RemoveComponent(LocalizeComponent* component) {
  std::erase_if(_listComponent, [component](const Ref<LocalizeComponent>& c) {
    return !c || c.get() == component;
  });
}

const Localize::Table* Localize::FindTable(const std::string& language) const {
  if (!_languageDict) return nullptr;
  auto it = _languageDict->find(language);
  return it == _languageDict->end() ? nullptr : &it->second;
}

void Localize::Reset() {
  _languageDict.reset();
  _languageList.clear();
  _currentLanguageDict = nullptr;
  _currentLanguage.clear();
  _listComponent.clear();
  _source = "Localize";
  Formatter::SetLanguage(Fallback);
}

}  // namespace ak
