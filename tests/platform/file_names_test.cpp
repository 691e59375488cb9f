// The case-blind lookup of names in a folder, with code page 437 names stored as UTF-8.
#include "platform/file_names.h"

#include <gtest/gtest.h>

#include <string>

#include "support/bytes.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

using test::TempDir;
using test::WriteFileBytes;

TEST(FileNames, ResolveRegardlessOfLetterCaseAndExactWins) {
  const TempDir dir;
  std::filesystem::create_directory(dir / "Sub");
  WriteFileBytes(dir / "Planets", "");
  WriteFileBytes(dir / "build", "");
  WriteFileBytes(dir / "BUILD", "");
  WriteFileBytes(dir / "Sub" / "PLANETS", "");
  WriteFileBytes(dir / "Zeta", "");
  WriteFileBytes(dir / "ZETA", "");
  WriteFileBytes(dir / "Pl\u00e4nets", "");  // names on disk are UTF-8
  WriteFileBytes(dir / "\u00c9TAT", "");
  WriteFileBytes(dir / "x\xff", "");  // not UTF-8: matches nothing typed
  struct Case {
    std::string name;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"planets", dir / "Planets"},
      {"PLANETS", dir / "Planets"},
      {"Planets", dir / "Planets"},
      {"build", dir / "build"},
      {"BUILD", dir / "BUILD"},
      {"Build", dir / "BUILD"},  // smallest of the two
      {"zeta", dir / "ZETA"},
      {"commish", dir / "commish"},
      {"Sub/planets", dir / "Sub/PLANETS"},
      {"sub/planets", dir / "sub/planets"},
      // Names are code page 437 and reach the disk as UTF-8; accented letters match without case.
      {"Pl\x84nets", dir / "Pl\u00e4nets"},
      {"PL\x8eNETS", dir / "Pl\u00e4nets"},
      {"\x82tat", dir / "\u00c9TAT"},
      {"Ausgabe-\x84", dir / "Ausgabe-\u00e4"},
      {"X\x98", dir / "X\u00ff"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveFileName(dir.path(), c.name), c.expected) << c.name;
}

}  // namespace
}  // namespace quorvane
