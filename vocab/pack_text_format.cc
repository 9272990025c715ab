/*
 * Converts between text and the pack's lines of decimal numbers. A reader splits a line at blanks,
 * parses each token and decodes its value; encode_pack_line goes the other way. No state is kept,
 * so both sides must use the same offset to get the text back.
 */
#include "vocab/pack_text_format.h"

#include <boost/lexical_cast.hpp>
#include <boost/tokenizer.hpp>

namespace vrz {

std::uint8_t extension_line_offset(std::size_t line_number) {
  return static_cast<std::uint8_t>(kExtensionFirstLineOffset + line_number % 256);
}

std::vector<std::string> split_at_blanks(const std::string& line) {
  using Tokenizer = boost::tokenizer<boost::char_separator<char>>;
  const boost::char_separator<char> blanks(" ");
  Tokenizer tokens(line, blanks);
  return std::vector<std::string>(tokens.begin(), tokens.end());
}

std::optional<std::int32_t> parse_pack_token(const std::string& token) {
  // The conversion alone would not pin down the accepted form, so the shape
  // is checked first: sign, then digits only.
  std::size_t digits = (!token.empty() && (token[0] == '+' || token[0] == '-')) ? 1 : 0;
  if (digits == token.size()) return std::nullopt;
  for (std::size_t i = digits; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return std::nullopt;
  }
  std::int32_t value = 0;
  // Only the range can still fail here: 2147483648 has the right shape but does not fit.
  if (!boost::conversion::try_lexical_convert(token, value)) return std::nullopt;
  return value;
}

char decode_pack_token(std::int32_t value, std::uint8_t offset) {
  const auto low_byte = static_cast<std::uint8_t>(value);
  return static_cast<char>(static_cast<std::uint8_t>(low_byte + offset));
}

int encode_pack_char(char c, std::uint8_t offset) {
  // Wraps below zero: byte 5 with offset 23 is stored as 238, and 238 + 23 = 261 has low byte 5
  // again.
  return static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) - offset);
}

std::string encode_pack_line(const std::string& text, std::uint8_t offset) {
  std::string line;
  for (char c : text) {
    if (!line.empty()) line += ' ';
    line += std::to_string(encode_pack_char(c, offset));
  }
  return line;
}

}  // namespace vrz
