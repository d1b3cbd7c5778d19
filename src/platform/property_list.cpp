// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/property_list.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "platform/property_list_limits.h"

namespace sg {

namespace {

// Joins several lambdas into one callable for std::visit. An exact type wins over a generic const
// auto& lambda, which therefore catches only the remaining types.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Leading whole number of a text, as a number conversion of a string reads it.
std::int64_t leadingInteger(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// Trailing text is ignored, so "3.5 kg" gives 3.5; text with no leading number gives 0.
double leadingReal(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Casting a double outside the integer's range is undefined, so the ends are cut off first,
// slightly inside the true limit of about 9.223e18. Other values lose their fraction: -3.9 gives
// -3.
std::int64_t clampToLong(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (value <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

// Text that an XML file can hold, as XML 1.0 has it: UTF-8 of no NUL, no
// surrogate and no control character but tab and the line breaks. What
// libplist writes of anything else, no strict reader takes.
bool isXmlText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    char32_t c = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      c = lead & 0x07u;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      c = lead & 0x0Fu;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1Fu;
    } else if (lead >= 0x80) {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3Fu);
    }
    // The shortest form only, and within Unicode.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length] || c > 0x10FFFF) return false;
    if (c < 0x20 ? c != 0x09 && c != 0x0A && c != 0x0D
                 : (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF)
      return false;
    i += length;
  }
  return true;
}

// libplist keeps every integer in 64 unsigned bits, and whether one above
// the signed range was read unsigned shows only in what it writes.
bool readUnsigned(plist_t node) {
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(node, &xml, &length);
  const bool isUnsigned = xml && std::string_view(xml, length).find("<integer>-") == std::string_view::npos;
  plist_to_xml_free(xml);
  return isUnsigned;
}

// Such an integer is marked unsigned only by libplist's own reader.
plist_t unsignedNode(std::uint64_t value) {
  const std::string xml = "<plist><integer>" + std::to_string(value) + "</integer></plist>";
  plist_t node = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &node);
  return node;
}

std::optional<PlistValue> fromNode(plist_t node, int depth);

std::optional<PlistValue> dateFromNode(plist_t node) {
  // Handed out in 32-bit seconds; a date beyond them would change.
  int32_t sec = 0;
  int32_t usec = 0;
  plist_get_date_val(node, &sec, &usec);
  plist_t same = plist_new_date(sec, usec);
  const bool exact = plist_compare_node_value(node, same) != 0;
  plist_free(same);
  if (!exact) return std::nullopt;
  return PlistValue(PlistDate{sec + usec / 1e6});
}

std::optional<PlistValue> arrayFromNode(plist_t node, int depth) {
  PlistArray items;
  const uint32_t n = plist_array_get_size(node);
  for (uint32_t i = 0; i < n; ++i) {
    auto item = fromNode(plist_array_get_item(node, i), depth + 1);
    if (!item) return std::nullopt;
    items.push_back(std::move(*item));
  }
  return PlistValue(std::move(items));
}

std::optional<PlistValue> dictionaryFromNode(plist_t node, int depth) {
  PlistDictionary entries;
  plist_dict_iter it = nullptr;
  plist_dict_new_iter(node, &it);
  while (it) {
    // A key with a NUL would stop the program here: the checks before
    // parsing let none through.
    char* key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(node, it, &key, &value);
    if (!key) break;
    std::string name = key;
    std::free(key);
    auto item = isXmlText(name) ? fromNode(value, depth + 1) : std::nullopt;
    if (!item) {
      std::free(it);
      return std::nullopt;
    }
    entries[name] = std::move(*item);
  }
  std::free(it);
  return PlistValue(std::move(entries));
}

std::optional<PlistValue> fromNode(plist_t node, int depth) {
  if (!node || depth > plist::maxDepth) return std::nullopt;
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t v = 0;
      plist_get_bool_val(node, &v);
      return PlistValue(v != 0);
    }
    case PLIST_UINT: {
      // libplist hands every integer back unsigned; negative ones wrap.
      uint64_t v = 0;
      plist_get_uint_val(node, &v);
      if (v > std::numeric_limits<std::int64_t>::max() && readUnsigned(node))
        return PlistValue(std::uint64_t{v});
      return PlistValue(static_cast<std::int64_t>(v));
    }
    case PLIST_REAL: {
      double v = 0;
      plist_get_real_val(node, &v);
      return PlistValue(v);
    }
    case PLIST_STRING: {
      // With its length: libplist's copy asserts that no NUL is inside.
      uint64_t length = 0;
      const char* v = plist_get_string_ptr(node, &length);
      if (!v || !isXmlText(std::string_view(v, length))) return std::nullopt;
      return PlistValue(std::string(v, length));
    }
    case PLIST_DATE:
      return dateFromNode(node);
    case PLIST_DATA: {
      char* v = nullptr;
      uint64_t length = 0;
      plist_get_data_val(node, &v, &length);
      PlistData data{v ? std::string(v, length) : std::string()};
      std::free(v);
      return PlistValue(std::move(data));
    }
    case PLIST_ARRAY:
      return arrayFromNode(node, depth);
    case PLIST_DICT:
      return dictionaryFromNode(node, depth);
    default:
      return std::nullopt;
  }
}

