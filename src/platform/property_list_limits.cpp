// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/property_list_limits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/property_list.h"

namespace sg::plist {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Plain decimal within 64 bits, which every reader takes alike: libplist
// reads with a base of its own choosing (a leading 0 is octal, 0x is hex)
// and makes anything beyond 64 bits another number.
bool isPlainInteger(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || (text.size() > 1 && text.front() == '0')) return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  const std::string_view largest = negative ? "9223372036854775808" : "18446744073709551615";
  return text.size() < largest.size() || (text.size() == largest.size() && text <= largest);
}

// Whether markup is a tag of this name, its attributes and a closing '/'
// aside.
bool isName(std::string_view markup, std::string_view name) {
  if (!markup.starts_with(name)) return false;
  if (markup.size() == name.size()) return true;
  const char after = markup[name.size()];
  return after == '/' || isSpace(after);
}

std::optional<std::uint64_t> bigEndian(std::string_view bytes, std::size_t at, std::size_t size) {
  if (size == 0 || size > 8 || at > bytes.size() || bytes.size() - at < size) return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// A binary list: its objects, found through an offset table near the end,
// name their members by index in that table.
class BinaryList {
 public:
  explicit BinaryList(std::string_view bytes) : bytes_(bytes) {}

  bool withinLimits() {
    if (!readTrailer()) return false;
    if (!visit(top_, 0)) return false;
    while (!open_.empty()) {
      Container& container = open_.back();
      if (container.left == 0) {
        open_.pop_back();
        continue;
      }
      const auto member = bigEndian(bytes_, container.next, refSize_);
      container.next += refSize_;
      --container.left;
      const bool key = container.keys > 0;
      if (key) --container.keys;
      if (!member || !visit(*member, container.depth, key)) return false;
    }
    return true;
  }

 private:
  struct Container {
    std::size_t next;    // where the index of the next member is
    std::uint64_t left;  // members still to visit
    std::uint64_t keys;  // how many of them are a dictionary's keys
    int depth;
  };
  // An object's size from its marker, and where its contents start.
  struct Extent {
    std::uint64_t count;
    std::size_t start;
  };

  static constexpr std::size_t kHeader = 8;
  static constexpr std::size_t kTrailer = 32;

  bool readTrailer() {
    if (bytes_.size() < kHeader + kTrailer) return false;
    const std::size_t at = bytes_.size() - kTrailer;
    offsetSize_ = static_cast<unsigned char>(bytes_[at + 6]);
    refSize_ = static_cast<unsigned char>(bytes_[at + 7]);
    const auto objects = bigEndian(bytes_, at + 8, 8);
    const auto top = bigEndian(bytes_, at + 16, 8);
    const auto table = bigEndian(bytes_, at + 24, 8);
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return false;
    if (!objects || !top || !table || *objects == 0 || *top >= *objects) return false;
    if (*table < kHeader || *table > at || *objects > (at - *table) / offsetSize_) return false;
    objects_ = *objects;
    top_ = *top;
    table_ = static_cast<std::size_t>(*table);
    return true;
  }

  std::optional<std::size_t> offsetOf(std::uint64_t index) const {
    if (index >= objects_) return std::nullopt;
    const auto offset =
        bigEndian(bytes_, table_ + static_cast<std::size_t>(index) * offsetSize_, offsetSize_);
    if (!offset || *offset < kHeader || *offset >= table_) return std::nullopt;
    return static_cast<std::size_t>(*offset);
  }

  // Contents of `width` bytes per counted item, all before the offset table.
  std::optional<Extent> extentAt(std::size_t offset, std::size_t width) const {
    const auto marker = static_cast<unsigned char>(bytes_[offset]);
    Extent extent{marker & 0x0Fu, offset + 1};
    if (extent.count == 0x0F) {
      // The count follows as an integer object of 1, 2, 4 or 8 bytes.
      if (extent.start >= table_) return std::nullopt;
      const auto intMarker = static_cast<unsigned char>(bytes_[extent.start]);
      if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3) return std::nullopt;
      const std::size_t size = std::size_t{1} << (intMarker & 0x0F);
      const auto count = bigEndian(bytes_, extent.start + 1, size);
      if (!count) return std::nullopt;
      extent = {*count, extent.start + 1 + size};
    }
    if (extent.start > table_ || extent.count > (table_ - extent.start) / width) return std::nullopt;
    return extent;
  }

  bool visit(std::uint64_t index, int depth, bool key = false) {
    if (++values_ > maxValues || depth > maxDepth) return false;
    const auto offset = offsetOf(index);
    if (!offset) return false;
    const auto marker = static_cast<unsigned char>(bytes_[*offset]);
    const unsigned kind = marker >> 4;
    // libplist asserts on a key that is no string.
    if (key && kind != 0x5 && kind != 0x6) return false;
    switch (kind) {
      case 0x1:
        // Of 16 bytes, libplist reads the low 8 as unsigned.
        if ((marker & 0x0F) != 4) return true;
        return *offset + 17 <= table_ && bigEndian(bytes_, *offset + 1, 8) == 0u;
      case 0x4:
      case 0x5:
      case 0x6:
        return textFits(kind, *offset);
      case 0xA:
      case 0xC:
        return open(*offset, 1, depth);
      case 0xD:
        return open(*offset, 2, depth);
      default:
        return true;
    }
  }

  // Data, or a string of ASCII or UTF-16; every copy of one is built, so
  // each counts.
  bool textFits(unsigned kind, std::size_t offset) {
    const std::size_t width = kind == 0x6 ? 2 : 1;
    const auto extent = extentAt(offset, width);
    if (!extent) return false;
    payloadBytes_ += extent->count * width;
    if (payloadBytes_ > maxFileSize) return false;
    if (kind == 0x5) return asciiFits(*extent);
    if (kind == 0x6) return utf16Fits(*extent);
    return true;
  }

  // A NUL ends the string early in libplist's copy.
  bool asciiFits(const Extent& extent) const {
    return std::memchr(bytes_.data() + extent.start, '\0', extent.count) == nullptr;
  }

  // A NUL stops the program when the string is a key, and libplist drops
  // a lone surrogate and whatever follows one.
  bool utf16Fits(const Extent& extent) const {
    for (std::uint64_t i = 0; i < extent.count; ++i) {
      const auto unit = *bigEndian(bytes_, extent.start + 2 * i, 2);
      if (unit == 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (++i == extent.count) return false;
        const auto low = *bigEndian(bytes_, extent.start + 2 * i, 2);
        if (low < 0xDC00 || low > 0xDFFF) return false;
      }
    }
    return true;
  }

  bool open(std::size_t offset, std::size_t refsPerMember, int depth) {
    const auto extent = extentAt(offset, refsPerMember * refSize_);
    if (!extent) return false;
    const std::uint64_t members = extent->count * refsPerMember;
    // Every member will be visited: refused now rather than on the way.
    if (members > maxValues - values_) return false;
    if (members > 0)
      open_.push_back({extent->start, members, refsPerMember == 2 ? extent->count : 0, depth + 1});
    return true;
  }

  std::string_view bytes_;
  std::size_t offsetSize_ = 0;
  std::size_t refSize_ = 0;
  std::uint64_t objects_ = 0;
  std::uint64_t top_ = 0;
  std::size_t table_ = 0;
  std::size_t values_ = 0;
  std::uint64_t payloadBytes_ = 0;
  // At most maxDepth of them, one for each level being walked.
  std::vector<Container> open_;
};

}  // namespace

