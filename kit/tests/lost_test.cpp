// The kit's guards of the user's files: folder locks, the result file, data
// files that are working files, the replacement under a fixed new name, the
// result stream's failures, and the store's save of what it can still read.
#include "cp.h"
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "datafile.h"
#include "e2e.h"
#include "madefiles.h"
#include "failure.h"
#include "fake_keys.h"
#include "in_folder.h"
#include "layout.h"
#include "lock.h"
#include "small_record.h"
#include "store.h"
#include "textout.h"
#include "workfiles.h"

namespace {

namespace fs = std::filesystem;

using Locks = InFolder;

TEST_F(Locks, OneHolderPerFolderAndNothingMade) {
  kit::DirLocks a, b;
  int err = 0;
  EXPECT_EQ(a.take(".", err), kit::DirLocks::Taken);
  EXPECT_EQ(a.take(dir + "/.", err), kit::DirLocks::Taken);  // the same folder by another path
  EXPECT_EQ(b.take(dir, err), kit::DirLocks::Busy);

  pid_t pid = fork();
  if (pid == 0) {
    kit::DirLocks c;
    int e = 0;
    _exit(c.take(".", e) == kit::DirLocks::Busy ? 0 : 1);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "another process is refused too";

  a.releaseAll();
  EXPECT_EQ(b.take(".", err), kit::DirLocks::Taken);
  EXPECT_EQ(b.take("missing", err), kit::DirLocks::Failed);
  EXPECT_EQ(err, ENOENT);
  EXPECT_TRUE(e2e::files(".").empty());
}

using ResultFile = InFolder;

TEST_F(ResultFile, NeverOpenedThroughALinkNorEmptiedThroughASecondName) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    int err;          // 0 when it is made
    bool sameInode;   // the old plain file is emptied in place (keeping its owner and mode)
  };
  const Case cases[] = {
      {"none yet", [] {}, 0, false},
      {"a plain file of one name", [] { e2e::writeFile("rezult.rez", "old"); }, 0, true},
      {"a link to a file elsewhere", [] { fs::create_symlink("outside", "rezult.rez"); }, 0, false},
      {"a dangling link", [] { fs::create_symlink("nowhere/x", "rezult.rez"); }, 0, false},
      {"a second name of a file elsewhere", [] { fs::create_hard_link("outside", "rezult.rez"); }, 0, false},
      {"a folder", [] { fs::create_directory("rezult.rez"); }, EISDIR, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("rezult.rez");
    e2e::writeFile("outside", "keep");
    c.setup();
    ino_t before = inode("rezult.rez");
    dev_t dev = 0;
    ino_t ino = 0;
    int err = 0;
    int fd = kit::openResultFile("rezult.rez", false, dev, ino, err);
    EXPECT_EQ(e2e::readFile("outside"), "keep");
    EXPECT_FALSE(fs::exists("nowhere"));
    if (c.err) {
      EXPECT_LT(fd, 0);
      EXPECT_EQ(err, c.err);
      continue;
    }
    ASSERT_GE(fd, 0) << err;
    EXPECT_EQ(write(fd, "new", 3), 3);
    close(fd);
    EXPECT_FALSE(fs::is_symlink("rezult.rez"));
    EXPECT_EQ(e2e::readFile("rezult.rez"), "new");
    if (c.sameInode) {
      EXPECT_EQ(inode("rezult.rez"), before);
    }

    // Opened again for appending: only the file this run made.
    fd = kit::openResultFile("rezult.rez", true, dev, ino, err);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write(fd, "+", 1), 1);
    close(fd);
    EXPECT_EQ(e2e::readFile("rezult.rez"), "new+");
    fs::remove("rezult.rez");
    fs::create_symlink("outside", "rezult.rez");
    EXPECT_LT(kit::openResultFile("rezult.rez", true, dev, ino, err), 0);
    EXPECT_EQ(e2e::readFile("outside"), "keep");
  }
}

using DataFile = InFolder;

