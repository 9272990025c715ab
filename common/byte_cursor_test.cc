// The byte cursor: values in both byte orders, and reads that do not fit,
// which must fail without moving the cursor.
#include "common/byte_cursor.h"

#include <gtest/gtest.h>

#include <string>

namespace vrz {
namespace {

const std::string kBytes("\x01\x02\x03\x04\xFF\xFE", 6);

TEST(ByteCursor, ReadsValuesInEitherByteOrder) {
  struct Case {
    Endian endian;
    std::uint16_t u16;
    std::uint32_t u32;
    std::int32_t i32;  // of the bytes 03 04 FF FE
  };
  const Case cases[] = {
      {Endian::kLittle, 0x0201, 0x04030201, static_cast<std::int32_t>(0xFEFF0403)},
      {Endian::kBig, 0x0102, 0x01020304, 0x0304FFFE},
  };
  for (const Case& c : cases) {
    ByteCursor cursor(kBytes, c.endian);
    std::uint16_t u16 = 0;
    ASSERT_TRUE(cursor.u16(u16));
    EXPECT_EQ(u16, c.u16);
    std::int32_t i32 = 0;
    ASSERT_TRUE(cursor.i32(i32));
    EXPECT_EQ(i32, c.i32);
    EXPECT_TRUE(cursor.at_end());
    ASSERT_TRUE(cursor.seek(0));
    std::uint32_t u32 = 0;
    ASSERT_TRUE(cursor.u32(u32));
    EXPECT_EQ(u32, c.u32);
    EXPECT_EQ(cursor.position(), 4u);
  }
}

TEST(ByteCursor, AReadThatDoesNotFitFailsAndLeavesTheCursor) {
  ByteCursor cursor(kBytes);
  ASSERT_TRUE(cursor.skip(3));
  std::uint32_t u32 = 7;
  EXPECT_FALSE(cursor.u32(u32));
  EXPECT_EQ(u32, 7u);
  std::vector<std::uint16_t> values{9};
  EXPECT_FALSE(cursor.u16s(2, values));
  EXPECT_EQ(values, std::vector<std::uint16_t>{9});
  std::span<const std::uint8_t> taken;
  EXPECT_FALSE(cursor.bytes(4, taken));
  EXPECT_FALSE(cursor.skip(4));
  EXPECT_FALSE(cursor.seek(7));
  EXPECT_EQ(cursor.position(), 3u);
  // A count of values that would overflow a byte count fails the same way.
  EXPECT_FALSE(cursor.u16s(std::uint64_t{1} << 63, values));

  std::uint16_t u16 = 0;
  ASSERT_TRUE(cursor.u16s(1, values));
  EXPECT_EQ(values, std::vector<std::uint16_t>{0xFF04});
  ASSERT_TRUE(cursor.bytes(1, taken));
  EXPECT_EQ(taken.size(), 1u);
  EXPECT_FALSE(cursor.u16(u16));
  std::uint8_t u8 = 0;
  EXPECT_FALSE(cursor.u8(u8));
  EXPECT_TRUE(cursor.at_end());
  EXPECT_TRUE(cursor.seek(6));
}

}  // namespace
}  // namespace vrz
