// The studio's API called directly: the same facts as the inspector's and
// the listener's JSON, compiles in temporary directories that are gone
// afterwards, packages written only where the user said, and every bad input
// answered with an error status and a message.
#include "studio/studio_api.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zip.h>

#include <filesystem>
#include <fstream>

#include "config/config_syntax.h"
#include "inspect/result_json.h"
#include "lint/config_lint.h"
#include "listen/testing/spoken_audio.h"
#include "testutil/paths.h"
#include "testutil/temp_dir.h"

namespace vrz::studio {
namespace {

namespace fs = std::filesystem;

std::string example(const std::string& name) { return testutil::read_file((testutil::source_root() / name).string()); }

nlohmann::json parsed(const Reply& reply) { return nlohmann::json::parse(reply.body); }

std::string error_of(const Reply& reply) { return parsed(reply)["error"].get<std::string>(); }

// The pack and the fuzzy value travel as query parameters and the text as the body. The fuzzy
// value is a number here, so 8 can be sent through this helper, but a malformed one such as 3x
// needs a request written out by hand.
ApiRequest configuration(std::string text, const std::string& pack, int fuzzy = 3) {
  return {{{"pack", pack}, {"fuzzy", std::to_string(fuzzy)}}, std::move(text)};
}

// The names in a .zip.
std::vector<std::string> zip_names(const std::string& bytes) {
  // The 0 leaves the buffer with the caller: libzip reads straight from bytes, which must outlive
  // the archive.
  zip_error_t error;
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  std::vector<std::string> names;
  // Bytes that are no archive give an empty list, so the caller's comparison fails instead of the
  // test crashing.
  if (archive == nullptr) return names;
  // Each name is copied into a string here because libzip's pointer is good only while the archive
  // is open.
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) names.push_back(zip_get_name(archive, i, 0));
  zip_close(archive);
  return names;
}

// Sorted, because directory iteration has no fixed order and the result is compared with another
// list.
std::vector<std::string> directory_names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Gives each test a StudioApi that runs the real compiler on the demo and English packs. Tests
// that need other limits or another compiler change what setup returns and build a StudioApi of
// their own.
class Studio : public ::testing::Test {
 protected:
  // The members are constructed before this body runs, so work_ is made under the old TMPDIR and
  // does not end up inside temp_.
  Studio() {
    // Each compile's temporary directory is made here, to be seen gone.
    setenv("TMPDIR", temp_.path().c_str(), 1);
    // Empty braces mean the default limits, which the expected messages rely on: 64 KiB, 20 MiB
    // and 8 packages kept.
    api_ = std::make_unique<StudioApi>(setup({}));
  }
  // The variable is process-wide, so it must not outlast the fixture that owns the directory.
  ~Studio() override { unsetenv("TMPDIR"); }

  static StudioSetup setup(StudioLimits limits) {
    StudioSetup made;
    // std::get throws when of_directories returned a reason instead of a catalog, so a missing
    // pack ends the test at setup. The order counts: demo comes first, and so is the pack found
    // for an empty name.
    made.packs = std::get<PackCatalog>(PackCatalog::of_directories({VRZ_DEMO_PACK_DIR, VRZ_ENGLISH_PACK_DIR}));
    made.compiler = VRZ_COMPILER_PATH;
    made.limits = limits;
    return made;
  }

  // The id of the everyday example compiled with the demo pack.
  std::string compiled_everyday(StudioApi& api) {
    const Reply reply = api.compile(configuration(example("examples/everyday.cfg"), "demo"));
    // EXPECT rather than ASSERT, since an ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_EQ(reply.status, 200) << reply.body;
    return parsed(reply)["id"].get<std::string>();
  }

