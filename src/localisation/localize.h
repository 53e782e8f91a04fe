// Localize: the string tables of every language, read from the "Localize" text resource, and the
// selected language's table that labels read their texts from. A process-wide service; main
// thread only.
//
//   Localize::Instance().Init(*resources.LoadText("Localize"), "assets/localize.json");
//   label->text = Localize::Text(LocalizeKeys::RequireStage, {"5"});  // "Require win stage 5"
//
// Every text a player reads is a table entry: templates put a LocalizeText with the entry's key
// on their labels, code that composes a text at run time asks Text() for the entry and fills
// its "{0}", "{1}" … with the numbers (formatted by the Formatter for the same language).
//
// Nothing here throws: every failure is one error line ("Not init localize", "Language not
// found: <name>", "<language> key not found: <key>") and an empty text or no change.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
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
  // `source` (the file the text was read from) opens every complaint about the text itself.
  void Init(const std::string& json, const std::string& source = "Localize");
  // Selects the table of that name, sets the number format to match and refreshes every
  // registered component, in registration order.
  void SwitchLanguage(const std::string& language);
  // The selected language's text for `key`, or the empty text.
  std::string Get(const std::string& key) const;
  // The selected language's text for `key` without a complaint when there is none: null before
  // Init, with no language selected, or for a key the table lacks.
  const std::string* Find(std::string_view key) const;

  // The text a player reads for `key`: the selected language's entry with "{0}", "{1}" … taken
  // by `args` in order. A key with no entry logs as Get does and shows the key itself, so the
  // gap is seen rather than an empty notice.
  static std::string Text(std::string_view key, std::initializer_list<std::string_view> args = {});
  // `pattern` with each "{n}" replaced by args[n]; a "{n}" without an argument stays as it is.
  static std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args);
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
  std::string _source = "Localize";
};

}  // namespace ak
