#include "cp.h"
#include <gtest/gtest.h>

#include <filesystem>

#include <csignal>

#include "depot_run.h"
#include "e2e.h"
#include "program_run.h"
#include "depot.h"

namespace {

using e2e::u8s;

const std::string exe = PROGRAM_PATH;

// One data line in the fixed layout (5, 14, 5, 16, 5, 6).
std::string line(int ns, const char8_t* name, int art, const char8_t* firm, int kolvo, int price) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%5d%14s%5d%16s%5d%6d\r\n", ns, e2e::cp(name).c_str(), art, e2e::cp(firm).c_str(),
                kolvo, price);
  return buf;
}

// One table row as the viewer writes it.
std::string row(int ns, const char8_t* name, int art, const char8_t* firm, int kolvo, int price) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "\xBA%6d\xB3%15s \xB3%6d \xB3%16s\xB3%7d \xB3%6d\xBA\n", ns, e2e::cp(name).c_str(), art,
                e2e::cp(firm).c_str(), kolvo, price);
  return buf;
}

const std::string& header = depot_test::kHeader;
const std::string& bottom = depot_test::kBottom;

// Runs where the test types every key itself, the data file's name too;
// some tests put files under group file names there.
class Depot : public e2e::ProgramRun {
 protected:
  Depot() : ProgramRun("d.dat", GroupFiles::TestsPutSome) {}
  e2e::Run go(const std::string& keys) { return e2e::run(exe, dir, keys); }
};

TEST_F(Depot, LoadViewAndLeaveWritesTheTableAndTheFileBackGrouped) {
  // Warehouse 7 appears in two separate places; names in mixed order; a
  // 14-character name right after the number is read whole.
  std::string data = "7" + e2e::cp(u8"ягода         ") + " 11" + e2e::cp(u8"Ферма          ") + "  5 30\r\n" +
                     line(3, u8"Молоток", 20, u8"Зубр", 4, 250) +
                     line(7, u8"Арбуз", 12, u8"Юг", 10, 90) +
                     line(7, u8"Zebra", 13, u8"Acme", 1, 2) +
                     line(7, u8"1-й сорт", 14, u8"Поле", 2, 15) +
                     "7" + e2e::cp(u8"ЯблокоАнтоновк") + "15" + e2e::cp(u8"Сад Подмосковья!") + "    3    40\r\n";
  e2e::writeFile(path("d.dat"), data);
  auto r = go("d.dat\n1\n7\n \x1b");
  EXPECT_EQ(r.status, 0);

  EXPECT_EQ(e2e::readTextFile(path("rezult.rez")),
            header + row(7, u8"1-й сорт", 14, u8"Поле", 2, 15) + row(7, u8"Zebra", 13, u8"Acme", 1, 2) +
                row(7, u8"Арбуз", 12, u8"Юг", 10, 90) +
                row(7, u8"ЯблокоАнтоновк", 15, u8"Сад Подмосковья!", 3, 40) +
                row(7, u8"ягода", 11, u8"Ферма", 5, 30) + bottom);
  EXPECT_EQ(e2e::readFile(path("d.dat")),
            line(7, u8"ягода", 11, u8"Ферма", 5, 30) + line(7, u8"Арбуз", 12, u8"Юг", 10, 90) +
                line(7, u8"Zebra", 13, u8"Acme", 1, 2) + line(7, u8"1-й сорт", 14, u8"Поле", 2, 15) +
                line(7, u8"ЯблокоАнтоновк", 15, u8"Сад Подмосковья!", 3, 40) +
                line(3, u8"Молоток", 20, u8"Зубр", 4, 250));
  EXPECT_TRUE(e2e::groupFilesLeft(dir).empty());

  // The heading is on the screen only, above the table.
  auto screens = e2e::screens(r);
  bool seen = false;
  for (const auto& s : screens)
    if (s.rfind(u8s(u8"Склад 7:\n╔"), 0) == 0) seen = true;
  EXPECT_TRUE(seen);
}

TEST_F(Depot, TheWrittenFileReadsBackUnchanged) {
  std::string sample = e2e::readFile(std::string(EXAMPLES_DIR) + "/sklad.dat");
  e2e::writeFile(path("s.dat"), sample);
  go("s.dat\n\x1b");
  std::string once = e2e::readFile(path("s.dat"));
  EXPECT_EQ(e2e::readTextFile(path("rezult.rez")), "");
  go("s.dat\n\x1b");
  EXPECT_EQ(e2e::readFile(path("s.dat")), once);
  EXPECT_NE(once, sample);  // the sample is grouped by the write-back
  EXPECT_EQ(once.size(), sample.size());
  EXPECT_EQ(e2e::files(dir), (std::vector<std::string>{"rezult.rez", "s.dat"}));
}

TEST_F(Depot, WarehouseChoiceAsksAgainUntilAWarehouseIsTyped) {
  e2e::writeFile(path("d.dat"), line(4, u8"Винт", 1, u8"Метиз", 1, 1) + line(9, u8"Шайба", 2, u8"Метиз", 1, 1));
  auto r = go("d.dat\n1\n\n5\n9\n \x1b");
  EXPECT_EQ(e2e::readTextFile(path("rezult.rez")), header + row(9, u8"Шайба", 2, u8"Метиз", 1, 1) + bottom);
  int asked = 0;
  for (const auto& s : e2e::screens(r))
    if (s.find(u8s(u8"Имеются склады: 4, 9.\n")) != std::string::npos && s.find(u8s(u8"Данные по какому складу просмотреть?")) == 0)
      ++asked;
  EXPECT_GE(asked, 3);
}

