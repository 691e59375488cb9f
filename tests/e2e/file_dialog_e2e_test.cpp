// A file-name dialog in the real program and a real terminal: typing and editing the name, the
// refusal of a missing report, sideways scrolling of a long name, and Esc back to the menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "terminal_session.h"

namespace qv_e2e {
namespace {

std::vector<std::string> FolderNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  return names;
}

TEST(FileDialog, TypeEditRefuseScrollAndEscBackToTheMenu) {
  ScratchDir dir;
  dir.write("Planets", std::string(87, 'x') + "\r\n");
  const auto session = StartAtMainMenu(dir);
  TerminalSession& s = *session;

  // Choice 2: the manual build's report prompt.
  s.press(keys::kDown);
  s.press(keys::kEnter);
  ASSERT_EQ(s.text(10, 23, 17), "╔═ Planet Orders ") << s.dump();
  EXPECT_EQ(s.text(12, 24, 19), "  Enter File Name: ");
  EXPECT_EQ(s.text(14, 24, 28), "  Default File Name: Planets");
  EXPECT_TRUE(HasColours(s, 10, 23, 4, 7));   // border red on light grey
  EXPECT_TRUE(HasColours(s, 10, 26, 0, 3));   // title black on cyan
  EXPECT_TRUE(HasColours(s, 12, 26, 11, 0));  // prompt light cyan
  EXPECT_TRUE(HasColours(s, 14, 26, 10, 0));  // default line light green
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_EQ(s.cursor(), std::make_pair(12, 43));

  // Type, step back over two characters, delete one, switch to insert mode and insert one.
  for (char c : std::string("nosuxh")) s.press(std::string(1, c));
  s.press(keys::kLeft);
  s.press(keys::kLeft);
  s.press(keys::kDel);
  s.press(keys::kIns);
  s.press("c");
  EXPECT_EQ(s.text(12, 43, 7), "nosuch ") << s.dump();
  EXPECT_TRUE(HasColours(s, 12, 43, 14, 0));  // the name yellow on black
  EXPECT_EQ(s.cursor(), std::make_pair(12, 48));

  // No such report: the message, blinking light cyan, until any key.
  s.press(keys::kEnter);
  ASSERT_EQ(s.text(16, 35, 29), "Requested File Not Available!") << s.dump();
  EXPECT_TRUE(s.cell(16, 35).blink);
  EXPECT_TRUE(HasColours(s, 16, 35, 11, 0));
  EXPECT_TRUE(HasColours(s, 14, 32, 0, 3));  // its border black on cyan
  s.press(keys::kRight);
  EXPECT_FALSE(s.screenContains("Not Available")) << s.dump();
  EXPECT_EQ(s.text(12, 24, 27), "  Enter File Name:         ") << "the field starts empty again";
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"Planets"});

  // A name longer than the view scrolls it sideways so the cursor stays visible; Home moves the
  // cursor to the field's first column, which is still in view, so the view stays.
  const std::string longName = "abcdefghijklmnopqrstuvwxyz0123";
  for (char c : longName) s.send(std::string(1, c));
  s.settle();
  EXPECT_EQ(s.text(12, 24, 47), "nter File Name: " + longName + " ") << s.dump();
  EXPECT_EQ(s.cursor(), std::make_pair(12, 70));
  s.press(keys::kHome);
  EXPECT_EQ(s.text(12, 40, 30), longName) << s.dump();
  EXPECT_EQ(s.cursor(), std::make_pair(12, 40));

  // Esc goes back to the main menu, with nothing left on disk.
  s.pressEsc();
  EXPECT_EQ(s.text(11, 18, 13), "╔═ Main Menu ") << s.dump();
  EXPECT_FALSE(s.screenContains("Planet Orders"));
  EXPECT_TRUE(s.waitUntil([&] { return HasColours(s, 12, 19, 15, 4); }));  // item 1 lit
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"Planets"});

  // Choice 1 takes the default report and, until its flow lands, comes back to the menu.
  s.press(keys::kEnter);
  ASSERT_EQ(s.text(10, 23, 15), "╔═ Planet File ") << s.dump();
  s.press(keys::kEnter);
  EXPECT_TRUE(s.waitUntil([&] { return !s.screenContains("Planet File"); })) << s.dump();
  EXPECT_TRUE(s.waitUntil([&] { return HasColours(s, 12, 19, 15, 4); })) << s.dump();
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"Planets"});
}

}  // namespace
}  // namespace qv_e2e
