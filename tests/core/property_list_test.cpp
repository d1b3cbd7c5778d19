// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/property_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>

#include "support/files_on_disk.h"

namespace sg::test {
namespace {

std::string bigEndian(std::uint64_t value, int size) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  for (int i = size - 1; i >= 0; --i, value >>= 8) bytes[static_cast<std::size_t>(i)] = char(value & 0xFF);
  return bytes;
}

// A binary list of these objects, the first one the top; members are named
// by their index in four bytes.
std::string binaryList(const std::vector<std::string>& objects) {
  std::string out = "bplist00";
  std::string table;
  for (const auto& object : objects) {
    table += bigEndian(out.size(), 4);
    out += object;
  }
  const std::size_t at = out.size();
  return out + table + std::string(6, '\0') + "\x04\x04" + bigEndian(objects.size(), 8) + bigEndian(0, 8) +
         bigEndian(at, 8);
}

// A marker with its count, which follows as an integer from 15 on.
std::string counted(int marker, std::uint64_t n) {
  if (n < 15) return std::string(1, char(marker | int(n)));
  return std::string(1, char(marker | 15)) + "\x13" + bigEndian(n, 8);
}

std::string arrayOf(const std::vector<std::uint64_t>& members) {
  std::string object = counted(0xA0, members.size());
  for (const auto member : members) object += bigEndian(member, 4);
  return object;
}

std::string dictionaryOf(std::uint64_t key, std::uint64_t value) {
  return counted(0xD0, 1) + bigEndian(key, 4) + bigEndian(value, 4);
}

std::string xmlList(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

TEST(PropertyLists, RoundTripEveryType) {
  const PlistValue value(PlistDictionary{
      {"b", true},
      {"i", -5},
      {"big", std::int64_t{1} << 40},
      {"unsigned", std::numeric_limits<std::uint64_t>::max()},
      {"r", 0.25},
      {"s", "café\t\n"},
      {"d", PlistDate{123456}},
      {"data", PlistData{std::string("\0\1\2", 3)}},
      {"a", PlistArray{"x", 1, PlistDictionary{{"k", false}}}},
  });
  const auto back = plist::parse(plist::toXml(value).value());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, value);
}

// Each file there holds something that libplist would stop the program
// on, or read as another value, or build without end.
TEST(PropertyLists, EveryHostileFileIsUnreadable) {
  std::size_t files = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(STILLGATE_FIXTURES) + "/hostile")) {
    if (entry.path().extension() != ".plist") continue;
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_FALSE(plist::parse(readText(entry.path().string())));
    ++files;
  }
  EXPECT_GE(files, 20u);
}

TEST(PropertyLists, IntegersAboveTheSignedRangeStayUnsigned) {
  constexpr auto kLargest = std::numeric_limits<std::uint64_t>::max();
  const std::vector<PlistValue> expected{
      PlistValue(std::int64_t{std::numeric_limits<std::int64_t>::max()}), PlistValue(std::uint64_t{1} << 63),
      PlistValue(kLargest), PlistValue(std::numeric_limits<std::int64_t>::min()), PlistValue(-1)};
  const std::string xml = xmlList(
      "<array><integer>9223372036854775807</integer><integer>9223372036854775808</integer>"
      "<integer>18446744073709551615</integer><integer>-9223372036854775808</integer>"
      "<integer>-1</integer></array>");
  // The same in a binary list: 16 bytes for an unsigned one, 8 for a signed one.
  const std::string binary =
      binaryList({arrayOf({1, 2, 3, 4, 5}), "\x13" + bigEndian(INT64_MAX, 8),
                  "\x14" + bigEndian(0, 8) + bigEndian(std::uint64_t{1} << 63, 8),
                  "\x14" + bigEndian(0, 8) + bigEndian(kLargest, 8),
                  "\x13" + bigEndian(std::uint64_t{1} << 63, 8), "\x13" + bigEndian(kLargest, 8)});
  for (const auto& bytes : {xml, binary}) {
    SCOPED_TRACE(bytes.substr(0, 8));
    const auto value = plist::parse(bytes);
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, PlistValue(PlistArray(expected)));
    const std::string written = plist::toXml(*value).value();
    EXPECT_NE(written.find("<integer>9223372036854775808</integer>"), std::string::npos) << written;
    EXPECT_NE(written.find("<integer>18446744073709551615</integer>"), std::string::npos) << written;
    EXPECT_NE(written.find("<integer>-9223372036854775808</integer>"), std::string::npos) << written;
    EXPECT_EQ(plist::parse(written), value);
  }
  // Read as a number, the nearest that a setting can take.
  const PlistValue largest(kLargest);
  EXPECT_TRUE(largest.isInteger());
  EXPECT_EQ(largest.longValue(), std::numeric_limits<std::int64_t>::max());
  EXPECT_DOUBLE_EQ(largest.doubleValue(), 18446744073709551615.0);
  EXPECT_TRUE(largest.boolValue());
  EXPECT_EQ(PlistValue(std::uint64_t{5}), PlistValue(5));
}