// Dates are kept in 32-bit seconds, as they are read: any other would not
// come back, and its seconds would not fit.
bool holdsFileDates(const PlistValue& value) {
  if (value.isDate()) {
    const double seconds = std::get<PlistDate>(value.storage()).seconds;
    return seconds >= std::numeric_limits<std::int32_t>::min() &&
           seconds < double(std::numeric_limits<std::int32_t>::max()) + 1;
  }
  if (const auto* items = value.array()) return std::all_of(items->begin(), items->end(), holdsFileDates);
  if (const auto* entries = value.dictionary())
    return std::all_of(entries->begin(), entries->end(),
                       [](const auto& entry) { return holdsFileDates(entry.second); });
  return true;
}

plist_t toNode(const PlistValue& value) {
  return std::visit(Overloaded{
                        [](bool v) { return plist_new_bool(v ? 1 : 0); },
                        [](std::int64_t v) { return plist_new_uint(static_cast<uint64_t>(v)); },
                        [](std::uint64_t v) { return unsignedNode(v); },
                        [](double v) { return plist_new_real(v); },
                        [](const std::string& v) { return plist_new_string(v.c_str()); },
                        [](const PlistDate& v) {
                          const double whole = std::floor(v.seconds);
                          return plist_new_date(static_cast<int32_t>(whole),
                                                static_cast<int32_t>((v.seconds - whole) * 1e6));
                        },
                        [](const PlistData& v) { return plist_new_data(v.bytes.data(), v.bytes.size()); },
                        [](const std::shared_ptr<PlistArray>& v) {
                          plist_t node = plist_new_array();
                          for (const auto& item : *v) plist_array_append_item(node, toNode(item));
                          return node;
                        },
                        [](const std::shared_ptr<PlistDictionary>& v) {
                          plist_t node = plist_new_dict();
                          for (const auto& [key, item] : *v)
                            plist_dict_set_item(node, key.c_str(), toNode(item));
                          return node;
                        },
                    },
                    value.storage());
}

}  // namespace

PlistValue::PlistValue(std::uint64_t v) {
  // One storage for each number, so that equal values compare equal.
  if (v <= std::uint64_t{std::numeric_limits<std::int64_t>::max()})
    storage_ = static_cast<std::int64_t>(v);
  else
    storage_ = v;
}

bool PlistValue::boolValue() const {
  return std::visit(Overloaded{
                        [](bool v) { return v; },
                        [](std::int64_t v) { return v != 0; },
                        [](std::uint64_t) { return true; },
                        [](double v) { return v != 0; },
                        [](const std::string& v) {
                          // A string is true when it starts with Y, y, T, t or a non-zero digit.
                          const std::size_t at = v.find_first_not_of(" \t\n");
                          if (at == std::string::npos) return false;
                          const char c = v[at];
                          if (c == 'Y' || c == 'y' || c == 'T' || c == 't') return true;
                          return leadingInteger(v) != 0;
                        },
                        [](const auto&) { return false; },
                    },
                    storage_);
}

