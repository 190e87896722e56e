// The end of a run without its menu: the write-back into the data file, the
// ".save" beside it, and the questions after a failure.
#include "cp.h"
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datafile.h"
#include "e2e.h"
#include "fake_keys.h"
#include "in_folder.h"
#include "layout.h"
#include "leaving.h"
#include "lock.h"
#include "small_record.h"
#include "store.h"

namespace {

namespace fs = std::filesystem;

using small_record::make;
using small_record::R;
using small_record::S;

const std::string kLoaded = "   4    a\r\n   9    b\r\n";
const std::string kWithC = "   4    a\r\n   4    c\r\n   9    b\r\n";

// A run loaded from "d.txt", its console on fake keys, and its leaving.
class Leave : public InFolder {
 protected:
  void TearDown() override {
    leaving_.reset();
    if (store) store->removeFiles();
    store.reset();
    if (data) data->close();
    data.reset();
    locks.releaseAll();
    InFolder::TearDown();
  }
  // Loads `text` as the data file; gives the line the load stopped at.
  long load(const std::string& text) {
    e2e::writeFile("d.txt", text);
    store = std::make_unique<S>(small_record::setup());
    data = std::make_unique<kit::DataFile>();
    int err = 0;
    EXPECT_EQ(data->open("d.txt", locks, err), kit::DataFile::Opened::Ok) << err;
    kit::LoadOutcome out = store->load(data->source(), false);
    store->markUnchanged();
    return out.badLine;
  }
  kit::Leaving& leaving(long badLine = 0, bool writesBack = true) {
    leaving_ = std::make_unique<kit::Leaving>(kit::Leaving::Setup{
        store.get(), data.get(), "d.txt", badLine, writesBack, [this](const std::string& t) { notes.push_back(t); },
        [this] { ++reopened; }});
    return *leaving_;
  }
  // Another program writes the data file after the load.
  static void changeBehind() {
    int fd = open("d.txt", O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "  12    z\r\n", 11), 11);
    close(fd);
  }
  std::string screenText() const {
    std::string t;
    for (int r = 0; r < kit::Screen::kRows; ++r) t += kit::screen().rowText(r) + "\n";
    return t;
  }

  ConsoleOnFakeKeys console;
  std::unique_ptr<S> store;
  kit::DirLocks locks;
  std::unique_ptr<kit::DataFile> data;
  std::vector<std::string> notes;
  int reopened = 0;
  std::unique_ptr<kit::Leaving> leaving_;
};

