// What is shipped beside the program for a person to read and use: the manual page renders without
// a warning and names this version and every option, and the bash completion offers the right
// words, checked against what the program itself says it takes (quorvane COMMAND --help).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

const fs::path kSource{QUORVANE_SOURCE_DIR};
const fs::path kManPage = kSource / "docs/quorvane.1";
const fs::path kCompletion = kSource / "docs/quorvane.bash-completion";
const std::vector<std::string> kCommands{"quick", "commission", "orders", "planets"};

test::ChildRun RunProgram(const std::vector<std::string>& args,
                          const fs::path& dir = fs::temp_directory_path()) {
  return test::RunChild(args.front(), args, {.workDir = dir});
}

std::set<std::string> Lines(const std::string& text) {
  std::set<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

// The words the completion offers for `line`, the cursor at its end, in `dir`.
std::set<std::string> Offered(const std::string& line,
                              const fs::path& dir = fs::temp_directory_path()) {
  const test::ChildRun run = RunProgram(
      {"/bin/bash", QUORVANE_TEST_DIR "/complete.bash", kCompletion.string(), line}, dir);
  EXPECT_EQ(run.status, 0) << line << "\n" << run.err;
  EXPECT_EQ(run.err, "") << line;
  return Lines(run.out);
}

// What `quorvane COMMAND --help` says the command takes: its options, and the values of those that
// take one of a few words.
struct Usage {
  std::set<std::string> options;
  std::map<std::string, std::set<std::string>> values;
};

Usage UsageOf(const std::string& command) {
  const test::ChildRun run = RunProgram({QUORVANE_BINARY, command, "--help"});
  EXPECT_EQ(run.status, 0) << run.err;
  Usage usage;
  const std::regex option(R"(^\s+(?:-h,)?(--[a-z-]+)(?:\s+TEXT:\{([a-z,]+)\})?)");
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, option)) continue;
    usage.options.insert(m[1]);
    std::istringstream words(m[2]);
    for (std::string word; std::getline(words, word, ',');) usage.values[m[1]].insert(word);
  }
  return usage;
}

TEST(ManPage, RendersWithoutAWarning) {
  // On paper, and on a terminal of 80 columns, as man shows it.
  for (const std::vector<std::string>& device :
       {std::vector<std::string>{"-Tps"},
        std::vector<std::string>{"-Tutf8", "-rLL=78n", "-rLT=78n"}}) {
    std::vector<std::string> args{"/usr/bin/groff", "-ww", "-z", "-man", "-rCHECKSTYLE=3"};
    args.insert(args.end(), device.begin(), device.end());
    args.push_back(kManPage.string());
    const test::ChildRun run = RunProgram(args);
    EXPECT_EQ(run.status, 0) << device.front();
    EXPECT_EQ(run.err, "") << device.front();
  }
}

TEST(ManPage, NamesThisVersionAsTheDebianChangelogDoes) {
  const std::string page = test::ReadFileBytes(kManPage);
  const std::string title = page.substr(0, page.find('\n'));
  EXPECT_NE(title.find("\"quorvane " QUORVANE_VERSION "\""), std::string::npos) << title;
  const std::string changelog = test::ReadFileBytes(kSource / "packaging/changelog");
  EXPECT_EQ(changelog.substr(0, changelog.find(')') + 1), "quorvane (" QUORVANE_VERSION ")");
}

TEST(ManPage, NamesEveryCommandAndOption) {
  const std::string page = test::ReadFileBytes(kManPage);
  for (const std::string& command : kCommands) {
    EXPECT_NE(page.find(".SY \"quorvane " + command + "\""), std::string::npos) << command;
    for (const std::string& option : UsageOf(command).options) {
      // Written with roff's minus signs.
      EXPECT_NE(page.find(std::regex_replace(option, std::regex("-"), "\\-")), std::string::npos)
          << command << " " << option;
    }
  }
}

TEST(Completion, OffersWhatEachCommandTakes) {
  EXPECT_EQ(Offered("quorvane "), std::set<std::string>(kCommands.begin(), kCommands.end()));
  std::set<std::string> withValues;
  for (const std::string& command : kCommands) {
    const Usage usage = UsageOf(command);
    EXPECT_EQ(Offered("quorvane " + command + " -"), usage.options) << command;
    for (const auto& [option, values] : usage.values) {
      EXPECT_EQ(Offered("quorvane " + command + " " + option + " "), values)
          << command << " " << option;
      withValues.insert(option);
    }
  }
  // What the help was read for, so that a help the reading misses cannot pass unseen.
  EXPECT_EQ(withValues, (std::set<std::string>{"--extra-armies", "--format", "--mode", "--unit"}));
}

TEST(Completion, OffersTheWordsThatFitTheLine) {
  test::TempDir dir;
  for (const char* name : {"Planets", "turn12.rpt", "taldrex.cfg"})
    test::WriteFileBytes(dir / name, "x");
  fs::create_directory(dir / "old");
  struct Case {
    const char* line;
    std::set<std::string> words;
  };
  const Case cases[] = {
      {"quorvane -", {"--help", "--version"}},
      {"quorvane q", {"quick"}},
      {"quorvane --version ", {}},
      {"quorvane turn12 -", {}},  // not a command
      {"quorvane quick --unit b", {"battery", "battleship"}},
      {"quorvane quick --unit E", {"etac"}},  // any letter case
      {"quorvane quick --unit=sc", {"scout"}},
      {"quorvane quick --unit scout --extra-armies=", {"no", "yes"}},
      {"quorvane quick --max-armies ", {}},  // a number
      {"quorvane quick --unit scout -",
       {"--extra-armies", "--help", "--max-armies", "--out", "--report"}},
      {"quorvane quick --unit=scout --out build -",
       {"--extra-armies", "--help", "--max-armies", "--report"}},
      {"quorvane commission --mode b", {"building"}},
      {"quorvane planets --format ", {"csv", "json"}},
      {"quorvane orders --report ", {"Planets", "old", "taldrex.cfg", "turn12.rpt"}},
      {"quorvane commission --out P", {"Planets"}},
      {"quorvane planets --report=t", {"taldrex.cfg", "turn12.rpt"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Offered(c.line, dir.path()), c.words) << c.line;
}

}  // namespace
}  // namespace quorvane
