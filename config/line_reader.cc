#include "config/line_reader.h"

#include <algorithm>
#include <fstream>
#include <iostream>

#include <boost/spirit/include/classic_core.hpp>

#include "driver/diagnostics.h"

namespace vrz {
namespace {

bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads the next physical line without its line feed and with every carriage
// return removed. Returns true when the end of the input has been reached
// (also when a read fails, so that an unreadable input cannot loop forever).
bool read_physical_line(std::istream& in, std::string& line) {
  std::getline(in, line);
  line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
  return !in.good();
}

// Index of the last byte that is not white space; 0 when there is none.
std::size_t last_non_white(const std::string& line) {
  std::size_t q = line.size() - 1;
  while (q > 0 && is_white(line[q])) --q;
  return q;
}

[[noreturn]] void continuation_error(const std::string& text, const std::string& raw) {
  report_error(4, text + " in >" + raw + "<");
}

// Joins continued physical lines onto work while it ends in a continuation mark.
void join_continuations(std::istream& in, std::string& raw, std::string& work, bool& at_end) {
  while (!work.empty() && !at_end) {
    std::size_t q = last_non_white(work);
    if (work[q] != '\\') return;
    if (q != work.size() - 1 || q == 0) {
      continuation_error(
          "Line break with exact two Zeilenumbruch mit exakt zwei >\\<-Zeichen am Ende "
          "(Leerzeichen beachten)",
          raw);
    }
    if (work[q - 1] != '\\') continuation_error("Line break with two >\\<-characters at the end", raw);
    work.resize(work.size() - 2);
    at_end = read_physical_line(in, raw);
    work += raw;
  }
}

}  // namespace

bool is_comment_line(const std::string& line) {
  namespace sp = boost::spirit::classic;
  return sp::parse(line.c_str(), *(sp::ch_p(' ') | sp::ch_p('\t')) >> sp::ch_p('#') >> *sp::anychar_p)
      .full;
}

void trim_blank(std::string& line) {
  std::size_t end = line.size();
  while (end > 0 && is_white(line[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && is_white(line[begin])) ++begin;
  line = line.substr(begin, end - begin);
}

void to_upper_ascii(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

void read_logical_lines(const std::string& path, bool optional, LineList& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    if (optional) return;
    std::cerr << "File : \"" << path << " \" not found" << std::endl;
    end_run(2);
  }
  bool at_end = false;
  std::string raw;
  while (!at_end) {
    at_end = read_physical_line(in, raw);
    if (raw.empty() || is_comment_line(raw)) continue;
    std::string work = raw;
    join_continuations(in, raw, work, at_end);
    trim_blank(work);
    if (!work.empty()) lines.push_back(std::move(work));
  }
  for (std::string& line : lines) to_upper_ascii(line);
}

void strip_underscores(LineList& compound, LineList& word_list) {
  compound.clear();
  for (std::string& entry : word_list) {
    if (entry.find('_') == std::string::npos) continue;
    entry.erase(std::remove(entry.begin(), entry.end(), '_'), entry.end());
    compound.push_back(entry);
  }
}

}  // namespace vrz
