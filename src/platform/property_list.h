// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sg {

class PlistValue;
using PlistArray = std::vector<PlistValue>;
using PlistDictionary = std::map<std::string, PlistValue>;

// Seconds since 2001-01-01 00:00:00 UTC, as property lists keep dates.
struct PlistDate {
  double seconds = 0;
  bool operator==(const PlistDate&) const = default;
};

struct PlistData {
  std::string bytes;
  bool operator==(const PlistData&) const = default;
};

// One property-list value, with the number conversions the settings rely
// on: a value of another type reads as its nearest whole number, float or
// truth value, and anything without one reads as 0 or false. An integer is
// signed unless it lies above the signed range, as the files hold them.
class PlistValue {
 public:
  using Storage = std::variant<bool, std::int64_t, std::uint64_t, double, std::string, PlistDate, PlistData,
                               std::shared_ptr<PlistArray>, std::shared_ptr<PlistDictionary>>;

  PlistValue() : storage_(false) {}
  PlistValue(bool v) : storage_(v) {}
  PlistValue(int v) : storage_(std::int64_t{v}) {}
  PlistValue(std::int64_t v) : storage_(v) {}
  PlistValue(std::uint64_t v);
  PlistValue(double v) : storage_(v) {}
  PlistValue(const char* v) : storage_(std::string(v)) {}
  PlistValue(std::string v) : storage_(std::move(v)) {}
  PlistValue(PlistDate v) : storage_(v) {}
  PlistValue(PlistData v) : storage_(std::move(v)) {}
  PlistValue(PlistArray v) : storage_(std::make_shared<PlistArray>(std::move(v))) {}
  PlistValue(PlistDictionary v) : storage_(std::make_shared<PlistDictionary>(std::move(v))) {}

  bool isBoolean() const { return std::holds_alternative<bool>(storage_); }
  bool isInteger() const {
    return std::holds_alternative<std::int64_t>(storage_) || std::holds_alternative<std::uint64_t>(storage_);
  }
  bool isReal() const { return std::holds_alternative<double>(storage_); }
  bool isString() const { return std::holds_alternative<std::string>(storage_); }
  bool isDate() const { return std::holds_alternative<PlistDate>(storage_); }

  bool boolValue() const;
  std::int32_t intValue() const;
  std::int64_t longValue() const;
  float floatValue() const;
  double doubleValue() const;
  // The text of a string value; empty for every other type.
  std::string stringValue() const;

  const PlistArray* array() const;
  const PlistDictionary* dictionary() const;
  const Storage& storage() const { return storage_; }

  bool operator==(const PlistValue& other) const;

 private:
  Storage storage_;
};

namespace plist {

// Reads XML or binary property lists; none when the bytes are not one, go
// beyond the limits below, or hold a value that would not come back as it
// is: a string that an XML file cannot hold (a NUL, broken UTF-8, a control
// character other than tab and line breaks), an integer beyond 64 bits, a
// date beyond 32-bit seconds.
std::optional<PlistValue> parse(const std::string& bytes);
// Whether every string and key in the value is text that an XML file can
// hold; a file of any other would be unreadable.
bool holdsXmlText(const PlistValue& value);
// None when the value does not hold only such text, holds a date beyond
// 32-bit seconds, or the XML would be larger than maxFileSize, which would
// make the file unreadable too.
std::optional<std::string> toXml(const PlistValue& value);

// Files larger than this are not settings files.
inline constexpr std::size_t maxFileSize = std::size_t{16} * 1024 * 1024;
// Deeper nesting than this is refused rather than walked.
inline constexpr int maxDepth = 32;
// More values than this are refused rather than built: a binary list may
// name one object many times over, and each is built anew. Far beyond any
// settings file, and few enough that a start, which reads the file several
// times and writes it back, stays quick: a list of a hundred bytes that
// names its objects twice at each level held a million values, a second's
// reading and a write back larger than maxFileSize.
inline constexpr std::size_t maxValues = std::size_t{1} << 14;

}  // namespace plist
}  // namespace sg
