// Reading JSON text that may be hostile: the nesting is bounded while the text is read, so no
// later copy, comparison, dump or destruction of the value can recurse deeper than the bound, and
// every error of the JSON library comes back as one line of text instead of an exception.
#pragma once

#include <cstddef>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ak {

struct JsonTextOptions {
  // Objects and lists inside one another deeper than this are an error.
  int maxDepth = 64;
  // A key given twice in one object is an error instead of "the last one wins".
  bool uniqueKeys = false;
};

// `text` fit for a one-line message: control characters become \n, \t, \r or \xNN, bytes that
// are not part of valid UTF-8 become \xNN; valid UTF-8 stays as it is. Applying it twice changes
// nothing more, so a message may pass through it again on its way out.
std::string OneLine(std::string_view text);

namespace json_text_detail {

// Where the reader is: one entry per open object or list.
struct Frame {
  bool object = false;
  bool hasKey = false;
  std::string key;             // the member being read (objects)
  size_t index = 0;            // the element being read (lists)
  std::set<std::string> keys;  // the keys seen so far, with uniqueKeys
};

struct Refused : std::exception {
  std::string what_;
  explicit Refused(std::string what) : what_(std::move(what)) {}
  const char* what() const noexcept override { return what_.c_str(); }
};

// "rows[2].Count1", or "" at the top.
std::string PathOf(const std::vector<Frame>& frames);
// nlohmann's message without its "[json.exception.…] " tag.
std::string WithoutTag(const std::string& what);

}  // namespace json_text_detail

// The value of `text`, or nothing with `*error` set to one line saying where and what: the
// member path when there is one ("rows[2].Count1: number overflow parsing '1e400'"), nlohmann's
// line and column for syntax errors.
template <class Json>
std::optional<Json> ParseJsonText(std::string_view text, const JsonTextOptions& options,
                                  std::string* error) {
  using namespace json_text_detail;
  using Event = typename Json::parse_event_t;
  std::vector<Frame> frames;
  auto elementDone = [&frames] {
    if (frames.empty()) return;
    Frame& parent = frames.back();
    if (parent.object) {
      parent.hasKey = false;
    } else {
      ++parent.index;
    }
  };
  typename Json::parser_callback_t watch = [&](int, Event event, Json& parsed) {
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        if (static_cast<int>(frames.size()) >= options.maxDepth)
          throw Refused("nests deeper than " + std::to_string(options.maxDepth) + " levels");
        frames.emplace_back().object = event == Event::object_start;
        break;
      case Event::key: {
        Frame& frame = frames.back();
        frame.key = parsed.template get<std::string>();
        frame.hasKey = true;
        if (options.uniqueKeys && !frame.keys.insert(frame.key).second)
          throw Refused("the key is given twice in one object");
        break;
      }
      case Event::object_end:
      case Event::array_end:
        frames.pop_back();
        elementDone();
        break;
      case Event::value:
        elementDone();
        break;
    }
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), watch, /*allow_exceptions=*/true,
                       /*ignore_comments=*/false);
  } catch (const Refused& e) {
    std::string path = PathOf(frames);
    *error = OneLine((path.empty() ? "" : path + ": ") + e.what());
  } catch (const typename Json::exception& e) {
    std::string path = PathOf(frames);
    *error = OneLine((path.empty() ? "" : path + ": ") + WithoutTag(e.what()));
  }
  return std::nullopt;
}

}  // namespace ak
