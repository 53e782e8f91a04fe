// JsonWriter: a small hand-written writer, since the exact stored form (lowercase \u escapes of
// every non-ASCII unit, the float digit rules, enumeration names) is not what a general JSON
// library produces.
#include "datastore/json_writer.h"

#include <cmath>
#include <cstdint>

#include "datastore/number_text.h"

namespace ak::DataService {
namespace {

void AppendUnit(std::string& out, uint32_t unit) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\u";
  out += kHex[(unit >> 12) & 0xF];
  out += kHex[(unit >> 8) & 0xF];
  out += kHex[(unit >> 4) & 0xF];
  out += kHex[unit & 0xF];
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when the bytes there are not a
// valid, shortest-form sequence of a scalar value.
size_t DecodeUtf8(std::string_view text, size_t i, uint32_t& codePoint) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  size_t length;
  uint32_t min;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
  }
  if (codePoint < min || codePoint > 0x10FFFF) return 0;
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
  return length;
}

void AppendValue(std::string& out, const Dynamic& value);

void AppendDict(std::string& out, const Dict& dict) {
  out += '{';
  bool first = true;
  for (const auto& [key, member] : dict) {
    if (!first) out += ',';
    first = false;
    JsonWriter::AppendString(out, key);
    out += ':';
    AppendValue(out, member);
  }
  out += '}';
}

void AppendValue(std::string& out, const Dynamic& value) {
  switch (value.Type()) {
    case DynamicType::Null:
      out += "null";
      break;
    case DynamicType::Bool:
      out += *value.AsBool() ? "true" : "false";
      break;
    case DynamicType::Int:
      out += std::to_string(*value.AsInt());
      break;
    case DynamicType::Long:
      out += std::to_string(*value.AsLong());
      break;
    // JSON has no spelling for not-a-number or the infinities; null keeps the rest of the text
    // readable and reads back as the property's default.
    case DynamicType::Float:
      out += std::isfinite(*value.AsFloat()) ? NumberText::FormatFloat(*value.AsFloat()) : "null";
      break;
    case DynamicType::Double:
      out +=
          std::isfinite(*value.AsDouble()) ? NumberText::FormatDouble(*value.AsDouble()) : "null";
      break;
    case DynamicType::String:
      JsonWriter::AppendString(out, *value.AsString());
      break;
    case DynamicType::Enum:
      JsonWriter::AppendString(out, value.AsEnum()->Name());
      break;
    case DynamicType::List: {
      out += '[';
      bool first = true;
      for (const Dynamic& element : *value.AsList()) {
        if (!first) out += ',';
        first = false;
        AppendValue(out, element);
      }
      out += ']';
      break;
    }
    case DynamicType::Dict:
      AppendDict(out, *value.AsDict());
      break;
  }
}

}  // namespace

std::string JsonWriter::Write(const Dynamic& value) {
  std::string out;
  AppendValue(out, value);
  return out;
}

std::string JsonWriter::Write(const Dict& dict) {
  std::string out;
  out.reserve(256);  // a profile's text, without growing on the way
  AppendDict(out, dict);
  return out;
}

void JsonWriter::AppendString(std::string& out, std::string_view text) {
  out += '"';
  for (size_t i = 0; i < text.size();) {
    // A run of characters that stand for themselves goes in at once.
    size_t plain = i;
    while (plain < text.size() && text[plain] >= 32 && text[plain] <= 126 && text[plain] != '"' &&
           text[plain] != '\\')
      ++plain;
    if (plain > i) {
      out.append(text, i, plain - i);
      i = plain;
      continue;
    }
    char c = text[i];
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c >= 32 && c <= 126) {
          out += c;
        } else if (static_cast<unsigned char>(c) < 0x80) {
          AppendUnit(out, static_cast<unsigned char>(c));
        } else {
          uint32_t codePoint = 0;
          size_t length = DecodeUtf8(text, i, codePoint);
          if (length == 0) {
            AppendUnit(out, 0xFFFD);
            ++i;
            continue;
          }
          if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            AppendUnit(out, 0xD800 + (codePoint >> 10));
            AppendUnit(out, 0xDC00 + (codePoint & 0x3FF));
          } else {
            AppendUnit(out, codePoint);
          }
          i += length;
          continue;
        }
    }
    ++i;
  }
  out += '"';
}

}  // namespace ak::DataService
