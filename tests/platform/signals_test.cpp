// Which signals the program takes over: one it finds ignored (nohup) or handled by someone else
// when it starts keeps that; one with the default action ends the program with 128 + its number.
// Each case runs in a child process, so the test program's own signals are never touched.
#include "platform/signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace quorvane {
namespace {

struct SignalCase {
  const char* name;
  int number;
  void (*before)(int);  // what handles the signal when the program starts
  int status;           // how the child ends after raising it
};

void SomeoneElses(int) {
  ::_exit(7);
}

const SignalCase kCases[] = {
    {"AHangUpUnderNohupIsIgnored", SIGHUP, SIG_IGN, 0},
    {"AHandlerOfSomeoneElseStaysTheirs", SIGUSR1, SomeoneElses, 7},
    {"TheDefaultActionEndsWith128PlusTheSignal", SIGHUP, SIG_DFL, 128 + SIGHUP},
};

class TakenOver : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TakenOver, OnlyWhenTheDefaultActionStands) {
  const SignalCase& c = GetParam();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(c.number, c.before);
    SignalHandling handling;
    ::raise(c.number);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), c.status);
}

INSTANTIATE_TEST_SUITE_P(SignalHandling, TakenOver, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane
