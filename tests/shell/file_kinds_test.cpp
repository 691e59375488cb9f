// Every kind of file a name can stand for, typed at each kind of prompt: the report prompt of a
// flow that only reads the report, the report prompt of manual build (which writes into it) and
// an output prompt. Each case checks the answer (the name taken, or which message) and what the
// folder holds afterwards: nothing is created, changed or deleted but what the prompt is for.
// The cases run as an ordinary user even under root, so read-only files are read-only.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "report/report_opening.h"
#include "shell/file_dialogs.h"
#include "support/bytes.h"
#include "support/folder_snapshot.h"
#include "support/memory_console.h"
#include "support/recording_keyboard.h"
#include "support/screen_assertions.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"
#include "window/vwsq.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using test::Entry;
using test::Folder;
using test::FrameText;
using test::NewFileMode;
using test::Snapshot;
using test::WriteFileBytes;

const std::string kReport = std::string(87, 'x') + "\r\n";
const std::string kLfLines = std::string(87, 'x') + "\n" + std::string(87, 'y') + "\n";

// What stands under the typed name "f". A link points to "t", which is what the kind names.
enum class Kind {
  kMissing,
  kEmpty,
  kReport,
  kLfLines,  // a report whose line ends were converted to LF
  kReadOnly,
  kFolder,
  kFifo,
  kDevice,  // a copy of /dev/null
  kLinkToEmpty,
  kLinkToReport,
  kLinkToReadOnly,
  kLinkToFolder,
  kLinkToFifo,
  kLinkToDevice,
  kDanglingLink,
};

enum class Prompt { kReadingFlow, kManualBuild, kOutput };
// An empty report gets the message of a name that cannot be used; only the opening itself tells
// it from a refused one (a device such as /dev/null reads as empty).
enum class Answer { kTaken, kNotAvailable, kEmpty, kNotAReport };
// How the folder differs afterwards.
enum class Change {
  kNone,
  kDeleted,  // "f" is gone
  kEmptied,  // the regular file "f" stands for (through the link) is empty
  kCreated,  // "f" is a new empty file
};

struct Outcome {
  Answer answer;
  Change change = Change::kNone;
};

struct Row {
  const char* name;
  Kind kind;
  Outcome readingFlow;
  Outcome manualBuild;
  Outcome output;
};

constexpr Answer kTaken = Answer::kTaken;
constexpr Answer kNotAvailable = Answer::kNotAvailable;
constexpr Answer kEmpty = Answer::kEmpty;
constexpr Answer kNotAReport = Answer::kNotAReport;

const Row kRows[] = {
    // clang-format off
    // name              kind                   quick build / commissioning   manual build                output
    {"Missing",          Kind::kMissing,        {kNotAvailable},              {kNotAvailable},            {kTaken, Change::kCreated}},
    {"Empty",            Kind::kEmpty,          {kEmpty, Change::kDeleted},   {kEmpty, Change::kDeleted}, {kTaken}},
    {"Report",           Kind::kReport,         {kTaken},                     {kTaken},                   {kTaken, Change::kEmptied}},
    {"LfLines",          Kind::kLfLines,        {kNotAReport},                {kNotAReport},              {kTaken, Change::kEmptied}},
    {"ReadOnly",         Kind::kReadOnly,       {kTaken},                     {kNotAvailable},            {kNotAvailable}},
    {"Folder",           Kind::kFolder,         {kNotAvailable},              {kNotAvailable},            {kNotAvailable}},
    {"Fifo",             Kind::kFifo,           {kNotAvailable},              {kNotAvailable},            {kNotAvailable}},
    {"Device",           Kind::kDevice,         {kNotAvailable},              {kNotAvailable},            {kTaken}},
    {"LinkToEmpty",      Kind::kLinkToEmpty,    {kEmpty},                     {kEmpty},                   {kTaken}},
    {"LinkToReport",     Kind::kLinkToReport,   {kTaken},                     {kTaken},                   {kTaken, Change::kEmptied}},
    {"LinkToReadOnly",   Kind::kLinkToReadOnly, {kTaken},                     {kNotAvailable},            {kNotAvailable}},
    {"LinkToFolder",     Kind::kLinkToFolder,   {kNotAvailable},              {kNotAvailable},            {kNotAvailable}},
    {"LinkToFifo",       Kind::kLinkToFifo,     {kNotAvailable},              {kNotAvailable},            {kNotAvailable}},
    {"LinkToDevice",     Kind::kLinkToDevice,   {kNotAvailable},              {kNotAvailable},            {kTaken}},
    {"DanglingLink",     Kind::kDanglingLink,   {kNotAvailable},              {kNotAvailable},            {kNotAvailable}},
    // clang-format on
};

