#include "proof/report_file.h"

#include <optional>

#include "proof/package_format.h"

namespace vrz::proof {
namespace {

class ReportLines {
 public:
  ReportLines(const std::string& text, std::size_t first_line)
      : text_(text), line_number_(first_line) {}

  bool at_end() const { return position_ >= text_.size(); }
  std::size_t line_number() const { return line_number_; }

  std::string next() {
    std::size_t end = text_.find('\n', position_);
    if (end == std::string::npos) end = text_.size();
    std::string line = text_.substr(position_, end - position_);
    position_ = end + 1;
    ++line_number_;
    return line;
  }

 private:
  const std::string& text_;
  std::size_t position_ = 0;
  std::size_t line_number_;
};

struct ReportFailure {
  std::size_t line;
  std::string what;
};

void expect_line(ReportLines& in, const std::string& expected) {
  const std::size_t line = in.line_number() + 1;
  if (in.at_end()) throw ReportFailure{line, "the report ends before \"" + expected + "\""};
  const std::string got = in.next();
  if (got != expected) {
    throw ReportFailure{line, "\"" + got + "\" where \"" + expected + "\" belongs"};
  }
}

std::string field(ReportLines& in, const std::string& label) {
  const std::size_t line = in.line_number() + 1;
  const std::string got = in.at_end() ? std::string() : in.next();
  if (got.rfind(label, 0) != 0) throw ReportFailure{line, "no \"" + label + "\" line"};
  return got.substr(label.size());
}

// The lines of one section up to its closing rule, each without its two blanks.
std::vector<std::string> section(ReportLines& in, const std::string& title) {
  expect_line(in, std::string(kReportRule));
  expect_line(in, title);
  std::vector<std::string> lines;
  while (true) {
    const std::size_t line = in.line_number() + 1;
    if (in.at_end()) throw ReportFailure{line, "the section \"" + title + "\" is not closed"};
    std::string text = in.next();
    if (text == kReportRule) return lines;
    if (text.rfind("  ", 0) != 0) throw ReportFailure{line, "\"" + text + "\" in \"" + title + "\""};
    lines.push_back(text.substr(2));
  }
}

ReportFile read_report(const std::string& report, std::size_t first_line) {
  ReportLines in(report, first_line);
  ReportFile file;
  expect_line(in, "");
  expect_line(in, "");
  expect_line(in, std::string(kReportRule));
  expect_line(in, " User specific");
  file.tool = field(in, "   Tool      : ");
  file.version = field(in, "   Version   : ");
  file.compiled = field(in, "   compiled  : ");
  expect_line(in, "");
  file.fuzzy = field(in, "   fuzzy     : ");
  expect_line(in, std::string(kReportRule));
  expect_line(in, "");
  expect_line(in, "");
  file.user_settings = section(in, " User Settings ");
  expect_line(in, "");
  expect_line(in, "");
  file.recognition = section(in, " Speech Recognition ");
  if (!in.at_end()) throw ReportFailure{in.line_number() + 1, "text after the report"};
  return file;
}

}  // namespace

Decoded<ReportFile> decode_report_file(const std::string& bytes) {
  // The boot copy is opaque; the report is the last part that starts with
  // the report's opening lines.
  const std::size_t start = bytes.rfind(kReportStart);
  if (start == std::string::npos) {
    return DecodeError{std::string(kReportFile), std::nullopt, std::nullopt,
                       "no compile report after the boot file copy"};
  }
  std::size_t line = 0;
  for (std::size_t i = 0; i < start; ++i) line += bytes[i] == '\n' ? 1 : 0;
  try {
    ReportFile file = read_report(bytes.substr(start), line);
    file.boot_bytes = start;
    return file;
  } catch (const ReportFailure& failure) {
    return DecodeError{std::string(kReportFile), std::nullopt, failure.line, failure.what};
  }
}

}  // namespace vrz::proof