TEST_F(Leave, AtTheEndTheRecordsGoIntoTheDataFileOrElseIntoTheSave) {
  struct Case {
    const char* what;
    std::string text;        // the data file as loaded
    bool behind;             // changed by another program after the load
    bool oldSave;            // a ".save" of an earlier run is there
    std::string dataAfter;   // the data file at the end
    std::string savedIn;     // the file that holds the run's records ("" for none)
    std::vector<std::string> notes;
  };
  const std::string stopped = "   4    a\r\n   9    b\r\n   x    q\r\n";
  const std::string behindText = kLoaded + "  12    z\r\n";
  const Case cases[] = {
      {"the data file replaced", kLoaded, false, false, kWithC, "d.txt", {}},
      {"changed behind the run", kLoaded, true, false, behindText, "d.txt.save",
       {"Файл данных d.txt не записан: "_cp, "Записи этого запуска сохранены в файле d.txt.save"_cp}},
      {"loaded in part", stopped, false, false, stopped, "d.txt.save",
       {"Файл данных d.txt не записан: он прочитан не полностью (ошибка в строке 3)."_cp,
        "Записи этого запуска сохранены в файле d.txt.save"_cp}},
      {"beside an older save", kLoaded, true, true, behindText, "d.txt.save.1",
       {"Файл данных d.txt не записан: "_cp, "Записи этого запуска сохранены в файле d.txt.save.1"_cp}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    notes.clear();
    if (c.oldSave) e2e::writeFile("d.txt.save", "older");
    long bad = load(c.text);
    ASSERT_TRUE(store->append(make(4, "c")));
    if (c.behind) changeBehind();
    kit::Leaving& l = leaving(bad);
    l.atEnd();
    EXPECT_EQ(e2e::readFile("d.txt"), c.dataAfter);
    EXPECT_EQ(bad, c.text == stopped ? 3 : 0);
    if (c.savedIn != "d.txt") {
      EXPECT_EQ(e2e::readFile(c.savedIn), kWithC);
    }
    if (c.oldSave) {
      EXPECT_EQ(e2e::readFile("d.txt.save"), "older");
    }
    ASSERT_EQ(notes.size(), c.notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(notes[i].rfind(c.notes[i], 0), 0u) << notes[i];
    EXPECT_EQ(l.failed(), !c.notes.empty());
    EXPECT_FALSE(l.keepFiles());
    EXPECT_EQ(reopened, 0);
    EXPECT_EQ(console.fe.waits, 0) << "nobody is asked at the end of the input";
  }
}

TEST_F(Leave, AFirstFailureGoesBackToTheMenuAndTheSecondAsksWhatToDo) {
  load(kLoaded);
  ASSERT_TRUE(store->append(make(4, "c")));
  fs::remove("9.typ");  // a group file gone: the write-back cannot have every record
  console.fe.type("k" "k" "n" "s");
  kit::Leaving& l = leaving();

  EXPECT_FALSE(l.byEsc());
  EXPECT_EQ(reopened, 1);
  EXPECT_NE(screenText().find("Освободите место на диске или исправьте права доступа и снова нажмите Esc."_cp),
            std::string::npos);
  EXPECT_EQ(e2e::readFile("d.txt"), kLoaded);
  EXPECT_TRUE(notes.empty());

  // Esc again: no use writing once more, the question; n goes back to the menu.
  EXPECT_FALSE(l.byEsc());
  EXPECT_EQ(reopened, 2);
  ASSERT_GE(console.fe.screens.size(), 3u);
  EXPECT_EQ(console.fe.screens[2][0], "Файл данных d.txt не перезаписан:"_cp);
  EXPECT_EQ(console.fe.screens[2][1], "рабочие файлы программы повреждены."_cp);

  // And once more: s saves what can still be read and leaves.
  console.fe.type("s");
  EXPECT_TRUE(l.byEsc());
  EXPECT_EQ(e2e::readFile("d.txt"), kLoaded);
  EXPECT_EQ(e2e::readFile("d.txt.save"), "   4    a\r\n   4    c\r\n");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("Не удалось прочитать рабочие файлы 9.typ"_cp), std::string::npos) << notes[0];
  EXPECT_EQ(l.unread(), std::vector<std::string>{"9.typ"});
  EXPECT_TRUE(l.failed());
}

TEST_F(Leave, AFileChangedBehindTheRunIsNeverReplaced) {
  struct Case {
    const char* what;
    bool changed;   // the run changed records
    std::string keys;
    bool leaves;
    std::string note;
  };
  const Case cases[] = {
      {"nothing of the run to keep", false, "", true,
       "Файл данных d.txt не перезаписан: файл изменён другой программой;\nон оставлен как есть."_cp},
      {"the user gives the changes up", true, "y", true,
       "Файл данных d.txt не заменён; изменения этого запуска не сохранены."_cp},
      {"the user goes back to the menu", true, "xn", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    notes.clear();
    reopened = 0;
    load(kLoaded);
    if (c.changed) {
      ASSERT_TRUE(store->append(make(4, "c")));
    }
    changeBehind();
    console.fe.type(c.keys);
    kit::Leaving& l = leaving();
    EXPECT_EQ(l.byEsc(), c.leaves);
    EXPECT_EQ(e2e::readFile("d.txt"), kLoaded + "  12    z\r\n");
    EXPECT_FALSE(fs::exists("d.txt.save"));
    if (c.note.empty()) {
      EXPECT_TRUE(notes.empty());
      EXPECT_EQ(reopened, 1);
    } else {
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_EQ(notes[0].rfind(c.note, 0), 0u) << notes[0];
    }
    EXPECT_TRUE(console.fe.keys.empty()) << "every answer taken";
    EXPECT_TRUE(l.failed());
  }
}

TEST_F(Leave, AProgramThatKeepsItsDataFileLeavesItAsItWas) {
  load(kLoaded);
  ASSERT_TRUE(store->append(make(4, "c")));
  kit::Leaving& l = leaving(0, false);
  EXPECT_TRUE(l.byEsc());
  l.atEnd();
  EXPECT_EQ(e2e::readFile("d.txt"), kLoaded);
  EXPECT_TRUE(notes.empty());
  EXPECT_FALSE(l.failed());
  fs::remove("9.typ");
  std::optional<std::vector<R>> g = store->readGroup(1);  // said, and the store damaged
  EXPECT_FALSE(g);
  EXPECT_TRUE(leaving(0, false).byEsc());
  EXPECT_TRUE(leaving_->failed());
}

}  // namespace
