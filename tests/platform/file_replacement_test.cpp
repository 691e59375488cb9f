// Outputs are whole or untouched: a regular file is written as a new file beside it and takes its
// place only when committed complete; a failure at any step, or a run that ends without a commit,
// leaves the old file as it was and nothing else in the folder.
#include "platform/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/file_slots.h"
#include "platform/signals.h"
#include "support/bytes.h"
#include "support/devices.h"
#include "support/folder_snapshot.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace quorvane {
namespace {

using test::ExpectFileBytes;
using test::Folder;
using test::Snapshot;
using test::TempDir;
using test::WriteFileBytes;

class OutputReplacement : public ::testing::Test {
 protected:
  TempDir dir;
  FileSlots slots{dir.path()};
};

// The new bytes take the old file's place only at commit: its permissions stay, the name is found
// regardless of letter case, a link stays a link, and a new file gets what creating it gives.
TEST_F(OutputReplacement, TheOldFileStandsUntilTheNewOneIsCommitted) {
  WriteFileBytes(dir / "build", "last turn");
  ASSERT_EQ(::chmod((dir / "build").c_str(), 0640), 0);
  std::filesystem::create_symlink("build", dir / "link");
  const Folder before = Snapshot(dir.path());

  ASSERT_TRUE(slots.openOutputFile(2, "BUILD"));
  ASSERT_TRUE(slots.write(2, std::string(200 * 1024, 'x')));  // goes to the new file at once
  ExpectFileBytes(dir / "build", "last turn");
  slots.close(2);  // never committed: dropped
  EXPECT_EQ(Snapshot(dir.path()), before);

  ASSERT_TRUE(slots.openOutputFile(2, "BUILD"));
  ASSERT_TRUE(slots.write(2, "this turn"));
  ASSERT_TRUE(slots.commit({2}));
  EXPECT_FALSE(slots.isOpen(2));
  ExpectFileBytes(dir / "build", "this turn");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "build").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  ASSERT_TRUE(slots.openOutputFile(2, "link"));
  ASSERT_TRUE(slots.write(2, "through the link"));
  ASSERT_TRUE(slots.commit({2}));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  ExpectFileBytes(dir / "build", "through the link");

  ASSERT_TRUE(slots.openOutputFile(2, "new"));
  ASSERT_TRUE(slots.commit({2}));  // an empty run is a complete one too
  Folder after = Snapshot(dir.path());
  EXPECT_EQ(after["new"].mode, S_IFREG | test::NewFileMode());
  EXPECT_EQ(after["new"].bytes, "");
  after.erase("new");
  after["build"].bytes = "last turn";
  EXPECT_EQ(after, before);  // nothing else was left in the folder
}

TEST_F(OutputReplacement, ANameOfTheLongestLengthTakesAShortNewFileBesideIt) {
  const std::string name(255, 'b');
  WriteFileBytes(dir / name, "old");
  ASSERT_TRUE(slots.openOutputFile(2, name));
  ASSERT_TRUE(slots.write(2, "new"));
  ASSERT_TRUE(slots.rewind(2));  // the single-entry form is written again from the start
  ASSERT_TRUE(slots.write(2, "short"));
  ASSERT_TRUE(slots.commit({2}));
  ExpectFileBytes(dir / name, "short");
  EXPECT_EQ(Snapshot(dir.path()).size(), 1u);
}

TEST_F(OutputReplacement, WhatCannotBeReplacedIsRefusedBeforeAnythingChanges) {
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink("nowhere", dir / "dangling");
  WriteFileBytes(dir / "Planets", "report");
  WriteFileBytes(dir / "locked", "read only");
  ASSERT_EQ(::chmod((dir / "locked").c_str(), 0444), 0);
  ASSERT_TRUE(slots.openRecordFile(1, "Planets", 89, RecordAccess::kRead));
  const Folder before = Snapshot(dir.path());
  struct Case {
    const char* name;
    std::errc error;
  };
  const Case cases[] = {
      {"folder", std::errc::is_a_directory},
      {"dangling", std::errc::no_such_file_or_directory},
      {"no-such-folder/build", std::errc::no_such_file_or_directory},
      {"planets", std::errc::device_or_resource_busy},  // open in another slot: the report
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(slots.openOutputFile(2, c.name)) << c.name;
    EXPECT_EQ(slots.lastError(), c.error) << c.name;
    EXPECT_FALSE(slots.isOpen(2));
  }
  {
    const test::AsUnprivilegedUser nobody(dir.path());
    EXPECT_FALSE(slots.openOutputFile(2, "locked"));  // no write permission: not replaced either
    EXPECT_EQ(slots.lastError(), std::errc::permission_denied);
  }
  EXPECT_EQ(Snapshot(dir.path()), before);
}

