// depotdb --check from the command line: every fault of a file in one run as
// FILE:LINE:COLUMN: message, the exit statuses, nothing made or changed in
// the folder; and the reason on the screen of a load that stops.
#include "cp.h"
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "depot_run.h"

namespace depot_test {
namespace {

// Runs the built program through the shell and compares its output, error text and exit status
// with what a set of small files should give. The first three tests use check(), which takes
// command line arguments and no keys; the last two type keys through the inherited run() and look
// at the screens and the result file. The records here are sound lines in code page 866, which the
// tests join with faulty ones.
const std::string kGaika = "   12      Гайка М8 1021           Метиз  500     2\r\n"_cp;
const std::string kBolt = "   12    Болт М8х40 1022           Метиз  350     5\r\n"_cp;
const std::string kDrel = "    3         Дрель 2040       Интерскол    7  3200\r\n"_cp;

class Check : public DepotRun {
 protected:
  // A status of -1 means the command did not exit normally, so it matches no expected status.
  struct Out {
    std::string out, err;
    int status;
  };
  // depotdb with `args` in the test's folder, in a UTF-8 locale.
  Out check(const std::string& args) {
    // The output goes to the parent folder, under the name of the test's own folder, so that it
    // does not show up in the listings the tests compare. With /dev/null as input, a run that asks
    // for a key meets the end of input instead of waiting. The arguments are not quoted: the shell
    // splits them at spaces.
    std::string cmd = "cd '" + dir + "' && LC_ALL=C.UTF-8 '" PROGRAM_PATH "' " + args + " >../" + base() +
                      ".out 2>../" + base() + ".err </dev/null";
    // std::system returns a wait status, not the exit code, so it has to be decoded before it is
    // compared.
    int st = std::system(cmd.c_str());
    Out o{e2e::readFile(dir + "/../" + base() + ".out"), e2e::readFile(dir + "/../" + base() + ".err"),
          WIFEXITED(st) ? WEXITSTATUS(st) : -1};
    std::filesystem::remove(dir + "/../" + base() + ".out");
    std::filesystem::remove(dir + "/../" + base() + ".err");
    return o;
  }
  std::string base() const { return std::filesystem::path(dir).filename().string(); }
};

TEST_F(Check, SoundFilesGiveStatusZeroAndTheirCounts) {
  for (const char* f : {"sklad.dat", "dopoln.txt", "udal.txt"})
    std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/" + f, dir + "/" + f);
  Out o = check("--check sklad.dat");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, e2e::u8s(u8"sklad.dat: записей: 12, строк с ошибками: 0\n"));
  // --as holds for the files after it.
  o = check("--check --as addition dopoln.txt --as deletion udal.txt");
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_NE(o.out.find(e2e::u8s(u8"dopoln.txt: записей: 3, строк с ошибками: 0\n")), std::string::npos) << o.out;
  EXPECT_NE(o.out.find(e2e::u8s(u8"udal.txt: записей: 4, строк с ошибками: 0\n")), std::string::npos) << o.out;
  // The deletion file read as a data file is faulty.
  EXPECT_EQ(check("--check udal.txt").status, 1);
}

TEST_F(Check, EveryFaultOfAFileInOneRunAndNothingMadeOrChanged) {
  // Seven lines, of which 1, 4 and 7 are sound, hence 3 records and 4 faulty lines. The NUL is
  // added as a std::string of length one, since text taken from a C string would end at it.
  std::string text = kGaika +
                     "   12    Болт М8х40 1022           Метиз  35x     5\r\n"_cp +  // a letter in a number
                     "    3         Дрель 2040\r\n"_cp +                            // a cut line
                     kDrel + "    3   " + std::string(1, '\0') + " Дрель 2040       Интерскол    7  3200\r\n"_cp +
                     "    3         Дрель 2040       Интерскол    7 40000\r\n"_cp + kBolt;
  put("goods.dat", text);
  auto before = e2e::files(dir);
  auto when = std::filesystem::last_write_time(dir + "/goods.dat");
  Out o = check("--check goods.dat");
  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_EQ(o.out, e2e::u8s(u8"goods.dat:2:45: поле «цена»: не число («x»)\n"
                            u8"goods.dat:3:25: строка обрывается после поля «артикул»\n"
                            u8"goods.dat:5:9: поле «наименование товара»: байт NUL (0x00)\n"
                            u8"goods.dat:6:47: поле «цена»: число 40000 больше 32767\n"
                            u8"goods.dat: записей: 3, строк с ошибками: 4\n"));
  EXPECT_EQ(e2e::files(dir), before);
  // Equal contents alone would not show a file rewritten with the same bytes; the time does.
  EXPECT_EQ(std::filesystem::last_write_time(dir + "/goods.dat"), when);
  EXPECT_EQ(e2e::readFile(dir + "/goods.dat"), text);
}

TEST_F(Check, WrongArgumentsAndUnreadableFilesGiveStatusTwo) {
  put("goods.dat", kGaika);
  put("bad.dat", "   12 x\r\n");
  // The last case mixes a faulty file, a folder and a sound file: the unreadable one decides the
  // status, 2 rather than the 1 of a fault.
  struct Case {
    const char* args;
    const char8_t* said;  // on the standard error
  } cases[] = {
      {"--check", u8"нужно имя хотя бы одного файла"},
      {"--check --as", u8"после --as нужен вид файла"},
      {"--check --as modification goods.dat", u8"нет файлов вида 'modification'"},
      {"--check --as other goods.dat", u8"неизвестный вид файла 'other'"},
      {"--check --quiet goods.dat", u8"неизвестный аргумент '--quiet'"},
      {"--check missing.dat", u8"missing.dat: не удается прочитать: файл не найден"},
      {"--check bad.dat . goods.dat", u8".: не удается прочитать: это папка, а не файл"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Out o = check(c.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(e2e::u8s(c.said)), std::string::npos) << o.err;
  }
  // The other files are still checked: a faulty one before, a sound one after.
  Out o = check("--check bad.dat . goods.dat");
  EXPECT_NE(o.out.find("bad.dat:1:"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find(e2e::u8s(u8"goods.dat: записей: 1")), std::string::npos) << o.out;
}

TEST_F(Check, TheLoadSaysTheReasonOnTheScreenOnly) {
  useData(kGaika + "   12    Болт М8х40 1022           Метиз  35x     5\r\n"_cp);
  // The space answers the wait after the load message and Esc leaves the menu; a load that stopped
  // ends with status 1.
  e2e::Run r = run(" \x1b", 1);
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Ошибка в строке 2 файла данных: загрузка прервана, прочитано записей: 1.\n"
                                    u8"Столбец 45: поле \"цена\": не число (\"x\").\n")),
            std::string::npos)
      << r.screens;
  // Searched for in code page 866, as the result file holds it; in UTF-8 the word could not match
  // and the check would pass emptily.
  EXPECT_EQ(result().find("Столбец"_cp), std::string::npos);
}

TEST_F(Check, AStoppedDeletionFileSaysTheReasonOnTheScreenOnly) {
  useData(kGaika + kBolt);
  put("udal.txt", "12 1021\r\n12 x\r\n");
  // Keys 3 and 1 choose deletion from a file. The expected status stays 0 here, unlike after a
  // stopped load.
  e2e::Run r = run("31udal.txt\n \x1b");
  EXPECT_NE(r.screens.find(e2e::u8s(u8"чтение прекращено.\nСтолбец 4: поле \"артикул\": не число (\"x\").\n")),
            std::string::npos)
      << r.screens;
  EXPECT_NE(result().find(": чтение прекращено.\n"_cp), std::string::npos) << result();
  EXPECT_EQ(result().find("Столбец"_cp), std::string::npos);
  EXPECT_EQ(data(), kBolt);  // what the file did before the fault stays
}

}  // namespace
}  // namespace depot_test
