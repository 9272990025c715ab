// The kinds of configuration on which the inspector once disagreed with the
// compiler, each reduced to the demo pack (changed where the kind needs it)
// and a configuration of a few lines: lint's verdict must be the compiler's,
// the compiler's error stream must carry lint's lines, and check must accept
// every package the compiler completes.
#include <gtest/gtest.h>

#include <sstream>

#include "e2e/e2e_support.h"
#include "tools/packbuild/pack_source.h"

namespace vrz::e2e {
namespace {

using testutil::TempDir;

// The demo pack with VELARO's table starting with two variants that COMPUTER
// makes heard at fuzzy 5: VELARO's group fills up with them first.
void shared_variants(packbuild::PackSource& source) {
  for (packbuild::MagicWordSource& entry : source.magic_words) {
    if (entry.word == "VELARO") {
      entry.variants = {"COMPUTE", "COMPUTED", "VALERO", "BOLERO", "CELLAR", "VELOUR", "VILLA"};
    }
  }
}

// The lines of the compiler's error stream that name the configuration
// (lint's), without the compiler's own notes.
std::string configuration_lines(const std::string& err) {
  std::string lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("c.cfg:", 0) == 0) lines += line + "\n";
  }
  return lines;
}

// The demo pack with VELARO among the variants that COMPUTER makes heard.
void magic_word_as_variant(packbuild::PackSource& source) {
  for (packbuild::MagicWordSource& entry : source.magic_words) {
    if (entry.word == "COMPUTER") {
      entry.variants = {"COMPUTERS", "COMMUTER", "COMPUTE", "COMPUTED", "VELARO", "COMPOSER", "COMPANY"};
    }
  }
}

// Lines of a program's output after the first (the verdict with its counts).
std::string after_first_line(const std::string& text) {
  const std::size_t end = text.find('\n');
  return end == std::string::npos ? "" : text.substr(end + 1);
}

TEST(InspectorAgreement, LintAndCheckAgreeWithTheCompiler) {
  struct Case {
    const char* name;
    void (*pack_change)(packbuild::PackSource&);  // nullptr: the demo pack as it is
    std::string config;
    std::vector<std::string> args;  // the compiler's and lint's options
    int status;                     // the compiler's
    std::string compiler_err;       // lint's lines on the compiler's error stream
    std::string lint_out;           // lint's findings, without its verdict line
    std::string check_warnings;     // below check's verdict, for a completed package
  };
  const std::string light_on_twice = "__MAGIC WORD:\ncomputer\n__COMMAND1:\nlight on\n__COMMAND2:\nlight on\n";
  const std::string repeat = "command 2 repeats command 1 (line 4)";
  const std::string shared = "\"LIGHT ON\" is heard as command 1 and as command 2; the recognizer reports command 1";
  const std::string two_magic_words = "__MAGIC WORD:\ncomputer\nvelaro\n__COMMAND1:\nlight on\n";
  const std::string unlisted =
      "the variants VELOUR and VILLA of VELARO are heard on their own, but no variant group of the command "
      "file lists them (VELARO's holds COMPUTE, COMPUTED, VALERO, BOLERO and CELLAR), so the device would "
      "not take them for the magic word";
  const Case cases[] = {
      {"a repeated command without the optimizer compiles, with a warning", nullptr, light_on_twice, {"-o"}, 0,
       "c.cfg:6: warning: " + repeat + ": " + shared + "\n", "c.cfg:6: warning: " + repeat + ": " + shared + "\n",
       "  warning: shared sentence: " + shared + "\n"},
      {"a repeated command with the optimizer is refused", nullptr, light_on_twice, {}, 13,
       "c.cfg:6: error: " + repeat + "\n", "c.cfg:6: error: " + repeat + "\n", ""},
      {"no magic word between the marker and the first command", nullptr, "__MAGIC WORD:\n__COMMAND1:\nlight on\n",
       {}, 1,
       "c.cfg:1: error: no magic word between \"__MAGIC WORD:\" and the first command; the compiler stops "
       "with \"Grammar doesnot fit to pre-learned vocabulary\"\n",
       "c.cfg:1: error: no magic word between \"__MAGIC WORD:\" and the first command; the compiler stops "
       "with \"Grammar doesnot fit to pre-learned vocabulary\"\n",
       ""},
      {"variants that no group lists at fuzzy 5", shared_variants, two_magic_words, {"-z", "5"}, 22,
       "c.cfg:3: error: " + unlisted + "; the compiler refuses such a package\n",
       "c.cfg:3: error: " + unlisted + "; the compiler refuses such a package\n", ""},
      {"variants no group lists that start commands: the device knows them", shared_variants,
       "__MAGIC WORD:\ncomputer\nvelaro\n__COMMAND1:\nvilla on\n__COMMAND2:\nvelour off\n", {"-z", "5"}, 0, "",
       "", ""},
      {"at fuzzy 4 the group has room for every variant", shared_variants, two_magic_words, {"-z", "4"}, 0,
       "", "", ""},
      {"beyond fuzzy 5 no group can list every variant: warnings as before", shared_variants, two_magic_words,
       {"-z", "6"}, 0, "",
       "c.cfg:2: warning: at fuzzy value 6 the recognizer also hears COMPANY, which the command file does "
       "not list as variants of COMPUTER\n"
       "c.cfg:3: warning: at fuzzy value 6 the recognizer also hears VELOUR and VILLA, which the command file "
       "does not list as variants of VELARO\n",
       "  warning: extra variant: \"COMPANY\" is heard on its own: fuzzy value 6 adds variants beyond the five "
       "of a variant group\n"
       "  warning: extra variant: \"VELOUR\" is heard on its own: fuzzy value 6 adds variants beyond the five "
       "of a variant group\n"
       "  warning: extra variant: \"VILLA\" is heard on its own: fuzzy value 6 adds variants beyond the five "
       "of a variant group\n"},
      {"a one-word command of the second magic word, which the first has as a variant", magic_word_as_variant,
       "__MAGIC WORD:\ncomputer\nvelaro\n__COMMAND1:\nvelaro\n", {}, 18,
       "c.cfg:5: error: command 1 is VELARO, the magic word; a magic word cannot be a command\n",
       "c.cfg:5: error: command 1 is VELARO, the magic word; a magic word cannot be a command\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string pack = c.pack_change ? demo_variant(dir, "pack", c.pack_change) : demo_pack().string();
    dir.write("c.cfg", c.config);
    std::vector<std::string> args = {"-d", pack, "-c", "c.cfg", "-s", "SD"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun compiled = compile(dir, args);
    EXPECT_EQ(compiled.status, c.status) << compiled.out;
    EXPECT_EQ(configuration_lines(compiled.err), c.compiler_err);

    std::vector<std::string> lint_args = {"lint", "c.cfg", "-d", pack};
    lint_args.insert(lint_args.end(), c.args.begin(), c.args.end());
    const ProgramRun linted = run_program(inspector_program(), lint_args, dir.path());
    EXPECT_EQ(linted.status == 0, c.status == 0) << linted.out;
    EXPECT_EQ(linted.out.substr(0, linted.out.rfind('\n', linted.out.size() - 2) + 1), c.lint_out);

    if (c.status != 0) continue;
    const ProgramRun checked = run_program(inspector_program(), {"check", "SD"}, dir.path());
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_EQ(after_first_line(checked.out), c.check_warnings);
  }
}

}  // namespace
}  // namespace vrz::e2e
