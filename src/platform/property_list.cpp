/*
 * Converts between property-list bytes and PlistValue trees by way of libplist, and holds
 * PlistValue's lenient conversions. Reading checks the size, and for XML also the nesting, before
 * the library parses; fromNode then copies the node tree into values and the tree is freed.
 * Writing runs the other way, with toNode building a temporary tree that is serialised and freed.
 * The accessors visit the stored variant and fall back to zero, false, empty or null for types
 * they cannot convert.
 */
#include "platform/property_list.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace sg {

namespace {

// A binary list nests one level per few bytes and libplist walks it
// recursively, so binary files are held to a size whose depth is harmless.
constexpr std::size_t kMaxBinarySize = std::size_t{16} * 1024;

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

// Deepest nesting of arrays and dictionaries in an XML list, scanned before
// libplist's recursive parser sees the text.
int xmlDepth(const std::string& xml) {
  // For "<array><dict><array/></dict></array>" depth goes 1, 2, 1, 0 and the answer is 2.
  int depth = 0;
  int deepest = 0;
  for (std::size_t i = xml.find('<'); i != std::string::npos; i = xml.find('<', i + 1)) {
    const char* tag = xml.c_str() + i + 1;
    const bool closing = *tag == '/';
    if (closing) ++tag;
    // strncmp stops at the string's closing NUL, so a '<' at the very end of the text is not read
    // past.
    const bool container = std::strncmp(tag, "array", 5) == 0 || std::strncmp(tag, "dict", 4) == 0;
    if (!container) continue;
    const std::size_t end = xml.find('>', i);
    // A self-closed container has no closing tag to lower the depth again, so it must not raise
    // it.
    const bool empty = end != std::string::npos && end > 0 && xml[end - 1] == '/';
    if (closing)
      --depth;
    else if (!empty)
      deepest = std::max(deepest, ++depth);
  }
  return deepest;
}

// Copies a node and everything below it; the nodes stay owned by the tree. The root is depth 0, so
// depth 32 is still read and 33 refused. One refused node makes the whole list unreadable, rather
// than leaving a gap in it.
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
      // The cast back restores the sign: 18446744073709551615 becomes -1.
      return PlistValue(static_cast<std::int64_t>(v));
    }
    case PLIST_REAL: {
      double v = 0;
      plist_get_real_val(node, &v);
      return PlistValue(v);
    }
    case PLIST_STRING: {
      char* v = nullptr;
      plist_get_string_val(node, &v);
      std::string text = v ? v : "";
      // The library hands out a copy that the caller must free; text already holds its own.
      std::free(v);
      return PlistValue(std::move(text));
    }
    case PLIST_DATE: {
      int32_t sec = 0;
      int32_t usec = 0;
      plist_get_date_val(node, &sec, &usec);
      return PlistValue(PlistDate{sec + usec / 1e6});
    }
    case PLIST_DATA: {
      char* v = nullptr;
      uint64_t length = 0;
      plist_get_data_val(node, &v, &length);
      // The explicit length keeps data whole when it contains NUL bytes.
      PlistData data{v ? std::string(v, length) : std::string()};
      std::free(v);
      return PlistValue(std::move(data));
    }
    case PLIST_ARRAY: {
      PlistArray items;
      const uint32_t n = plist_array_get_size(node);
      for (uint32_t i = 0; i < n; ++i) {
        auto item = fromNode(plist_array_get_item(node, i), depth + 1);
        if (!item) return std::nullopt;
        items.push_back(std::move(*item));
      }
      return PlistValue(std::move(items));
    }
    case PLIST_DICT: {
      PlistDictionary entries;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      while (it) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, it, &key, &value);
        // A null key marks the end of the dictionary.
        if (!key) break;
        std::string name = key;
        std::free(key);
        auto item = fromNode(value, depth + 1);
        if (!item) {
          // The iterator belongs to the caller and has to be freed on this early way out as well.
          std::free(it);
          return std::nullopt;
        }
        entries[name] = std::move(*item);
      }
      std::free(it);
      return PlistValue(std::move(entries));
    }
    // Node types without a counterpart in PlistValue, such as UIDs, end here.
    default:
      return std::nullopt;
  }
}

// Builds a new tree that the caller must free. A container takes ownership of the nodes added to
// it, so freeing the root frees them all.
plist_t toNode(const PlistValue& value) {
  return std::visit(Overloaded{
                        [](bool v) { return plist_new_bool(v ? 1 : 0); },
                        [](std::int64_t v) { return plist_new_uint(static_cast<uint64_t>(v)); },
                        [](double v) { return plist_new_real(v); },
                        [](const std::string& v) { return plist_new_string(v.c_str()); },
                        [](const PlistDate& v) {
                          // Rounding down keeps the microseconds from going negative: -1.5 becomes
                          // -2 seconds and 500000 microseconds.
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

bool PlistValue::boolValue() const {
  return std::visit(Overloaded{
                        [](bool v) { return v; },
                        [](std::int64_t v) { return v != 0; },
                        [](double v) { return v != 0; },
                        [](const std::string& v) {
                          // A string is true when it starts with Y, y, T, t or a non-zero digit.
                          const std::size_t at = v.find_first_not_of(" \t\n");
                          // An empty or blank string has no character to look at.
                          if (at == std::string::npos) return false;
                          const char c = v[at];
                          if (c == 'Y' || c == 'y' || c == 'T' || c == 't') return true;
                          // Only the whole part counts, so "0.5" is false while "007" is true.
                          return leadingInteger(v) != 0;
                        },
                        [](const auto&) { return false; },
                    },
                    storage_);
}

// Reals are cut toward zero, 2.9 to 2, and "12px" reads as 12. Dates, data and containers give 0.
std::int64_t PlistValue::longValue() const {
  return std::visit(Overloaded{
                        [](bool v) { return std::int64_t{v ? 1 : 0}; },
                        [](std::int64_t v) { return v; },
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
  // Lossless, as the size was just held to 4 MiB.
  const auto length = static_cast<uint32_t>(bytes.size());
  plist_t root = nullptr;
  if (plist_is_binary(bytes.data(), length)) {
    if (bytes.size() > kMaxBinarySize) return std::nullopt;
    plist_from_bin(bytes.data(), length, &root);
  } else {
    if (xmlDepth(bytes) > maxDepth) return std::nullopt;
    plist_from_xml(bytes.data(), length, &root);
  }
  if (!root) return std::nullopt;
  // The values are copies, so the tree can be freed before they are returned.
  auto value = fromNode(root, 0);
  plist_free(root);
  return value;
}

// Gives an empty string when the library produces no text.
std::string toXml(const PlistValue& value) {
  plist_t root = toNode(value);
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(root, &xml, &length);
  std::string text = xml ? std::string(xml, length) : std::string();
  // Text from plist_to_xml goes back to the library's own release function.
  plist_to_xml_free(xml);
  plist_free(root);
  return text;
}

}  // namespace plist
}  // namespace sg