std::int64_t PlistValue::longValue() const {
  return std::visit(Overloaded{
                        [](bool v) { return std::int64_t{v ? 1 : 0}; },
                        [](std::int64_t v) { return v; },
                        [](std::uint64_t) { return std::numeric_limits<std::int64_t>::max(); },
                        [](double v) { return clampToLong(v); },
                        [](const std::string& v) { return leadingInteger(v); },
                        [](const auto&) { return std::int64_t{0}; },
                    },
                    storage_);
}

// Keeps the low 32 bits without clamping: 4294967301 reads as 5.
std::int32_t PlistValue::intValue() const { return static_cast<std::int32_t>(longValue()); }

double PlistValue::doubleValue() const {
  return std::visit(Overloaded{
                        [](bool v) { return v ? 1.0 : 0.0; },
                        [](std::int64_t v) { return static_cast<double>(v); },
                        [](std::uint64_t v) { return static_cast<double>(v); },
                        [](double v) { return v; },
                        [](const std::string& v) { return leadingReal(v); },
                        [](const auto&) { return 0.0; },
                    },
                    storage_);
}

float PlistValue::floatValue() const { return static_cast<float>(doubleValue()); }

std::string PlistValue::stringValue() const {
  if (const auto* text = std::get_if<std::string>(&storage_)) return *text;
  return {};
}

// The pointer is borrowed from the value's shared container, so it must not be kept beyond it;
// null for other types.
const PlistArray* PlistValue::array() const {
  if (const auto* v = std::get_if<std::shared_ptr<PlistArray>>(&storage_)) return v->get();
  return nullptr;
}

const PlistDictionary* PlistValue::dictionary() const {
  if (const auto* v = std::get_if<std::shared_ptr<PlistDictionary>>(&storage_)) return v->get();
  return nullptr;
}

// Containers are compared by content, since comparing the variants would compare the shared
// pointers' addresses. The index check comes first so that the other side's container is known to
// exist. It also makes integer 1 and real 1.0 unequal.
bool PlistValue::operator==(const PlistValue& other) const {
  if (storage_.index() != other.storage_.index()) return false;
  if (const auto* a = array()) return *a == *other.array();
  if (const auto* d = dictionary()) return *d == *other.dictionary();
  return storage_ == other.storage_;
}

namespace plist {

std::optional<PlistValue> parse(const std::string& bytes) {
  if (bytes.empty() || bytes.size() > maxFileSize) return std::nullopt;
  const auto length = static_cast<uint32_t>(bytes.size());
  plist_t root = nullptr;
  if (plist_is_binary(bytes.data(), length)) {
    if (!binaryWithinLimits(bytes)) return std::nullopt;
    plist_from_bin(bytes.data(), length, &root);
  } else {
    if (!xmlWithinLimits(bytes)) return std::nullopt;
    plist_from_xml(bytes.data(), length, &root);
  }
  if (!root) return std::nullopt;
  auto value = fromNode(root, 0);
  plist_free(root);
  return value;
}

bool holdsXmlText(const PlistValue& value) {
  if (value.isString()) return isXmlText(value.stringValue());
  if (const auto* items = value.array()) return std::all_of(items->begin(), items->end(), holdsXmlText);
  if (const auto* entries = value.dictionary())
    return std::all_of(entries->begin(), entries->end(), [](const auto& entry) {
      return isXmlText(entry.first) && holdsXmlText(entry.second);
    });
  return true;
}

std::optional<std::string> toXml(const PlistValue& value) {
  if (!holdsXmlText(value) || !holdsFileDates(value)) return std::nullopt;
  plist_t root = toNode(value);
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(root, &xml, &length);
  std::optional<std::string> text;
  // libplist indents each level, so a list read within the limit may be
  // written beyond it.
  if (xml && length <= maxFileSize) text.emplace(xml, length);
  plist_to_xml_free(xml);
  plist_free(root);
  return text;
}

}  // namespace plist
}  // namespace sg