TEST_F(DataFile, AWorkingFileByNameLinkOrSecondNameIsNoDataFile) {
  e2e::writeFile("rezult.rez", "r");
  e2e::writeFile("12.typ", "g");
  e2e::writeFile("d.dat.new~", "n");
  e2e::writeFile("plain.dat", "p");
  fs::create_directory("sub");
  e2e::writeFile("sub/rezult.rez", "other");
  fs::create_symlink("rezult.rez", "to-result");
  fs::create_symlink("sub/rezult.rez", "to-other-result");
  fs::create_hard_link("12.typ", "group.dat");
  fs::create_hard_link("d.dat.new~", "d.dat");
  fs::create_symlink("plain.dat", "to-plain");
  struct Case {
    const char* name;
    const char* clash;
  } cases[] = {
      {"rezult.rez", "rezult.rez"}, {"tmp.typ", "tmp.typ"},       {"sub/7.typ", "7.typ"},
      {"x.new~", "x.new~"},         {"to-result", "rezult.rez"},  {"to-other-result", "rezult.rez"},
      {"group.dat", "12.typ"},      {"d.dat", "d.dat.new~"},      {"plain.dat", ""},
      {"to-plain", ""},             {"missing.dat", ""},          {"sub", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::workingFileClash(c.name), c.clash) << c.name;
}

TEST_F(DataFile, ReplacedUnderAFixedNewNameThatARunCutShortLeaves) {
  auto text = [](std::string t) {
    return [t](int fd, int& err) {
      if (write(fd, t.data(), t.size()) == ssize_t(t.size())) return true;
      err = errno;
      return false;
    };
  };
  e2e::writeFile("d.dat", "old");
  // A file under the new name that no run of the suite made is left alone,
  // and nothing is replaced.
  e2e::writeFile("d.dat.new~", "somebody's");
  kit::Replacement mine = kit::replaceFile("d.dat", text("new"));
  EXPECT_FALSE(mine.done);
  EXPECT_TRUE(mine.oldKept);
  EXPECT_NE(mine.error.find("d.dat.new~"), std::string::npos) << mine.error;
  EXPECT_EQ(e2e::readFile("d.dat"), "old");
  EXPECT_EQ(e2e::readFile("d.dat.new~"), "somebody's");

  // One that a killed run made is named, with its inode, in that run's list
  // of made files: the next run removes it, and only such files.
  struct stat st;
  ASSERT_EQ(stat("d.dat.new~", &st), 0);
  e2e::writeFile("d.dat.new~.other", "not listed");
  e2e::writeFile(kit::kMadeList, std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " d.dat.new~\n" +
                                     std::to_string(st.st_dev) + " " + std::to_string(st.st_ino + 1000) +
                                     " d.dat.new~.other\n" + "1 2 cut sho");
  kit::MadeFiles::Left left = kit::MadeFiles().cleanUpAfterKilledRun();
  EXPECT_EQ(left.removed, std::vector<std::string>{"d.dat.new~"});
  EXPECT_TRUE(left.failed.empty());
  EXPECT_FALSE(fs::exists(kit::kMadeList));
  fs::remove("d.dat.new~.other");
  kit::Replacement r = kit::replaceFile("d.dat", [&](int fd, int& err) {
    EXPECT_FALSE(fs::exists("d.dat.new~.new~"));
    EXPECT_EQ(e2e::readFile("d.dat.new~"), "");  // made anew
    return text("new")(fd, err);
  });
  EXPECT_TRUE(r.done) << r.error;
  EXPECT_EQ(e2e::readFile("d.dat"), "new");
  EXPECT_EQ(e2e::files("."), std::vector<std::string>{"d.dat"});

  // A folder under the new name: nothing replaced.
  fs::create_directory("d.dat.new~");
  r = kit::replaceFile("d.dat", text("lost?"));
  EXPECT_FALSE(r.done);
  EXPECT_TRUE(r.oldKept);
  EXPECT_EQ(r.error, kit::errorText(EISDIR));
  EXPECT_EQ(e2e::readFile("d.dat"), "new");
  fs::remove("d.dat.new~");

  // Through a link the file it names is replaced; without following, the link itself.
  fs::create_directory("sub");
  e2e::writeFile("sub/real.dat", "real");
  fs::create_symlink("sub/real.dat", "link.dat");
  EXPECT_TRUE(kit::replaceFile("link.dat", text("via link")).done);
  EXPECT_TRUE(fs::is_symlink("link.dat"));
  EXPECT_EQ(e2e::readFile("sub/real.dat"), "via link");
  EXPECT_TRUE(kit::replaceFile("link.dat", text("own"), false).done);
  EXPECT_FALSE(fs::is_symlink("link.dat"));
  EXPECT_EQ(e2e::readFile("link.dat"), "own");
  EXPECT_EQ(e2e::readFile("sub/real.dat"), "via link");
}

TEST_F(DataFile, AFileNobodyMayWriteIsReadOnly) {
  e2e::writeFile("d.dat", "x");
  EXPECT_EQ(kit::whyReadOnly("d.dat"), "");
  EXPECT_EQ(kit::whyReadOnly("new.dat"), "");  // made at the write-back
  chmod("d.dat", 0444);
  EXPECT_EQ(kit::whyReadOnly("d.dat"), "файл только для чтения"_cp);
  fs::create_symlink("d.dat", "link.dat");
  EXPECT_EQ(kit::whyReadOnly("link.dat"), "файл только для чтения"_cp);
  if (geteuid() != 0) {  // the superuser writes a file with a write bit whatever its owner
    chmod("d.dat", 0644);
    chmod(".", 0555);
    EXPECT_NE(kit::whyReadOnly("d.dat"), "");
    chmod(".", 0755);
  }
}

TEST(ResultStream, AFailedWriteIsKeptAndNothingFollowsIt) {
  kit::TextOut out;
  int fd = open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  out.attach(fd);
  out << std::string(100000, 'x') << '\n';
  out.flush();
  EXPECT_EQ(out.error(), ENOSPC);
  EXPECT_FALSE(out.close());

  std::string dir = e2e::tempDir();
  out.open(dir + "/t");
  out << "a\nb\n";
  EXPECT_TRUE(out.close());
  EXPECT_EQ(out.error(), 0);
  EXPECT_EQ(e2e::readFile(dir + "/t"), "a\r\nb\r\n");
  fs::remove_all(dir);
}

// What the result file holds each time a key is awaited.
struct KeysThatReadTheResult : FakeKeys {
  std::string path;
  std::vector<std::string> seen;
  int readKey(const kit::Screen& s) override {
    seen.push_back(e2e::readFile(path));
    return FakeKeys::readKey(s);
  }
};

TEST_F(InFolder, TheResultFileIsCompleteAtEveryWaitForAKeyAndAFailedWriteIsKnownThen) {
  KeysThatReadTheResult fe;
  fe.path = "rezult.rez";
  fe.keys = {' ', ' ', ' '};
  kit::screen().reset();
  kit::consoleStart(&fe);
  kit::outRes.open("rezult.rez");
  kit::outRes.setEncoding({true, true});
  kit::outRes << "Склад 1\n"_cp;
  kit::outRes.flush();
  kit::getch();
  std::string want = std::string(kit::kUtf8Bom) + kit::cp866ToUtf8("Склад 1\r\n"_cp);
  for (int i = 0; i < 3000; ++i) {  // rows beyond what the stream holds back, each flushed
    std::string row = "|" + std::to_string(i) + "|Гайка ░|\n"_cp;
    kit::outRes << row;
    kit::outRes.flush();
    row.insert(row.size() - 1, "\r");
    want += kit::cp866ToUtf8(row);
  }
  kit::outRes << "Итого"_cp;  // no line end yet
  kit::getch();
  want += kit::cp866ToUtf8("Итого"_cp);
  EXPECT_TRUE(kit::outRes.close());
  ASSERT_EQ(fe.seen.size(), 2u);
  EXPECT_TRUE(fe.seen[0] == std::string(kit::kUtf8Bom) + kit::cp866ToUtf8("Склад 1\r\n"_cp));
  EXPECT_TRUE(fe.seen[1] == want);
  EXPECT_TRUE(e2e::readFile("rezult.rez") == want);

  // A write that fails is known by the time the key is awaited, though the
  // text was short and only flushed.
  int fd = open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  kit::outRes.attach(fd);
  kit::outRes << "x\n";
  kit::outRes.flush();
  kit::getch();
  EXPECT_EQ(kit::outRes.error(), ENOSPC);
  EXPECT_FALSE(kit::outRes.good());
  EXPECT_FALSE(kit::outRes.close());
  kit::consoleEnd();
}

using small_record::make;
using small_record::R;
using small_record::S;
using small_record::setup;

using StoreSave = InFolder;

TEST_F(StoreSave, AppendsReachTheDiskAtOnceAndAFailedRewriteChangesNothing) {
  ConsoleOnFakeKeys console;
  console.fe.type("kkkk");
  S s(setup());
  ASSERT_TRUE(s.append(make(4, "a")));
  EXPECT_EQ(e2e::readFile("4.typ").size(), sizeof(R));  // not held back: a failure would be said now

  s.markUnchanged();
  fs::create_directory("tmp.typ");
  EXPECT_FALSE(s.rewrite(0, [](const R&) { return true; }));
  EXPECT_FALSE(s.changed());
  EXPECT_TRUE(s.damaged());
  EXPECT_EQ(e2e::readFile("4.typ").size(), sizeof(R));
  s.removeFiles();
}

TEST_F(StoreSave, TheSaveHoldsEveryRecordThatCanStillBeRead) {
  ConsoleOnFakeKeys console;
  console.fe.type("kkkk");
  e2e::writeFile("in.txt", "   4    a\r\n   9    b\r\n   4    c\r\n   7    d\r\n");
  S s(setup());
  ASSERT_EQ(s.load("in.txt", false).count, 4);
  fs::remove("9.typ");  // a group file gone from under the run

  int fd = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err = 0;
  EXPECT_FALSE(s.writeLines(fd, err));  // a write-back must not lose a group
  close(fd);

  fd = open("save.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> unread;
  EXPECT_TRUE(s.saveLines(fd, err, unread));
  close(fd);
  EXPECT_EQ(e2e::readFile("save.txt"), "   4    a\r\n   4    c\r\n   7    d\r\n");
  EXPECT_EQ(unread, std::vector<std::string>{"9.typ"});
  s.removeFiles();
}

}  // namespace
