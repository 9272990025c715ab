#include "proof/report_file.h"

#include <optional>

#include "proof/package_format.h"

namespace vrz::proof {
namespace {

// The report's lines, read one after the other. The first line that is not
// what the report needs is kept as the fault; after it every check fails at
// once, so the reader runs to its end and reports that first line.
class ReportLines {
 public:
  ReportLines(const std::string& text, std::size_t first_line)
      : text_(text), line_number_(first_line) {}

  bool at_end() const { return position_ >= text_.size(); }
  std::size_t line_number() const { return line_number_; }
  bool failed() const { return fault_.has_value(); }

  std::string next() {
    std::size_t end = text_.find('\n', position_);
    if (end == std::string::npos) end = text_.size();
    std::string line = text_.substr(position_, end - position_);
    position_ = end + 1;
    ++line_number_;
    return line;
  }

  // Keeps the first fault only; false, for `return in.fail(...)`.
  bool fail(std::size_t line, std::string what) {
    if (!fault_) fault_ = Fault{line, std::move(what)};
    return false;
  }

  template <class T>
  Decoded<T> result(T value) const {
    if (fault_) return DecodeError{std::string(kReportFile), std::nullopt, fault_->line, fault_->what};
    return Decoded<T>(std::move(value));
  }

 private:
  struct Fault {
    std::size_t line;
    std::string what;
  };

  const std::string& text_;
  std::size_t position_ = 0;
  std::size_t line_number_;
  std::optional<Fault> fault_;
};

bool expect_line(ReportLines& in, const std::string& expected) {
  if (in.failed()) return false;
  const std::size_t line = in.line_number() + 1;
  if (in.at_end()) return in.fail(line, "the report ends before \"" + expected + "\"");
  const std::string got = in.next();
  if (got != expected) return in.fail(line, "\"" + got + "\" where \"" + expected + "\" belongs");
  return true;
}

std::string field(ReportLines& in, const std::string& label) {
  if (in.failed()) return "";
  const std::size_t line = in.line_number() + 1;
  const std::string got = in.at_end() ? std::string() : in.next();
  if (got.rfind(label, 0) != 0) {
    in.fail(line, "no \"" + label + "\" line");
    return "";
  }
  return got.substr(label.size());
}

// The lines of one section up to its closing rule, each without its two blanks.
std::vector<std::string> section(ReportLines& in, const std::string& title) {
  std::vector<std::string> lines;
  if (!expect_line(in, std::string(kReportRule)) || !expect_line(in, title)) return lines;
  while (true) {
    const std::size_t line = in.line_number() + 1;
    if (in.at_end()) {
      in.fail(line, "the section \"" + title + "\" is not closed");
      return lines;
    }
    std::string text = in.next();
    if (text == kReportRule) return lines;
    if (text.rfind("  ", 0) != 0) {
      in.fail(line, "\"" + text + "\" in \"" + title + "\"");
      return lines;
    }
    lines.push_back(text.substr(2));
  }
}

Decoded<ReportFile> read_report(const std::string& report, std::size_t first_line) {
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
  if (!in.failed() && !in.at_end()) in.fail(in.line_number() + 1, "text after the report");
  return in.result(std::move(file));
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
  Decoded<ReportFile> report = read_report(bytes.substr(start), line);
  if (report.ok()) report.value().boot_bytes = start;
  return report;
}

}  // namespace vrz::proof
