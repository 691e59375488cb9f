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
  ASSERT_TRUE(ShowsText(s, 10, 23, "╔═ Planet Orders "));
  // The dialog and its cursor come in one refresh.
  EXPECT_TRUE(ShowsCursorAt(s, 12, 43));
  EXPECT_EQ(s.text(12, 24, 19), "  Enter File Name: ");
  EXPECT_EQ(s.text(14, 24, 28), "  Default File Name: Planets");
  EXPECT_TRUE(HasColours(s, 10, 23, 4, 7));   // border red on light grey
  EXPECT_TRUE(HasColours(s, 10, 26, 0, 3));   // title black on cyan
  EXPECT_TRUE(HasColours(s, 12, 26, 11, 0));  // prompt light cyan
  EXPECT_TRUE(HasColours(s, 14, 26, 10, 0));  // default line light green
  EXPECT_TRUE(s.cursorVisible());

  // Type, step back over two characters, delete one, switch to insert mode and insert one.
  for (char c : std::string("nosuxh")) s.press(std::string(1, c));
  s.press(keys::kLeft);
  s.press(keys::kLeft);
  s.press(keys::kDel);
  s.press(keys::kIns);
  s.press("c");
  EXPECT_TRUE(ShowsText(s, 12, 43, "nosuch "));
  EXPECT_TRUE(ShowsCursorAt(s, 12, 48));
  EXPECT_TRUE(HasColours(s, 12, 43, 14, 0));  // the name yellow on black

  // No such report: the message, blinking light cyan, until any key.
  s.press(keys::kEnter);
  ASSERT_TRUE(ShowsText(s, 16, 35, "Requested File Not Available!"));
  EXPECT_TRUE(s.cell(16, 35).blink);
  EXPECT_TRUE(HasColours(s, 16, 35, 11, 0));
  EXPECT_TRUE(HasColours(s, 14, 32, 0, 3));  // its border black on cyan
  EXPECT_TRUE(ShowsText(s, 17, 37, "No such file or directory"));  // and why
  s.press(keys::kRight);
  EXPECT_TRUE(ShowsNoMore(s, "Not Available"));
  EXPECT_TRUE(ShowsText(s, 12, 24, "  Enter File Name:         "))
      << "the field starts empty again";
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"Planets"});

  // A name longer than the view scrolls it sideways so the cursor stays visible; Home moves the
  // cursor to the field's first column, which is still in view, so the view stays.
  const std::string longName = "abcdefghijklmnopqrstuvwxyz0123";
  for (char c : longName) s.send(std::string(1, c));
  EXPECT_TRUE(ShowsText(s, 12, 24, "nter File Name: " + longName + " "));
  EXPECT_TRUE(ShowsCursorAt(s, 12, 70));
  s.press(keys::kHome);
  EXPECT_TRUE(ShowsCursorAt(s, 12, 40));
  EXPECT_TRUE(ShowsText(s, 12, 40, longName));

  // Esc goes back to the main menu, with nothing left on disk.
  s.pressEsc();
  EXPECT_TRUE(ShowsText(s, 11, 18, "╔═ Main Menu "));
  EXPECT_TRUE(ShowsColours(s, 12, 19, 15, 4));  // item 1 lit
  EXPECT_FALSE(s.screenContains("Planet Orders"));
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"Planets"});

  // Choice 1 takes the default report and, until its flow lands, comes back to the menu.
  s.press(keys::kEnter);
  ASSERT_TRUE(ShowsText(s, 10, 23, "╔═ Planet File "));
  s.press(keys::kEnter);
  EXPECT_TRUE(ShowsNoMore(s, "Planet File"));
  EXPECT_TRUE(ShowsColours(s, 12, 19, 15, 4));
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"Planets"});
}

}  // namespace
}  // namespace qv_e2e