bool xmlWithinLimits(const std::string& xml) {
  // XML holds no NUL; libplist takes one into a string or a key.
  if (xml.find('\0') != std::string::npos) return false;
  const std::string_view text(xml);
  int depth = 0;
  std::size_t values = 0;
  for (std::size_t at = text.find('<'); at != std::string_view::npos;) {
    std::size_t end = 0;
    if (text.substr(at).starts_with("<!--") || text.substr(at).starts_with("<![CDATA[")) {
      // Skipped as libplist skips them, to the same end.
      const bool comment = text[at + 2] == '-';
      end = text.find(comment ? "-->" : "]]>", at);
      if (end == std::string_view::npos) return false;
      end += 3;
    } else {
      // libplist looks for the end of markup outside quotes, and this scan
      // for its first '>': with the quotes paired and no '<' inside they
      // agree, and so the nesting counted here is libplist's.
      end = text.find('>', at);
      if (end == std::string_view::npos) return false;
      const std::string_view markup = text.substr(at + 1, end - at - 1);
      ++end;
      if (markup.find('<') != std::string_view::npos ||
          std::count(markup.begin(), markup.end(), '"') % 2 != 0)
        return false;
      if (markup.starts_with('?')) {
        if (!markup.ends_with('?')) return false;
      } else if (markup.starts_with('!')) {
        // A document type of the file's own, in brackets, is not looked into.
        if (!markup.starts_with("!DOCTYPE") || markup.find('[') != std::string_view::npos) return false;
      } else if (markup.starts_with('/')) {
        if (isName(markup.substr(1), "array") || isName(markup.substr(1), "dict")) --depth;
      } else if (!isName(markup, "key") && !isName(markup, "plist")) {
        if (++values > maxValues) return false;
        const bool empty = markup.ends_with('/');
        if ((isName(markup, "array") || isName(markup, "dict")) && !empty && ++depth > maxDepth) return false;
        if (isName(markup, "integer") && !empty) {
          // The number up to its closing tag, with nothing inside that
          // libplist would join to it.
          const std::size_t next = text.find('<', end);
          if (next == std::string_view::npos || !text.substr(next).starts_with("</integer")) return false;
          if (!isPlainInteger(text.substr(end, next - end))) return false;
        }
      }
    }
    at = text.find('<', end);
  }
  return true;
}

bool binaryWithinLimits(const std::string& bytes) { return BinaryList(bytes).withinLimits(); }

}  // namespace sg::plist