  // temp_ receives what the studio makes while it works, and work_ the tests' own files. They are
  // kept apart because the tests prove the clean-up by finding temp_ empty.
  testutil::TempDir temp_;
  testutil::TempDir work_;
  std::unique_ptr<StudioApi> api_;
};

TEST_F(Studio, LintAnswersWhatTheInspectorsLintJsonSays) {
  // The misspelt "lihgt" is there to bring up a problem whose first suggestion is LIGHT.
  const std::string text = "__MAGIC WORD:\ncomputer\n__COMMAND1:\nlihgt on\n__NOISE:\nquite\n";
  const Reply reply = api_->lint({{{"pack", "demo"}, {"fuzzy", "2"}, {"name", "home.cfg"}}, text});
  ASSERT_EQ(reply.status, 200);
  lint::LintOptions options;
  options.pack_dir = VRZ_DEMO_PACK_DIR;
  options.fuzzy = 2;
  // The same name, pack and fuzzy value go into both sides, so the whole objects can be compared
  // and not just chosen fields.
  EXPECT_EQ(parsed(reply), inspect::lint_json("home.cfg", lint::lint_configuration_text(text, options)));
  EXPECT_EQ(parsed(reply)["problems"][0]["suggestions"][0], "LIGHT");
}

// Follows one package through the API: compile it, write it to a directory, load it back from
// there, and compare what the API says of the package it holds with what the inspector says of the
// files.
TEST_F(Studio, ACompileGivesTheCompilersOutputTheCheckAndTheFactsAndLeavesNoDirectory) {
  const Reply reply = api_->compile(configuration(example("examples/everyday.cfg"), "demo", 0));
  ASSERT_EQ(reply.status, 200) << reply.body;
  const nlohmann::json compile = parsed(reply);
  EXPECT_EQ(compile["compiled"], true);
  EXPECT_EQ(compile["status"], 0);
  // The leading space keeps a longer number that ends in 48, such as 148, from matching.
  EXPECT_NE(compile["stdout"].get<std::string>().find(" 48 words used."), std::string::npos);
  EXPECT_EQ(compile["words used"], 48);
  EXPECT_EQ(compile["check"]["verdict"], "holds");
  EXPECT_TRUE(fs::is_empty(temp_.path())) << "a compile left its directory behind";

  // Written onto a card, the package is the compiler's own; the facts the
  // API gives of the package it holds are the inspector's of the card.
  const std::string id = compile["id"];
  const fs::path card = work_.path() / "card";
  const Reply written = api_->write(id, {{}, nlohmann::json{{"directory", card.string()}}.dump()});
  ASSERT_EQ(written.status, 200);
  EXPECT_EQ(parsed(written)["written"], true) << written.body;
  // Loaded from the written files, not from the studio's store, so the comparisons below also show
  // that writing lost nothing they report.
  const proof::Package on_card = proof::load_package(card.string());
  EXPECT_EQ(parsed(api_->check(id)), compile["check"]);
  // The id is passed as the package's name because the compile reply names the package so; with
  // the directory's path the objects could differ in that field alone.
  EXPECT_EQ(compile["check"], inspect::check_json(id, inspect::check_package(on_card, stabilizer_word_list())));
  EXPECT_EQ(parsed(api_->sentences(id, {{{"limit", "3"}}, ""})),
            inspect::sentences_json(id, inspect::list_sentences(on_card, 3)));
  const Reply picture = api_->picture(id, {{{"view", "commands"}}, ""});
  EXPECT_EQ(picture.content_type, "image/svg+xml");
  EXPECT_NE(picture.body.find("<svg"), std::string::npos);
  EXPECT_NE(picture.body.find("COMPUTER"), std::string::npos);

  // The .zip holds the package's files, as the compiler writes them onto a card.
  const Reply zip = api_->zip(id);
  EXPECT_EQ(zip.content_type, "application/zip");
  std::vector<std::string> names = zip_names(zip.body);
  std::sort(names.begin(), names.end());
  // Both lists are sorted, so the order of entries in the archive does not matter, but a missing
  // or additional file fails the test.
  EXPECT_EQ(names, directory_names(card));
  // Checked again because write, picture and zip have run since the first check.
  EXPECT_TRUE(fs::is_empty(temp_.path()));
}

TEST_F(Studio, AConfigurationThatDoesNotCompileShowsWhatTheCompilerSaid) {
  const Reply reply = api_->compile(configuration("__MAGIC WORD:\ncomputer\n__COMMAND1:\nlihgt on\n", "demo"));
  // A configuration with errors is still a request that was answered: the status is 200, and the
  // failure shows in compiled, the null id and the compiler's own nonzero status.
  ASSERT_EQ(reply.status, 200);
  const nlohmann::json compile = parsed(reply);
  EXPECT_EQ(compile["compiled"], false);
  EXPECT_EQ(compile["id"], nullptr);
  EXPECT_NE(compile["status"], 0);
  // The compiler's own list of the configuration's errors, the file named as the user knows it.
  EXPECT_EQ(compile["stderr"].get<std::string>().rfind("configuration.cfg:4: error: LIHGT is neither", 0), 0u)
      << compile;
  EXPECT_TRUE(fs::is_empty(temp_.path()));
}

TEST_F(Studio, BadRequestsGetAnErrorStatusAndAMessage) {
  // A real package is needed so that the sentences, picture, write and hear cases fail for their
  // bad argument and not for an unknown id.
  const std::string id = compiled_everyday(*api_);
  const std::string card = (work_.path() / "card").string();
  // The calls run while this table is built; the loop below only compares. The two size cases are
  // one byte over their limits: 64 * 1024 + 1 = 65537 and 20 * 1024 * 1024 + 1 = 20971521.
  const struct {
    Reply reply;
    int status;
    std::string error;
  } cases[] = {
      {api_->lint(configuration(std::string(64 * 1024 + 1, '#'), "demo")), 413,
       "the configuration has 65537 bytes; the studio takes at most 64 KiB"},
      {api_->compile(configuration("", "klingon")), 400,
       "no language pack \"klingon\"; the studio offers: demo, english"},
      {api_->compile(configuration("", "demo", 8)), 400, "the fuzzy value must be a whole number from 0 to 7"},
      {api_->lint({{{"fuzzy", "3x"}}, ""}), 400, "the fuzzy value must be a whole number from 0 to 7"},
      {api_->check("99"), 404, "no compiled package 99 (the studio keeps the last 8; compile again)"},
      {api_->sentences(id, {{{"limit", "0"}}, ""}), 400, "the limit must be a whole number from 1 to 100000"},
      {api_->picture(id, {{{"view", "../x"}}, ""}), 400, "the view must be words, commands or states"},
      {api_->write(id, {{}, "not json"}), 400, "give the directory as {\"directory\": \"/full/path\"}"},
      {api_->write(id, {{}, R"({"directory": "card"})"}), 400,
       "name the directory with its full path, such as /media/card"},
      {api_->hear(id, {{}, "RIFF and no more"}), 422, "recording: "},
      {api_->hear(id, {{}, std::string(20 * 1024 * 1024 + 1, '\0')}), 413,
       "the recording has 20971521 bytes; the studio takes at most 20 MiB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.reply.status, c.status) << c.reply.body;
    // Only the start of the message is compared, so an entry such as "recording: " leaves the
    // detail after it open.
    EXPECT_EQ(error_of(c.reply).rfind(c.error, 0), 0u) << error_of(c.reply);
  }
  // The demo pack has no real acoustic model: its packages cannot be heard.
  const std::string sound = listen::testing::spoken_recording(work_.file("music.wav"), "play music");
  // Unlike the broken RIFF text in the table, this is a full recording, so the refusal has to come
  // from the package.
  const Reply demo = api_->hear(id, {{}, testutil::read_file(sound)});
  EXPECT_EQ(demo.status, 422);
  EXPECT_EQ(error_of(demo).rfind("this package cannot be listened to: ", 0), 0u) << demo.body;
  EXPECT_FALSE(fs::exists(card));
}

TEST_F(Studio, ARecordingIsHeardAsTheListenerHearsIt) {
  const Reply compiled = api_->compile(configuration(example("tools/english-pack/everyday.cfg"), "english", 0));
  ASSERT_EQ(compiled.status, 200);
  const std::string id = parsed(compiled)["id"];
  const std::string sound = listen::testing::spoken_recording(work_.file("music.wav"), "play music");
  const Reply reply = api_->hear(id, {{{"name", "music.wav"}}, testutil::read_file(sound)});
  ASSERT_EQ(reply.status, 200) << reply.body;
  const nlohmann::json heard = parsed(reply);
  // The name parameter comes back as the file, since the API receives only the recording's bytes.
  EXPECT_EQ(heard["file"], "music.wav");
  EXPECT_EQ(heard["words"], "PLAY MUSIC");
  EXPECT_EQ(heard["meaning"], "command 5");
  // Only the presence of these fields is checked, so their values can change without failing the
  // test.
  for (const char* field : {"command", "value", "sentence_ended", "score", "frames", "audio_seconds", "seconds"}) {
    EXPECT_TRUE(heard.contains(field)) << field;
  }

  // A listening time that has run out before the search begins.
  StudioLimits no_time;
  no_time.listen_time = std::chrono::milliseconds(0);
  StudioApi hurried(setup(no_time));
  // Each StudioApi has a store of its own, so the id from api_ means nothing to this one and the
  // configuration is compiled again.
  const Reply compiled_again = hurried.compile(configuration(example("tools/english-pack/everyday.cfg"), "english", 0));
  const Reply late = hurried.hear(parsed(compiled_again)["id"], {{}, testutil::read_file(sound)});
  EXPECT_EQ(late.status, 503);
  EXPECT_EQ(error_of(late), "listening took longer than 0 s and was stopped");
}

TEST_F(Studio, ACompileThatTakesTooLongIsStoppedAndItsDirectoryRemoved) {
  StudioLimits short_time;
  // 300 ms is far below the script's 30 s sleep, so the limit has to end the run; the message
  // gives it in seconds, as 0.3.
  short_time.compile_time = std::chrono::milliseconds(300);
  StudioSetup slow = setup(short_time);
  // The script goes into work_, because a file in temp_ would make the emptiness check at the end
  // fail.
  slow.compiler = work_.write("slow-compiler", "#!/bin/sh\nsleep 30\n");
  // The script needs execute permission to be started as a program; without it the test would not
  // reach the time limit.
  fs::permissions(slow.compiler, fs::perms::owner_all);
  StudioApi api(slow);
  const Reply reply = api.compile(configuration(example("examples/everyday.cfg"), "demo"));
  EXPECT_EQ(reply.status, 503);
  EXPECT_EQ(error_of(reply), "the compile took longer than 0.3 s and was stopped");
  EXPECT_TRUE(fs::is_empty(temp_.path()));
}

TEST_F(Studio, OnlyTheLastPackagesAreKept) {
  StudioLimits two;
  // With two kept, storing the third package drops the front of the queue, which is the first one:
  // its id then gets 404 while the third is still found.
  two.packages_kept = 2;
  StudioApi api(setup(two));
  const std::string first = compiled_everyday(api);
  compiled_everyday(api);
  const std::string third = compiled_everyday(api);
  EXPECT_EQ(api.check(first).status, 404);
  EXPECT_EQ(api.check(third).status, 200);
}

TEST(PackCatalog, NamesEachPackByItsDirectoryAndRefusesADirectoryWithoutOne) {
  testutil::TempDir dir;
  // The same directory twice, the second time with a trailing slash: both reduce to demo, and the
  // repeated name becomes "demo (2)".
  const auto catalog = PackCatalog::of_directories({VRZ_DEMO_PACK_DIR, std::string(VRZ_DEMO_PACK_DIR) + "/"});
  ASSERT_TRUE(std::holds_alternative<PackCatalog>(catalog));
  const std::vector<Pack>& packs = std::get<PackCatalog>(catalog).packs();
  ASSERT_EQ(packs.size(), 2u);
  EXPECT_EQ(packs[0].name, "demo");
  EXPECT_EQ(packs[1].name, "demo (2)");
  EXPECT_EQ(std::get<std::string>(PackCatalog::of_directories({dir.path().string()})),
            dir.path().string() + ": no language pack here (it has no LRS-41.bin)");
  // Also creates packs itself, which the copy below needs. The empty directory has no word list,
  // so installed_in must leave it out without an error, where of_directories would give a reason.
  fs::create_directories(dir.path() / "packs" / "empty");
  fs::copy(VRZ_DEMO_PACK_DIR, dir.path() / "packs" / "demo");
  const PackCatalog installed = PackCatalog::installed_in((dir.path() / "packs").string());
  ASSERT_EQ(installed.packs().size(), 1u);
  EXPECT_EQ(installed.packs()[0].name, "demo");
}

}  // namespace
}  // namespace vrz::studio