TEST(OutputToADevice, TakesTheBytesAsTheyComeAndReportsEveryFailure) {
  FileSlots devices{"/dev"};
  ASSERT_TRUE(devices.openOutputFile(2, "null"));
  ASSERT_TRUE(devices.write(2, "gone"));
  EXPECT_FALSE(devices.rewind(2));  // a device cannot be emptied
  EXPECT_TRUE(devices.commit({2}));

  QV_SKIP_WITHOUT_DEV_FULL();
  ASSERT_TRUE(devices.openOutputFile(2, "full"));
  EXPECT_TRUE(devices.write(2, "small"));  // held back: nothing has failed yet
  EXPECT_FALSE(devices.flush(2));
  EXPECT_EQ(devices.lastError(), std::errc::no_space_on_device);
  EXPECT_FALSE(devices.write(2, "more"));  // the output is known to be incomplete from now on
  EXPECT_FALSE(devices.commit({2}));
  EXPECT_EQ(devices.lastFailedSlot(), 2);
  EXPECT_FALSE(devices.isOpen(2));

  ASSERT_TRUE(devices.openOutputFile(2, "full"));
  EXPECT_FALSE(devices.write(2, std::string(200 * 1024, 'x')));  // big enough to go at once
  EXPECT_EQ(devices.lastError(), std::errc::no_space_on_device);
  devices.close(2);

  ASSERT_TRUE(devices.openOutputFile(2, "full"));
  EXPECT_TRUE(devices.write(2, "small"));
  EXPECT_FALSE(devices.closeAll());  // what is held back still goes to a device, and fails
}

// Two outputs committed together: a failure at any write, sync or rename on the way leaves both
// old files as they were, with nothing beside them, and names the file that failed.
TEST_F(OutputReplacement, OutputsCommittedTogetherChangeAllOrNone) {
  WriteFileBytes(dir / "build", "old orders");
  const auto run = [&](FileSlots& files) {
    EXPECT_TRUE(files.openOutputFile(2, "build"));
    EXPECT_TRUE(files.openOutputFile(3, "taldrex.cfg"));  // new: nothing stands there yet
    files.write(2, "new orders");
    files.write(3, "new config");
    return files.commit({2, 3});
  };
  FileSlots counting{dir.path()};
  ASSERT_TRUE(run(counting));
  ExpectFileBytes(dir / "build", "new orders");
  ExpectFileBytes(dir / "taldrex.cfg", "new config");
  const FileFaults& made = counting.faults();
  EXPECT_EQ(made.count(FileCall::kRename), 2);

  for (const FileCall call : {FileCall::kWrite, FileCall::kSync, FileCall::kRename}) {
    for (int nth = 1; nth <= made.count(call); ++nth) {
      SCOPED_TRACE(testing::Message() << "call " << static_cast<int>(call) << " #" << nth);
      WriteFileBytes(dir / "build", "old orders");
      std::filesystem::remove(dir / "taldrex.cfg");
      const Folder before = Snapshot(dir.path());
      FileSlots files{dir.path()};
      files.faults().FailAt(call, nth, nth % 2 == 1 ? ENOSPC : EIO);
      EXPECT_FALSE(run(files));
      EXPECT_EQ(files.lastError().value(), nth % 2 == 1 ? ENOSPC : EIO);
      EXPECT_TRUE(files.lastFailedSlot() == 2 || files.lastFailedSlot() == 3);
      EXPECT_FALSE(files.isOpen(2) || files.isOpen(3));
      EXPECT_EQ(Snapshot(dir.path()), before);
    }
  }
}

// What an ending signal does before the program ends: the new files go, the old ones stand.
TEST_F(OutputReplacement, NewFilesAreListedForRemovalUntilCommitted) {
  WriteFileBytes(dir / "commish", "old");
  const Folder before = Snapshot(dir.path());
  ASSERT_TRUE(slots.openOutputFile(2, "commish"));
  ASSERT_TRUE(slots.write(2, std::string(100 * 1024, 'x')));
  EXPECT_EQ(Snapshot(dir.path()).size(), 2u);
  RemoveListedFiles();
  EXPECT_EQ(Snapshot(dir.path()), before);
  slots.close(2);

  ASSERT_TRUE(slots.openOutputFile(2, "commish"));
  ASSERT_TRUE(slots.write(2, "new"));
  ASSERT_TRUE(slots.commit({2}));
  RemoveListedFiles();  // nothing is listed any more
  ExpectFileBytes(dir / "commish", "new");
}

}  // namespace
}  // namespace quorvane