TEST(PropertyLists, LargeFilesUpToTheLimitAreRead) {
  // Of a few megabytes, as a picture or a long list kept by another program makes them.
  const std::string data(std::size_t{3} * 1024 * 1024, 'p');
  const std::string binary =
      binaryList({dictionaryOf(1, 2), counted(0x50, 4) + "blob", counted(0x40, data.size()) + data});
  const PlistValue picture(PlistDictionary{{"blob", PlistData{data}}});
  EXPECT_EQ(plist::parse(binary), picture);
  const PlistValue note(PlistDictionary{{"userNote", std::string(std::size_t{12} * 1024 * 1024, 'n')}});
  EXPECT_EQ(plist::parse(plist::toXml(note).value()), note);

  // Past the limits: the size, and the number of values; nor is a list
  // written that would be larger.
  EXPECT_FALSE(plist::parse(binary + std::string(plist::maxFileSize, '\0')));
  EXPECT_FALSE(plist::toXml(PlistValue(PlistDictionary{{"userNote", std::string(plist::maxFileSize, 'n')}})));
  std::string many = "<array>";
  for (std::size_t i = 0; i <= plist::maxValues; ++i) many += "<true/>";
  EXPECT_FALSE(plist::parse(xmlList(many + "</array>")));
}

// Nested as deep as the largest file allows: libplist reads a binary list
// a level a call, and frees any list so; either would overflow the stack.
TEST(PropertyLists, DeeplyNestedListsAreRefusedWithoutOverflowingTheStack) {
  // Nine bytes a level in binary, fifteen in XML.
  constexpr std::uint64_t kBinaryLevels = 1'500'000;
  constexpr std::uint64_t kXmlLevels = 1'000'000;
  std::vector<std::string> objects;
  objects.reserve(kBinaryLevels + 1);
  for (std::uint64_t i = 0; i < kBinaryLevels; ++i) objects.push_back(arrayOf({i + 1}));
  objects.emplace_back("\x09");
  const std::string binary = binaryList(objects);
  ASSERT_LE(binary.size(), plist::maxFileSize);
  EXPECT_FALSE(plist::parse(binary));

  std::string xml;
  for (std::uint64_t i = 0; i < kXmlLevels; ++i) xml += "<array>";
  for (std::uint64_t i = 0; i < kXmlLevels; ++i) xml += "</array>";
  xml = xmlList(xml);
  ASSERT_LE(xml.size(), plist::maxFileSize);
  EXPECT_FALSE(plist::parse(xml));
}

// A list of a hundred bytes that names one list twice at each of its
// levels holds twice as many values with each level: one within the limit
// of values is read, one past it refused, so that no start builds and
// writes back a million of them.
TEST(PropertyLists, ListsNamedOverAndOverAreHeldToTheLimitOfValues) {
  const auto doubling = [](std::uint64_t levels) {
    std::vector<std::string> objects;
    for (std::uint64_t i = 0; i < levels; ++i) objects.push_back(arrayOf({i + 1, i + 1}));
    objects.emplace_back("\x09");
    return binaryList(objects);
  };
  // 2^(levels + 1) - 1 values.
  std::uint64_t within = 0;
  while ((std::uint64_t{2} << (within + 1)) - 1 <= plist::maxValues) ++within;
  EXPECT_TRUE(plist::parse(doubling(within)));
  EXPECT_FALSE(plist::parse(doubling(within + 1)));
  // What the limit was: a million values from 127 bytes.
  EXPECT_FALSE(plist::parse(doubling(19)));
}

