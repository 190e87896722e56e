/*
 * Runs the prompts on scripted keys and checks both the answer returned and the screen left
 * behind. A test first makes a ConsoleOnFakeKeys, then queues keys in its fe, calls a prompt that
 * consumes them, and reads the screen through row(). Keys have to be queued before the call,
 * because the prompt returns only once it has its answer. Prompts within one test share the
 * console, so wait counts are checked after the first call.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "datafile.h"
#include "e2e.h"
#include "fake_keys.h"
#include "prompts.h"

namespace {

std::string row(int r) { return kit::screen().rowText(r); }

TEST(PickKey, TakesOnlyItsKeysAndRedrawsWhenAsked) {
  {
    ConsoleOnFakeKeys c;
    c.fe.keys = {'x', kit::kEsc, '2'};
    EXPECT_EQ(kit::pickKey("1. one\n2. two\n", "12", kit::OtherKey::Redraws, kit::EscKey::Ignored), '2');
    EXPECT_EQ(row(1), "2. two");
    // One version for each of the three keys; ASSERT, because the next line indexes the vector.
    ASSERT_EQ(c.fe.versions.size(), 3u);
    EXPECT_NE(c.fe.versions[0], c.fe.versions[1]);  // drawn again after the stray key
  }
  {
    ConsoleOnFakeKeys c;
    c.fe.keys = {'x', '3', kit::kEsc};
    EXPECT_EQ(kit::pickKey("menu\n", "12", kit::OtherKey::Ignored, kit::EscKey::Leaves), kit::kEsc);
    ASSERT_EQ(c.fe.versions.size(), 3u);
    EXPECT_EQ(c.fe.versions[0], c.fe.versions[2]);  // other keys left the screen alone
  }
}

TEST(ChooseNumbered, AsksUntilANumberInRangeAtTheRowBelowTheList) {
  ConsoleOnFakeKeys c;
  // 0 is below the default lowest and 4 is past the three entries, so only 2 ends the loop; three
  // digits and three Enters make the 6 waits.
  c.fe.type("0\n4\n2\n");
  EXPECT_EQ(kit::chooseNumbered("Which?\n", {"first", "second", "third"}), 2);
  EXPECT_EQ(row(0), "Which?");
  EXPECT_EQ(row(3), "3. third");
  EXPECT_EQ(row(5), "2");  // one blank line under the list
  EXPECT_EQ(c.fe.waits, 6);

  c.fe.type("\n");
  kit::NumberedChoice all;
  // An empty answer counts as 0, which is in range only with this lower bound.
  all.lowest = 0;
  all.rowOffset = 4;
  all.trailer = "(Enter - all)\n";
  EXPECT_EQ(kit::chooseNumbered("Which?\n", {"a"}, all), 0);
  EXPECT_EQ(row(2), "(Enter - all)");

  kit::NumberedChoice none;
  none.none = "nothing here\n";
  EXPECT_EQ(kit::chooseNumbered("Which?\n", {}, none), std::nullopt);
  EXPECT_EQ(row(1), "nothing here");
}

TEST(AskKey, ListsTheKeysAndTakesARegisteredOneOrWhatAcceptSays) {
  kit::Registry<int16_t> reg;
  for (int16_t k : {12, 3}) reg.add(k);
  ConsoleOnFakeKeys c;
  // 5 is not registered, so the prompt repeats; 3 still lands on row 2, the same place.
  c.fe.type("5\n3\n");
  kit::KeyPrompt p;
  p.first = "Which one?\n";
  p.label = "There are: ";
  EXPECT_EQ(kit::askKey(reg, p), 3);
  EXPECT_EQ(row(1), "There are: 12, 3.");
  EXPECT_EQ(row(2), "3");

  c.fe.type("0\n9\n");
  // accept replaces the registry check: 9 passes though it is not registered.
  p.accept = [](int16_t n) { return n != 0; };
  EXPECT_EQ(kit::askKey(reg, p), 9);

  // A refusal is written under the answer and the prompt again below it.
  c.fe.type("7\n12\n");
  p.accept = nullptr;
  p.refusal = "\nNo such!\n";
  EXPECT_EQ(kit::askKey(reg, p), 12);
  EXPECT_EQ(row(3), "No such!");
  EXPECT_EQ(row(4), "Which one?");

  kit::Registry<int16_t> empty;
  p.none = "none at all\n";
  EXPECT_EQ(kit::askKey(empty, p), std::nullopt);
  EXPECT_EQ(row(1), "There are: none at all");
}

TEST(AskLine, AsksAgainSilentlyOrWithTheNoteUnderThePrompt) {
  ConsoleOnFakeKeys c;
  c.fe.type("\n9abc\nok\n");
  // The checker returns nullptr to accept, an empty text to ask again silently, or a note to show.
  std::string got = kit::askLine([] { kit::cputs("Name:\n"); }, 10, [](const std::string& s) -> const char* {
    if (s.empty()) return "";
    return s[0] == '9' ? "(no digits first)\n" : nullptr;
  });
  EXPECT_EQ(got, "ok");
  ASSERT_EQ(c.fe.shown.size(), 9u);  // one wait per key
  EXPECT_EQ(row(0), "Name:");
  EXPECT_EQ(row(1), "(no digits first)");
  EXPECT_EQ(row(2), "ok");
  EXPECT_EQ(c.fe.shown[1], "Name:");  // the empty answer asked again on a clean screen
}

TEST(CloseTable, WritesTheBorderWithTheLineEndsAsked) {
  std::string dir = e2e::tempDir();
  std::string res = dir + "/res";
  ConsoleOnFakeKeys c;
  kit::outRes.open(res);
  // Only the second string is written, and the line end goes to one side: the file breaks after
  // "bottom", the screen does not.
  kit::closeTable({"top", "bottom"}, kit::LineEnd::InResult);
  kit::closeTable({"top", "end"}, kit::LineEnd::OnScreen);
  kit::outRes.close();
  EXPECT_EQ(e2e::readFile(res), "bottom\r\nend");  // a text file: CR LF line ends
  EXPECT_EQ(row(0), "bottomend");
  std::filesystem::remove_all(dir);
}

}  // namespace
