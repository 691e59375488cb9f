// The hand-over, run in a child process so that the test program itself is never replaced.
#include "platform/launch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/bytes.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

struct Outcome {
  int exitCode = -1;
  std::string message;  // what ReplaceProcessWith returned, when it returned
};

// Runs ReplaceProcessWith(program) in a child whose current folder is `folder`.
Outcome Launch(const std::filesystem::path& folder, const std::string& program) {
  int fds[2];
  // If the pipe cannot be made, the default Outcome comes back with exit code -1 and no message,
  // so every expectation in the calling test fails.
  if (::pipe(fds) != 0) return {};
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    // Exit code 100 marks a failed chdir, so it cannot be confused with 101, which means
    // ReplaceProcessWith returned.
    if (::chdir(folder.c_str()) != 0) ::_exit(100);
    // This returns only when the hand-over fails; on success the script's own exit code becomes
    // the child's.
    std::string message = ReplaceProcessWith(program);
    (void)!::write(fds[1], message.data(), message.size());
    ::_exit(101);
  }
  ::close(fds[1]);
  Outcome outcome;
  char buffer[256];
  // Reading stops at end of file once the child's write end closes at its exit; without the
  // parent's own close above, this read would block forever.
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) outcome.message.append(buffer, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // exitCode stays -1 when the child is ended by a signal rather than exiting.
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  return outcome;
}

void WriteScript(const std::filesystem::path& path, const std::string& body, bool executable) {
  test::WriteFileBytes(path, "#!/bin/sh\n" + body + "\n");
  // A script without the execute bit makes the hand-over fail with "Permission denied", which the
  // last test relies on.
  std::filesystem::permissions(
      path, executable ? std::filesystem::perms::owner_all
                       : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(Launch, ReplacesTheProcessWithTheProgramInTheCurrentFolder) {
  test::TempDir dir;
  // The program sees its own name as argv[0] and runs in the same folder.
  WriteScript(dir / "taldrex.exe",
              "[ \"$0\" = taldrex.exe ] || [ \"$0\" = ./taldrex.exe ] || exit 3\n"
              "[ -f taldrex.exe ] || exit 4\nexit 7",
              true);
  Outcome outcome = Launch(dir.path(), "taldrex.exe");
  EXPECT_EQ(outcome.exitCode, 7) << outcome.message;
  EXPECT_EQ(outcome.message, "");
}

TEST(Launch, FindsTheProgramRegardlessOfLetterCase) {
  test::TempDir dir;
  WriteScript(dir / "TALDREX.EXE", "exit 9", true);
  // The file on disk is upper case while the requested name is lower case, and the script's exit
  // code 9 still comes back.
  EXPECT_EQ(Launch(dir.path(), "taldrex.exe").exitCode, 9);
}

TEST(Launch, ReportsAMissingProgramAsFileNotFound) {
  test::TempDir dir;
  Outcome outcome = Launch(dir.path(), "taldrex.exe");
  EXPECT_EQ(outcome.exitCode, 101);
  EXPECT_EQ(outcome.message, "File not found");
}

TEST(Launch, ReportsOtherFailuresWithTheSystemMessage) {
  test::TempDir dir;
  WriteScript(dir / "taldrex.exe", "exit 0", false);
  Outcome outcome = Launch(dir.path(), "taldrex.exe");
  EXPECT_EQ(outcome.exitCode, 101);
  EXPECT_EQ(outcome.message, "Permission denied");
}

}  // namespace
}  // namespace quorvane