// A closing tag that libplist skips, in a comment, a quoted attribute, a
// processing instruction, a document type or a CDATA section, must not
// count as one: each level below nests one deeper than a count of tags
// would say.
TEST(PropertyLists, NestingBehindSkippedClosingTagsIsCounted) {
  constexpr int kLevels = 300'000;
  for (const char* hider : {"<!--</array>-->", "<true a=\"</array>\"/>", "<?x a=\"?></array>\"?>",
                            "<!DOCTYPE x [</array>]>", "<string><![CDATA[</array>]]></string>"}) {
    SCOPED_TRACE(hider);
    std::string xml;
    for (int i = 0; i < kLevels; ++i) xml.append("<array>").append(hider);
    for (int i = 0; i < kLevels; ++i) xml += "</array>";
    xml = xmlList(xml);
    ASSERT_LE(xml.size(), plist::maxFileSize);
    EXPECT_FALSE(plist::parse(xml));
  }
  // Quotes, comments and a document type of the usual kind are read.
  const auto usual = plist::parse(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\"><!-- a -> b --><dict>"
      "<key>a</key><string><![CDATA[x > y]]></string><key>b</key><array/></dict></plist>");
  EXPECT_EQ(usual, PlistValue(PlistDictionary{{"a", "x > y"}, {"b", PlistArray{}}}));
}

TEST(PropertyLists, TextThatXmlCannotHoldIsNeitherReadNorWritten) {
  for (const std::string& text :
       {std::string("a\0b", 3), std::string("\x01"), std::string("\x1b"), std::string("caf\xe9"),
        std::string("\xc0\x80"), std::string("\xed\xa0\x80"), std::string("\xef\xbf\xbe"),
        std::string("\xf4\x90\x80\x80"), std::string("\xe2\x82")}) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_FALSE(plist::parse(xmlList("<array><string>" + text + "</string></array>")));
    EXPECT_FALSE(plist::parse(xmlList("<dict><key>" + text + "</key><true/></dict>")));
    EXPECT_FALSE(plist::toXml(PlistValue(PlistArray{text})));
    EXPECT_FALSE(plist::toXml(PlistValue(PlistDictionary{{text, true}})));
    EXPECT_FALSE(plist::toXml(PlistValue(PlistDictionary{{"k", PlistArray{text}}})));
  }
  for (const char* text : {"tab\tline\ncarriage\r", "é€😀", "\xef\xbf\xbd", ""}) {
    SCOPED_TRACE(testing::PrintToString(text));
    const PlistValue value(PlistDictionary{{text, text}});
    EXPECT_EQ(plist::parse(plist::toXml(value).value()), value);
  }
}

// A file holds dates in 32-bit seconds: any other is not written, as it is
// not read, rather than cut to seconds that do not fit.
TEST(PropertyLists, DatesBeyond32BitSecondsAreNotWritten) {
  for (const double seconds :
       {-1.7976931348623157e308, -2147483649.0, 2147483648.0, 1e300, std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(seconds);
    EXPECT_FALSE(plist::toXml(PlistValue(PlistDate{seconds})));
    EXPECT_FALSE(plist::toXml(PlistValue(PlistDictionary{{"k", PlistArray{PlistDate{seconds}}}})));
  }
  for (const double seconds : {-2147483648.0, 0.0, 2147483647.0}) {
    SCOPED_TRACE(seconds);
    const PlistValue value(PlistArray{PlistDate{seconds}});
    EXPECT_EQ(plist::parse(plist::toXml(value).value()), value);
  }
}

}  // namespace
}  // namespace sg::test