bool IsLink(Kind k) {
  return k >= Kind::kLinkToEmpty;
}

ReportOpening OpeningOf(Answer answer) {
  switch (answer) {
    case Answer::kTaken:
      return ReportOpening::kOpened;
    case Answer::kEmpty:
      return ReportOpening::kEmpty;
    case Answer::kNotAReport:
      return ReportOpening::kNotAReport;
    case Answer::kNotAvailable:
      break;
  }
  return ReportOpening::kNotAvailable;
}

class FileKinds : public ::testing::TestWithParam<std::tuple<Row, Prompt>> {
 protected:
  FileKinds() {
    int err = 0;
    InitScreen(screen, 25, 80, err);
  }

  // Makes what the kind names under "t", or under "f" when it is not a link.
  bool MakeTarget(Kind kind) {
    const fs::path at = dir / (IsLink(kind) ? "t" : "f");
    switch (kind) {
      case Kind::kMissing:
      case Kind::kDanglingLink:
        break;
      case Kind::kEmpty:
      case Kind::kLinkToEmpty:
        WriteFileBytes(at, "");
        break;
      case Kind::kReport:
      case Kind::kLinkToReport:
        WriteFileBytes(at, kReport);
        break;
      case Kind::kLfLines:
        WriteFileBytes(at, kLfLines);
        break;
      case Kind::kReadOnly:
      case Kind::kLinkToReadOnly:
        WriteFileBytes(at, kReport);
        fs::permissions(at, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        break;
      case Kind::kFolder:
      case Kind::kLinkToFolder:
        fs::create_directory(at);
        break;
      case Kind::kFifo:
      case Kind::kLinkToFifo:
        EXPECT_EQ(::mkfifo(at.c_str(), 0666), 0);
        break;
      case Kind::kDevice:
      case Kind::kLinkToDevice:
        // A copy of /dev/null; making one needs root.
        if (::mknod(at.c_str(), S_IFCHR, makedev(1, 3)) != 0) return false;
        ::chmod(at.c_str(), 0666);  // open to the ordinary user, as /dev/null is
        break;
    }
    if (IsLink(kind)) fs::create_symlink("t", dir / "f");
    return true;
  }

  test::TempDir dir;
  test::MemoryConsole console;
  test::RecordingKeyboard kb{console};
  Screen screen{console};
  FileSlots files{dir.path()};
  App app{screen, kb, files};
};

TEST_P(FileKinds, AnswerAndFolderAfterwards) {
  const auto& [row, prompt] = GetParam();
  const Outcome expected = prompt == Prompt::kReadingFlow   ? row.readingFlow
                           : prompt == Prompt::kManualBuild ? row.manualBuild
                                                            : row.output;
  // Devices are made first: only root may, and the rest runs as an ordinary user.
  const bool device = row.kind == Kind::kDevice || row.kind == Kind::kLinkToDevice;
  if (device && !MakeTarget(row.kind)) GTEST_SKIP() << "device nodes need root";
  test::AsUnprivilegedUser user(dir.path());
  const bool readOnly = row.kind == Kind::kReadOnly || row.kind == Kind::kLinkToReadOnly;
  if (readOnly && ::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  if (!device) {
    ASSERT_TRUE(MakeTarget(row.kind));
  }
  const Folder before = Snapshot(dir.path());

  const bool report = prompt != Prompt::kOutput;
  const FilePrompt& asked = prompt == Prompt::kReadingFlow   ? kQuickBuildReportPrompt
                            : prompt == Prompt::kManualBuild ? kManualBuildReportPrompt
                                                             : kQuickBuildOrdersPrompt;
  if (report) {  // the opening, which changes nothing, says why a name is refused
    EXPECT_EQ(OpenPlanetReport(files, asked.slot, "f", asked.access).opening,
              OpeningOf(expected.answer))
        << "0 opened, 1 not available, 2 empty, 3 not a report";
    files.closeAll();
  }
  kb.keys.type("f").press(kEnter);
  if (expected.answer != kTaken) kb.keys.press(kRight).press(kEsc);  // any key, then back out
  const FileDialogResult result = report ? AskReportFile(app, asked) : AskOutputFile(app, asked);
  EXPECT_EQ(kb.keys.remaining(), 0u);

  if (expected.answer == kTaken) {
    EXPECT_EQ(result.key, kEnter);
    EXPECT_EQ(result.name, "f");
    EXPECT_TRUE(files.isOpen(report ? 1 : 2));
    EXPECT_EQ(console.bells(), 0);
    // The flows that only read the report cannot write through its slot.
    if (prompt == Prompt::kReadingFlow) {
      EXPECT_FALSE(files.writeRecord(1, 1, "Z"));
    }
    // An output changes what stands under the name once the flow commits it, empty here.
    if (prompt == Prompt::kOutput) {
      EXPECT_TRUE(files.commit({2}));
    }
  } else {
    EXPECT_EQ(result.key, kEsc);
    EXPECT_EQ(console.bells(), 1);
    const Frame& box = kb.seen.at(2);  // the screen when the message was dismissed
    if (!report) {
      EXPECT_EQ(FrameText(box, 7, 40, 29), "Requested File Not Available!");
    } else if (expected.answer == kNotAReport) {
      EXPECT_EQ(FrameText(box, 16, 36, 25), "Not A Planet Report File!");
    } else {
      EXPECT_EQ(FrameText(box, 16, 35, 29), "Requested File Not Available!");
    }
  }
  files.closeAll();

  Folder after = before;
  const std::string changed = IsLink(row.kind) ? "t" : "f";
  switch (expected.change) {
    case Change::kNone:
      break;
    case Change::kDeleted:
      after.erase("f");
      break;
    case Change::kEmptied:
      after[changed].bytes.clear();
      break;
    case Change::kCreated:
      after["f"] = Entry{.mode = NewFileMode()};
      break;
  }
  EXPECT_EQ(Snapshot(dir.path()), after);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Row, Prompt>>& info) {
  const auto& [row, prompt] = info.param;
  const char* prompts[] = {"ReadingFlow", "ManualBuild", "Output"};
  return std::string(row.name) + "_" + prompts[static_cast<int>(prompt)];
}

INSTANTIATE_TEST_SUITE_P(Prompts, FileKinds,
                         ::testing::Combine(::testing::ValuesIn(kRows),
                                            ::testing::Values(Prompt::kReadingFlow,
                                                              Prompt::kManualBuild,
                                                              Prompt::kOutput)),
                         CaseName);

// No prompt opens a text file; it takes no device either, as record files do not.
TEST(FileKindsWithoutAPrompt, ATextFileIsNeverADevice) {
  ASSERT_TRUE(fs::is_character_file("/dev/null"));
  test::TempDir dir;
  fs::create_symlink("/dev/null", dir / "f");
  FileSlots files(dir.path());
  EXPECT_FALSE(files.openTextFile(1, "f"));
  EXPECT_EQ(files.lastError(), std::errc::no_such_device_or_address);
}

}  // namespace
}  // namespace quorvane
