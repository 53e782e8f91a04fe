// Localize: the string tables of every language, read from the "Localize" text resource, and the
// selected language's table that labels read their texts from. A process-wide service; main
// thread only.
//
//   Localize::Instance().Init(*resources.LoadText("Localize"));
//   label->text = Localize::Instance().Get("quit_confirm");
//
// Nothing here throws: every failure is one error line ("Not init localize", "Language not
// found: <name>", "<language> key not found: <key>") and an empty text or no change.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/service.h"
#include "platform/core/object.h"

namespace ak {

class LocalizeComponent;

class Localize : public Service<Localize> {
 public:
  using Table = std::map<std::string, std::string>;

  // Builds the tables from the JSON text (an object of language tables, each an object of key →
  // text) and selects the device language when there is a table for it, else English. A text
  // that is not a JSON object leaves the service initialised with no tables and no language.
  void Init(const std::string& json);
  // Selects the table of that name, sets the number format to match and refreshes every
  // registered component, in registration order.
  void SwitchLanguage(const std::string& language);
  // The selected language's text for `key`, or the empty text.
  std::string Get(const std::string& key) const;
  // The language after the current one in resource order, wrapping to the first.
  void NextLanguage();

  // Components refreshed by SwitchLanguage. A component destroyed without being removed is
  // skipped and forgotten.
  void AddComponent(LocalizeComponent* component);
  void RemoveComponent(LocalizeComponent* component);

  bool initialised() const { return _languageDict.has_value(); }
  // Empty while no language is selected.
  const std::string& currentLanguage() const { return _currentLanguage; }
  // The tables' names in resource order.
  const std::vector<std::string>& languages() const { return _languageList; }
  // A language's whole table, or null; for tools and content checks.
  const Table* FindTable(const std::string& language) const;

  // Back to the state of a fresh process: no tables, no language, no components, English number
  // grouping. The service lives as long as the process, so tests and a restart of the game start
  // over with this.
  void Reset();

 private:
  friend class Service<Localize>;
  Localize() = default;

  // Null until Init.
  std::optional<std::map<std::string, Table>> _languageDict;
  std::vector<std::string> _languageList;
  // Points into _languageDict; null while no language is selected.
  const Table* _currentLanguageDict = nullptr;
  std::string _currentLanguage;
  std::vector<Ref<LocalizeComponent>> _listComponent;
};

}  // namespace ak