TEST_F(Depot, MissingDataFileSaysSoAndLeavesAnEmptyResultFile) {
  auto r = go("nosuch.dat\n\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(e2e::lastScreen(r).find(u8s(u8"Не удается открыть файл данных!")), std::string::npos);
  EXPECT_EQ(e2e::files(dir), std::vector<std::string>{"rezult.rez"});
  EXPECT_EQ(e2e::readTextFile(path("rezult.rez")), "");
}

TEST_F(Depot, EmptyNameEndsAtOnceWithoutCreatingAnything) {
  auto r = go("\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(e2e::files(dir).empty());
  EXPECT_EQ(e2e::lastScreen(r), std::string(25, '\n'));
}

TEST_F(Depot, WorkingFileNamesAreRefusedAsDataFiles) {
  e2e::writeFile(path("rezult.rez"), "keep me");
  e2e::writeFile(path("3.typ"), "mine");
  auto r = go("rezult.rez\n3.typ\n\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::readTextFile(path("rezult.rez")), "keep me");
  EXPECT_EQ(e2e::readFile(path("3.typ")), "mine");
  EXPECT_NE(r.screens.find(u8s(u8"рабочий файл программы")), std::string::npos);
}

TEST_F(Depot, MalformedDataFileEndsTheLoadAndIsNotRewritten) {
  for (std::string bad : {line(1, u8"Винт", 1, u8"Метиз", 1, 1) + "    2          Гвоздь  x3 ...\r\n"_cp +
                              line(3, u8"Шайба", 2, u8"Метиз", 1, 1),
                          line(1, u8"Винт", 1, u8"Метиз", 1, 1) + "    2   Гвоздь\r\n"_cp + line(3, u8"Шайба", 2, u8"Метиз", 1, 1)}) {
    e2e::writeFile(path("d.dat"), bad);
    auto r = go("d.dat\n \x1b");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.screens.find(u8s(u8"Ошибка в строке 2 файла данных")), std::string::npos) << r.screens;
    EXPECT_NE(e2e::lastScreen(r).find(u8s(u8"не перезаписан")), std::string::npos);
    EXPECT_EQ(e2e::readFile(path("d.dat")), bad);
    EXPECT_TRUE(e2e::groupFilesLeft(dir).empty());
  }
}

TEST_F(Depot, EndOfInputAndSignalsFinishTheRunAsEscDoes) {
  std::string data = line(5, u8"Б", 1, u8"Ф", 1, 1) + line(2, u8"А", 1, u8"Ф", 1, 1) + line(5, u8"В", 1, u8"Ф", 1, 1);
  std::string grouped = line(5, u8"Б", 1, u8"Ф", 1, 1) + line(5, u8"В", 1, u8"Ф", 1, 1) + line(2, u8"А", 1, u8"Ф", 1, 1);
  struct {
    int sig;
    int status;
  } cases[] = {{0, 0},
               {SIGTERM, 128 + SIGTERM},
               {SIGHUP, 128 + SIGHUP},
               {SIGINT, 128 + SIGINT},
               {SIGQUIT, 128 + SIGQUIT},
               {SIGUSR1, 128 + SIGUSR1},
               {SIGUSR2, 128 + SIGUSR2},
               {SIGALRM, 128 + SIGALRM},
               {SIGPIPE, 128 + SIGPIPE},
               {SIGXFSZ, 128 + SIGXFSZ}};  // sent by someone else: a file size limit is only a failed write
  for (auto c : cases) {
    e2e::writeFile(path("d.dat"), data);
    e2e::Options o;
    o.signalAfterKeys = c.sig;
    o.signalWhenShown = u8s(u8"Данные по какому складу просмотреть?");
    auto r = e2e::run(exe, dir, "d.dat\n1\n", o);  // waiting in the warehouse choice
    EXPECT_EQ(r.status, c.status) << c.sig;
    EXPECT_EQ(e2e::readFile(path("d.dat")), grouped) << c.sig;
    EXPECT_TRUE(e2e::groupFilesLeft(dir).empty()) << c.sig;
  }
}

TEST_F(Depot, FailedWriteBackKeepsTheOldFileAndSaysSo) {
  std::string data;
  for (int i = 0; i < 8; ++i) data += line(i % 2 + 1, u8"Товар", i, u8"Фирма", 1, 1);
  e2e::writeFile(path("d.dat"), data);
  e2e::Options o;
  o.fileSizeLimit = long(data.size()) - 1;  // the new data file can't be written whole
  auto r = e2e::run(exe, dir, "d.dat\n\x1b", o);
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(e2e::readFile(path("d.dat")), data);
  // The screen dump is cut by the same size limit; the words left on the
  // terminal after the run say it.
  EXPECT_NE(r.errors.find(u8s(u8"Не удалось записать файл данных d.dat")), std::string::npos);
  EXPECT_NE(r.errors.find(u8s(u8"оставлен без изменений")), std::string::npos);
  EXPECT_EQ(e2e::files(dir), (std::vector<std::string>{"d.dat", "rezult.rez"}));
}


// What a new user meets first: the help names every column of the data file
// and of the files the program reads, its example runs as written, and a
// mistyped data file name is said with the file that was meant;
// Esc at the name prompt leaves at once.
TEST(NewUser, HelpExampleEscAndMistypedName) {
  e2e::expectHelpNamesEveryColumn(PROGRAM_PATH, {&depot::layout, &depot::deletionLayout});
  e2e::expectHelpExampleRuns(PROGRAM_PATH, EXAMPLES_DIR, "sklad.dat");
  e2e::expectEscAtNamePromptLeaves(PROGRAM_PATH, EXAMPLES_DIR, "sklad.dat", true);
  e2e::expectMistypedNameSaid(PROGRAM_PATH, EXAMPLES_DIR, "sklad.dat");
}

}  // namespace
