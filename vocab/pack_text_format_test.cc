/*
 * Pins down the pack's number format piece by piece: which tokens parse, how value and offset make
 * a character, how the line offset wraps, and where a line is split. Expected results are
 * literals, except in one loop over all byte values that checks that decoding undoes encoding.
 */
#include "vocab/pack_text_format.h"

#include <gtest/gtest.h>

namespace vrz {
namespace {

TEST(PackTextFormat, TokenIsSigned32BitDecimal) {
  struct Case {
    std::string token;
    std::optional<std::int32_t> value;
  };
  // A token is accepted or refused as a whole, so a trailing CR or a leading blank gives no value.
  const Case cases[] = {
      {"0", 0},           {"42", 42},       {"+42", 42},   {"-1", -1},   {"007", 7},
      {"-0", 0},          {"2147483647", 2147483647},      {"-2147483648", INT32_MIN},
      {"2147483648", {}}, {"-2147483649", {}}, {"", {}},   {"+", {}},    {"-", {}},
      {"--1", {}},        {"+-1", {}},      {"1a", {}},    {"a", {}},    {" 1", {}},
      {"1\r", {}},        {"0x10", {}},     {"1.0", {}},   {"1e3", {}},  {"\xD9\xA1", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_pack_token(c.token), c.value) << c.token;
}

TEST(PackTextFormat, DecodingUsesLowByteAndOffset) {
  EXPECT_EQ(kMagicWordCharOffset, 23);
  EXPECT_EQ(kExtensionFirstLineOffset, 5);
  EXPECT_EQ(decode_pack_token(42, 23), 'A');
  EXPECT_EQ(decode_pack_token(42 + 256, 23), 'A');
  EXPECT_EQ(decode_pack_token(42 - 512, 23), 'A');
  // The low byte of INT32_MIN is 0, so only the offset 23 (0x17) remains.
  EXPECT_EQ(decode_pack_token(INT32_MIN, 23), '\x17');
  EXPECT_EQ(decode_pack_token(250, 23), '\x11');  // wraps past 255
  EXPECT_EQ(encode_pack_line("AB \xFF", 23), "42 43 9 232");
  EXPECT_EQ(encode_pack_line("", 23), "");
  // Offset 0 never wraps, while 255 wraps for every byte but 255 itself: byte 0 is stored as 1,
  // and 1 + 255 gives 0 again.
  for (int offset : {0, 5, 23, 255}) {
    for (int c = 0; c < 256; ++c) {
      const auto off = static_cast<std::uint8_t>(offset);
      const int encoded = encode_pack_char(static_cast<char>(c), off);
      EXPECT_GE(encoded, 0);
      EXPECT_LE(encoded, 255);
      EXPECT_EQ(decode_pack_token(encoded, off), static_cast<char>(c));
    }
  }
}

TEST(PackTextFormat, ExtensionLineOffsetGrowsModulo256) {
  EXPECT_EQ(extension_line_offset(0), 5);
  EXPECT_EQ(extension_line_offset(1), 6);
  EXPECT_EQ(extension_line_offset(250), 255);
  EXPECT_EQ(extension_line_offset(251), 0);
  EXPECT_EQ(extension_line_offset(256), 5);
}

TEST(PackTextFormat, TokensSplitAtBlanksOnly) {
  using Tokens = std::vector<std::string>;
  EXPECT_EQ(split_at_blanks("  A   X.bin  "), (Tokens{"A", "X.bin"}));
  EXPECT_EQ(split_at_blanks("A\tX.bin\r"), (Tokens{"A\tX.bin\r"}));
  EXPECT_EQ(split_at_blanks("   "), Tokens{});
  EXPECT_EQ(split_at_blanks(""), Tokens{});
}

}  // namespace
}  // namespace vrz
