// Faults of the file system, of other runs and of signals, run through the
// whole program: the data file's bytes and the exit status after each.
#include "cp.h"
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>

#include "e2e.h"

namespace {

namespace fs = std::filesystem;
using e2e::u8s;

const std::string exe = PROGRAM_PATH;

// Warehouses 12 and 3, 12 in two places.
const std::string kA = "   12      Гайка М8 1021           Метиз  500     2\r\n"_cp;
const std::string kB = "    3         Дрель 2040       Интерскол    7  3200\r\n"_cp;
const std::string kC = "   12    Болт М8х40 1022           Метиз  350     5\r\n"_cp;
// Shares article 1021 with kA but has another firm, so a deletion of article 1022 must leave both
// rows.
const std::string kD = "   12      Гайка М8 1021          Крепеж   20     3\r\n"_cp;
const std::string kData = kA + kB + kC + kD;
// Warehouses come in the order they first appear in the file, 12 before 3, and the records of each
// keep their file order. As this differs from kData, a comparison shows whether a write-back took
// place.
const std::string kGrouped = kA + kC + kD + kB;
const std::string kDeleted = kA + kD + kB;  // article 1022 deleted from warehouse 12

// Deletes article 1022 from warehouse 12 at the keyboard, and the key after it.
const std::string kDelete = "32" "12\n1022\n ";
// An item of the menu. Once it is on the screen the data file has been loaded, so tests wait for
// it before they interfere.
const std::string kMenu = u8s(u8"6. Упорядочение складов");

// Each test gets a fresh fixture object and with it a temporary folder of its own, removed at the
// end. Tests that loop over cases must empty the folder themselves.
class Lost : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove_all(dir); }
  std::string path(const std::string& f) const { return dir + "/" + f; }
  void put(const std::string& f, const std::string& bytes) { e2e::writeFile(path(f), bytes); }
  std::string read(const std::string& f) const { return e2e::readFile(path(f)); }
  std::string dir = e2e::tempDir();
};

// One fault: what stands in the folder, the keys typed, and what the run
// must leave.
struct Fault {
  const char* what;
  // Called when goods.dat already holds kData and before the program starts, so it may rename,
  // protect or overwrite that file.
  std::function<void(const std::string& dir)> setup = nullptr;
  std::string keys = {};     // after the data file name
  long limit = 0;            // the file size limit from the start
  std::string waitFor = {};  // once the screen shows this (UTF-8) ...
  // Applied whenever waitFor is set, so leaving it at 0 also lifts a limit that was there from the
  // start.
  long thenLimit = 0;        // ... the limit becomes this (0: none)
  int thenSignal = 0;        // ... this signal is sent
  std::string thenKeys = {}; // ... and these keys are typed
  int status = 0;
  std::string dataAfter = {};  // the data file's bytes after the run
  // Called after the exit status and the data file were compared, but before the search for
  // leftover group files. A check must therefore remove what its own setup put under such a name.
  std::function<void(const std::string& dir, const e2e::Run&)> check = nullptr;
};

std::string in(const std::string& dir, const char* f) { return e2e::readFile(dir + "/" + f); }
// Looks at the screens only, while told() looks at the error output. Which of the two carries a
// message is part of what the tests fix.
bool shown(const e2e::Run& r, const char8_t* text) { return r.screens.find(u8s(text)) != std::string::npos; }
bool told(const e2e::Run& r, const char8_t* text) { return r.errors.find(u8s(text)) != std::string::npos; }
// Gives the permission bits without the file type. A missing file gives 0, which cannot pass for
// 0444.
mode_t modeOf(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(Lost, FaultsNeverCostTheDataFileOrTheRunsRecords) {
  // A relative name: a symbolic link resolves it from the folder the link is in, so the links made
  // below lead into the test folder's own subfolder.
  const std::string outside = "elsewhere";  // files that links point to
  // Fills three files with known bytes; untouched() reads them again after the run, so a write
  // through any of the links would show.
  auto elsewhere = [&](const std::string& d) {
    fs::create_directory(d + "/" + outside);
    for (const char* f : {"a", "b", "c"}) e2e::writeFile(d + "/" + outside + "/" + f, std::string("keep ") + f);
  };
  auto untouched = [&](const std::string& d) {
    for (const char* f : {"a", "b", "c"})
      EXPECT_EQ(e2e::readFile(d + "/" + outside + "/" + f), std::string("keep ") + f) << f;
  };
  const std::vector<Fault> faults = {
      {.what = "a folder named like a group file: the program ends before the menu",
       .setup = [](const std::string& d) { fs::create_directory(d + "/12.typ"); },
       .keys = " ",
       .status = 1,
       .dataAfter = kData,
       .check =
           [](const std::string& d, const e2e::Run& r) {
             EXPECT_TRUE(shown(r, u8"Ошибка рабочего файла 12.typ: это папка, а не файл."));
             // With a group file that cannot be made the records cannot all be held, so the run
             // must stop before it offers any action on them.
             EXPECT_FALSE(shown(r, u8"Меню:"));
             EXPECT_TRUE(told(r, u8"Файл данных goods.dat не изменён"));
             EXPECT_TRUE(fs::is_directory(d + "/12.typ"));
             // Removed here because the loop ends by expecting no group files, and this folder has
             // the name of one.
             fs::remove(d + "/12.typ");
           }},
      {.what = "the input ending at the note of a failed group file still ends as a failure",
       .setup = [](const std::string& d) { fs::create_directory(d + "/12.typ"); },
       .keys = "",
       .status = 1,
       .dataAfter = kData,
       .check = [](const std::string& d, const e2e::Run&) { fs::remove(d + "/12.typ"); }},
      {.what = "links named like the working files are removed, never followed",
       .setup =
           [&](const std::string& d) {
             elsewhere(d);
             fs::create_symlink(outside + "/a", d + "/12.typ");
             fs::create_symlink(outside + "/b", d + "/tmp.typ");
             fs::create_symlink(outside + "/c", d + "/rezult.rez");
             // A dangling link, since the folder nowhere does not exist. The check makes sure that
             // it was not created on the way.
             fs::create_symlink("nowhere/x", d + "/3.typ");
           },
       .keys = kDelete + "\x1b",
       .status = 0,
       .dataAfter = kDeleted,
       .check =
           [&](const std::string& d, const e2e::Run&) {
             untouched(d);
             // The link must have given way to a file of the program's own. That its former target
             // kept its bytes is checked just above.
             EXPECT_FALSE(fs::is_symlink(d + "/rezult.rez"));
             EXPECT_NE(in(d, "rezult.rez").find("Запись удалена"_cp), std::string::npos);
             EXPECT_FALSE(fs::exists(d + "/nowhere"));
           }},
      {.what = "a second name of a file elsewhere as the result file is not emptied",
       .setup =
           [&](const std::string& d) {
             elsewhere(d);
             // A hard link is the same file under a second name and does not show as a link.
             // Emptying rezult.rez in place would empty elsewhere/c too, so the name has to be
             // given to a new file.
             fs::create_hard_link(d + "/" + outside + "/c", d + "/rezult.rez");
           },
       .keys = "112\n \x1b",
       .status = 0,
       .dataAfter = kGrouped,
       .check =
           [&](const std::string& d, const e2e::Run&) {
             untouched(d);
             EXPECT_NE(in(d, "rezult.rez").find("Гайка М8"_cp), std::string::npos);
           }},
      {.what = "a data file that is a link to the result file is refused",
       .setup =
           [](const std::string& d) {
             // The records now stand in rezult.rez and goods.dat only points there. Opening the
             // result file for writing before noticing this would wipe the data; the loop reads
             // goods.dat through the link and so sees the records themselves.
             fs::rename(d + "/goods.dat", d + "/rezult.rez");
             fs::create_symlink("rezult.rez", d + "/goods.dat");
           },
       .keys = "\n",
       .status = 0,
       .dataAfter = kData,
       .check = [](const std::string&, const e2e::Run& r) {
         EXPECT_TRUE(shown(r, u8"Файл goods.dat - это рабочий файл программы rezult.rez"));
       }},
      {.what = "a data file that is another name of the result file is refused",
       .setup = [](const std::string& d) { fs::create_hard_link(d + "/goods.dat", d + "/rezult.rez"); },
       .keys = "\n",
       .status = 0,
       .dataAfter = kData,
       .check = [](const std::string& d, const e2e::Run& r) {
         EXPECT_TRUE(shown(r, u8"Файл goods.dat - это рабочий файл программы rezult.rez (ссылка на него или"));
         // Both names belong to one file, so the bytes must be intact under the second name as
         // well.
         EXPECT_EQ(in(d, "rezult.rez"), kData);
       }},
      {.what = "a folder named like the scratch file: the deletion stops, the warehouse stays",
       .setup = [](const std::string& d) { fs::create_directory(d + "/tmp.typ"); },
       .keys = kDelete + " \x1b",
       .status = 1,
       .dataAfter = kData,
       .check =
           [](const std::string& d, const e2e::Run& r) {
             EXPECT_TRUE(shown(r, u8"Ошибка рабочего файла tmp.typ: это папка, а не файл."));
             // After a failed deletion the working files no longer count as a full copy of the
             // records, so the run must leave goods.dat alone, even ungrouped.
             EXPECT_TRUE(told(r, u8"Файл данных goods.dat не перезаписан:\nрабочие файлы программы повреждены."));
             fs::remove(d + "/tmp.typ");
           }},
      {.what = "a file size limit during the load",
       .keys = " ",
       .limit = 50,
       .status = 1,
       .dataAfter = kData,
       .check = [](const std::string&, const e2e::Run& r) {
         EXPECT_TRUE(shown(r, u8"Ошибка рабочего файла 12.typ: превышен допустимый размер файла."));
         EXPECT_FALSE(shown(r, u8"Меню:"));
       }},
      {.what = "a file size limit for a moment during a deletion",
       .waitFor = kMenu,
       .thenLimit = 50,
       .thenKeys = kDelete,
       .status = 1,
       .dataAfter = kData,
       .check = [](const std::string&, const e2e::Run& r) {
         // The limit comes only after the menu is shown, so the load has passed and the first file
         // to hit it is the scratch file of the deletion.
         EXPECT_TRUE(shown(r, u8"Ошибка рабочего файла tmp.typ: превышен допустимый размер файла."));
       }},
      {.what = "a file size limit during the write-back, lifted before the second Esc",
       .keys = kDelete + "\x1b",
       .limit = 150,
       .waitFor = u8s(u8"снова нажмите Esc"),
       .thenKeys = " \x1b",
       .status = 1,
       .dataAfter = kDeleted,
       .check = [](const std::string& d, const e2e::Run& r) {
         // What is left after the deletion is three lines of 53 bytes, 159 in all. That is over
         // the limit of 150, so the first write-back fails; the second succeeds once the limit is
         // lifted, but the exit status still reports the failure.
         EXPECT_TRUE(shown(r, u8"Не удалось записать файл данных goods.dat: превышен допустимый размер файла."));
         // The result file was continued, not emptied, after the failure.
         std::string rez = in(d, "rezult.rez");
         EXPECT_NE(rez.find("Удаление товара со склада 12"_cp), std::string::npos);
       }},
      {.what = "a file size limit on both Esc: the records go to the .save file once the limit is lifted",
       .keys = kDelete + "\x1b \x1b",
       .limit = 150,
       .waitFor = u8s(u8"n - вернуться в меню"),
       .thenKeys = "s",
       .status = 1,
       .dataAfter = kData,
       .check = [](const std::string& d, const e2e::Run& r) {
         // These 159 bytes would not fit under the limit of 150 either. The loop lifts the limit
         // before it types the s, and that order lets the save succeed.
         EXPECT_EQ(in(d, "goods.dat.save"), kDeleted);
         EXPECT_TRUE(told(r, u8"Записи этого запуска сохранены в файле goods.dat.save"));
       }},
      {.what = "a read-only data file, nothing changed: no write-back",
       .setup = [](const std::string& d) { chmod((d + "/goods.dat").c_str(), 0444); },
       .keys = " \x1b",
       .status = 0,
       .dataAfter = kData,
       .check = [](const std::string& d, const e2e::Run& r) {
         EXPECT_TRUE(shown(r, u8"Файл данных goods.dat нельзя заменить: файл только для чтения."));
         // Renaming a new file over this one needs write permission for the folder, not for the
         // file, so the system would not stop a replacement. The program has to respect the mode
         // itself.
         EXPECT_EQ(modeOf(d + "/goods.dat"), 0444u);
         // The run changed no record, so there is nothing to rescue, and a .save file would only
         // puzzle the user.
         EXPECT_FALSE(fs::exists(d + "/goods.dat.save"));
       }},
      {.what = "a read-only data file with a deletion: Esc, Esc, then the .save file",
       .setup = [](const std::string& d) { chmod((d + "/goods.dat").c_str(), 0444); },
       .keys = " " + kDelete + "\x1b \x1bs",
       .status = 1,
       .dataAfter = kData,
       .check = [](const std::string& d, const e2e::Run& r) {
         // The message says "again": the first Esc has failed and returned to the menu, the second
         // fails too and offers the choice that s answers.
         EXPECT_TRUE(shown(r, u8"Файл данных goods.dat снова не записан: файл только для чтения."));
         EXPECT_EQ(in(d, "goods.dat.save"), kDeleted);
       }},
      {.what = "a read-only data file with a deletion, then the end of the input: the .save file",
       .setup = [](const std::string& d) { chmod((d + "/goods.dat").c_str(), 0444); },
       .keys = " " + kDelete,
       .status = 1,
       .dataAfter = kData,
       .check = [](const std::string& d, const e2e::Run& r) {
         // Nobody is left to answer a question when the input ends, so the records must be saved
         // without the s that the Esc cases type.
         EXPECT_EQ(in(d, "goods.dat.save"), kDeleted);
         EXPECT_TRUE(told(r, u8"Файл данных goods.dat не записан: файл только для чтения."));
         EXPECT_TRUE(told(r, u8"сохранены в файле goods.dat.save"));
       }},
      {.what = "a read-only data file with a deletion, then SIGTERM: the .save file",
       .setup = [](const std::string& d) { chmod((d + "/goods.dat").c_str(), 0444); },
       .keys = " " + kDelete,
       .waitFor = u8s(u8"Запись удалена!"),
       .thenSignal = SIGTERM,
       .status = 1,
       .dataAfter = kData,
       .check = [](const std::string& d, const e2e::Run&) { EXPECT_EQ(in(d, "goods.dat.save"), kDeleted); }},
      {.what = "a bad line and a deletion: the .save file is offered at Esc",
       .setup = [](const std::string& d) { e2e::writeFile(d + "/goods.dat", kData + "   12   x\r\n" + kA); },
       .keys = " " + kDelete + "\x1bs",
       .status = 1,
       .dataAfter = kData + "   12   x\r\n" + kA,
       .check = [](const std::string& d, const e2e::Run& r) {
         // kData has four lines, so the bad one is the fifth. The good line after it is never
         // loaded, which is why a write-back would lose it and why the .save file holds kDeleted
         // without it.
         EXPECT_TRUE(shown(r, u8"Файл данных goods.dat не перезаписан:\nон прочитан не полностью (ошибка в строке 5)."));
         EXPECT_EQ(in(d, "goods.dat.save"), kDeleted);
       }},
      {.what = "new contents that a killed run left, named in its list of made files, are removed",
       .setup =
           [](const std::string& d) {
             // Seventy bytes are one whole line of 53 and 17 bytes of the next, like a write that
             // was cut off.
             e2e::writeFile(d + "/goods.dat.new~", kData.substr(0, 70));
             struct stat st;
             // A failed ASSERT leaves only this lambda, which must return void for that; the loop
             // still starts the program afterwards.
             ASSERT_EQ(stat((d + "/goods.dat.new~").c_str(), &st), 0);
             // An entry names a file by device, inode and full path. The numbers are taken from
             // the file just written, so that the entry really describes it.
             e2e::writeFile(d + "/tmp.lst", std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " +
                                                fs::canonical(d).string() + "/goods.dat.new~\n");
           },
       .keys = "\x1b",
       .status = 0,
       .dataAfter = kGrouped,
       .check =
           [](const std::string& d, const e2e::Run& r) {
             EXPECT_FALSE(fs::exists(d + "/goods.dat.new~"));
             EXPECT_FALSE(fs::exists(d + "/tmp.lst"));
             EXPECT_TRUE(told(r, u8"Рабочие файлы прерванного запуска удалены:")) << r.errors;
           }},
      {.what = "new contents no run of the suite made are left alone, and the data file is not replaced",
       .setup = [](const std::string& d) { e2e::writeFile(d + "/goods.dat.new~", "somebody's"); },
       .keys = kDelete + "\x1b\x1bs",
       .status = 1,
       .dataAfter = kData,
       .check =
           [](const std::string& d, const e2e::Run& r) {
             // With no list entry to claim it, the file belongs to someone else. It blocks both
             // attempts at the write-back, and the records go to the .save file.
             EXPECT_EQ(in(d, "goods.dat.new~"), "somebody's");
             EXPECT_TRUE(told(r, u8"goods.dat.new~, сделанный не этим запуском")) << r.errors;
             EXPECT_EQ(in(d, "goods.dat.save"), kDeleted);
           }},
      {.what = "a file of somebody's under a group file's name is kept aside, untouched",
       .setup = [](const std::string& d) { e2e::writeFile(d + "/12.typ", "somebody's records"); },
       .keys = "\x1b",
       .status = 0,
       .dataAfter = kGrouped,
       .check =
           [](const std::string& d, const e2e::Run& r) {
             // The end of the new name is not known here, so the file is found by the start of its
             // name and its contents, and there must be exactly one.
             int kept = 0;
             for (const std::string& f : e2e::files(d))
               if (f.rfind("12.typ.kept-", 0) == 0 && in(d, f.c_str()) == "somebody's records") ++kept;
             EXPECT_EQ(kept, 1);
             EXPECT_TRUE(told(r, u8"сделан не программой: он переименован в 12.typ.kept-")) << r.errors;
           }},
      {.what = "an existing .save is said at the start and never replaced: the next goes beside it",
       .setup =
           [](const std::string& d) {
             e2e::writeFile(d + "/goods.dat.save", "an earlier run's records");
             chmod((d + "/goods.dat").c_str(), 0444);
           },
       .keys = " " + kDelete,
       .status = 1,
       .dataAfter = kData,
       .check =
           [](const std::string& d, const e2e::Run& r) {
             EXPECT_TRUE(shown(r, u8"Есть файл goods.dat.save от прежнего запуска; он не будет заменён")) << r.screens;
             EXPECT_EQ(in(d, "goods.dat.save"), "an earlier run's records");
             // The name with .save is taken, so a number is added to it; the earlier records keep
             // their name and bytes.
             EXPECT_EQ(in(d, "goods.dat.save.1"), kDeleted);
             EXPECT_TRUE(told(r, u8"сохранены в файле goods.dat.save.1"));
           }},
  };

  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    // Faults leave .save files, kept files and links behind, and any of them would change what the
    // next fault meets, so each starts from an empty folder.
    fs::remove_all(dir);
    fs::create_directory(dir);
    put("goods.dat", kData);
    if (f.setup) f.setup(dir);
    e2e::Options o;
    o.fileSizeLimit = f.limit;
    e2e::Process p(exe, dir, o);
    // The keys are typed ahead, without waiting for the prompts. A fault that depends on the
    // moment puts the later keys in thenKeys instead.
    p.type("goods.dat\n" + f.keys);
    if (!f.waitFor.empty()) {
      EXPECT_TRUE(p.waitShown(f.waitFor));
      // The order matters: the new limit must be in force before the signal or the keys make the
      // program write again.
      p.setFileSizeLimit(f.thenLimit);
      if (f.thenSignal) p.signal(f.thenSignal);
      p.type(f.thenKeys);
    }
    e2e::Run r = p.finish();
    EXPECT_EQ(r.status, f.status) << r.errors;
    // Read by name and through links, so for a linked goods.dat these are the bytes of the file it
    // points to.
    EXPECT_EQ(read("goods.dat"), f.dataAfter);
    if (f.check) f.check(dir, r);
    EXPECT_TRUE(e2e::groupFilesLeft(dir).empty()) << "group files left behind";
  }
}

TEST_F(Lost, ASecondRunInTheFolderOrOnTheDataFileChangesNothing) {
  put("goods.dat", kData);
  e2e::Process first(exe, dir);
  first.type("goods.dat\n");
  ASSERT_TRUE(first.waitShown(kMenu));
  // Taken while the first run is at its menu, so it includes that run's working files. A refused
  // run must neither add to them nor clear them away as leftovers.
  const std::vector<std::string> files = e2e::files(dir);

  // In the same folder: the same program, or one that would end at its
  // first prompt. Nothing is made or changed.
  for (std::string keys : {"goods.dat\n" + kDelete + "\x1b", std::string("\n")}) {
    e2e::Run second = e2e::run(exe, dir, keys);
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(told(second, u8"В этой папке уже работает программа комплекса")) << second.errors;
    EXPECT_EQ(e2e::files(dir), files);
    EXPECT_EQ(read("goods.dat"), kData);
  }
  // From another folder, on the same data file through a link.
  std::string other = e2e::tempDir();
  // The second run has a folder of its own here, so only a lock that follows the link to the
  // folder of the real data file can stop it.
  fs::create_symlink(path("goods.dat"), other + "/goods.dat");
  e2e::Run elsewhere = e2e::run(exe, other, "goods.dat\n" + kDelete + "\x1b");
  EXPECT_EQ(elsewhere.status, 1);
  EXPECT_TRUE(told(elsewhere, u8"С папкой файла данных goods.dat уже работает другая программа комплекса"));
  // Refused before it made even its result file.
  EXPECT_EQ(e2e::files(other), std::vector<std::string>{"goods.dat"});
  fs::remove_all(other);

  // The first run goes on to a normal end, which shows that the refused runs did not disturb its
  // working files.
  first.type(kDelete + "\x1b");
  e2e::Run r = first.finish();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read("goods.dat"), kDeleted);
  EXPECT_EQ(e2e::files(dir), (std::vector<std::string>{"goods.dat", "rezult.rez"}));
}

// What is not a regular file is no data file: refused at once, as a file
// that cannot be opened, and left as it is.
TEST_F(Lost, ADeviceOrAFifoIsNoDataFileNorAnAdditionFile) {
  struct Case {
    const char* what;
    std::function<void()> make;  // makes goods.dat
    // The file type bits expected after the run, seen through a link, to show that the device or
    // FIFO was not replaced by a regular file.
    mode_t kind;
  };
  const Case cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(path("goods.dat").c_str(), 0644), 0); }, S_IFIFO},
      {"a link to /dev/null", [&] { fs::create_symlink("/dev/null", path("goods.dat")); }, S_IFCHR},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path("goods.dat")); }, S_IFCHR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directory(dir);
    c.make();
    // A writer that keeps the FIFO open would hold a blocking reader forever.
    int writer = c.kind == S_IFIFO ? open(path("goods.dat").c_str(), O_RDWR | O_NONBLOCK) : -1;
    e2e::Run r = e2e::run(exe, dir, "goods.dat\n \x1b", 20);
    // Only the FIFO case opened a writer; for the devices the descriptor is -1.
    if (writer >= 0) close(writer);
    EXPECT_EQ(r.status, 1) << r.errors;
    EXPECT_TRUE(shown(r, u8"Не удается открыть файл данных!"));
    struct stat st;
    ASSERT_EQ(stat(path("goods.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, c.kind);
    EXPECT_EQ(e2e::files(dir), (std::vector<std::string>{"goods.dat", "rezult.rez"}));
    // The result file is made before the data file is refused, and it stays empty.
    EXPECT_EQ(read("rezult.rez"), "");
  }
  // An addition file that is a FIFO with its writer open: refused, no wait.
  fs::remove_all(dir);
  fs::create_directory(dir);
  put("goods.dat", kData);
  ASSERT_EQ(mkfifo(path("more.txt").c_str(), 0644), 0);
  int writer = open(path("more.txt").c_str(), O_RDWR | O_NONBLOCK);
  e2e::Run r = e2e::run(exe, dir, "goods.dat\n22more.txt\n \x1b", 20);
  close(writer);
  // A refused addition file is a wrong name typed at the menu, not a failure of the run: the
  // status is 0 and the data file is still written back grouped.
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_TRUE(shown(r, u8"more.txt - неверное имя файла!"));
  EXPECT_EQ(read("goods.dat"), kGrouped);
}

// The write-back replaces the file the run loaded and nothing else: a data
// file swapped, appended to or rewritten meanwhile is left as it is, said,
// and the run's records go into the ".save" file.
TEST_F(Lost, TheWriteBackReplacesOnlyTheFileTheRunLoaded) {
  struct Case {
    const char* what;
    std::function<void()> meanwhile;  // done while the menu waits
    std::string keys;                 // then typed
    std::string dataAfter;            // goods.dat's bytes (through a link: the file it names)
    std::string saveAfter;            // goods.dat.save's ("" : none)
    // Looked for on the screens and in the error output alike, as the cases end in different ways
    // and only the wording matters here.
    const char8_t* said;
  };
  // Lies outside the fixture's folder, so TearDown does not remove it; the end of the test does.
  const std::string other = e2e::tempDir();
  const std::string appended = "    3         Пила 3000         Интерскол    1   900\r\n"_cp;
  const Case cases[] = {
      {"swapped for a link to a file in another folder",
       [&] {
         // The loaded file lives on under another name while goods.dat leads to a stranger's file.
         // Neither may be written: moved.dat must keep kData and the target its bytes.
         fs::rename(path("goods.dat"), path("moved.dat"));
         e2e::writeFile(other + "/victim.dat", "victim");
         fs::create_symlink(other + "/victim.dat", path("goods.dat"));
       },
       kDelete + "\x1bs", "victim", kDeleted, u8"на месте файла теперь другой файл"},
      {"a line appended by another program, nothing changed by the run",
       [&] {
         // Appending keeps the same file under the same name, so a comparison of the file's
         // identity alone would miss it, and the new line would be lost in a replacement.
         int fd = open(path("goods.dat").c_str(), O_WRONLY | O_APPEND);
         ASSERT_EQ(write(fd, appended.data(), appended.size()), ssize_t(appended.size()));
         close(fd);
       },
       "\x1b", kData + appended, "", u8"файл изменён другой программой"},
      {"a line appended by another program, and a deletion",
       [&] {
         int fd = open(path("goods.dat").c_str(), O_WRONLY | O_APPEND);
         ASSERT_EQ(write(fd, appended.data(), appended.size()), ssize_t(appended.size()));
         close(fd);
       },
       kDelete + "\x1bs", kData + appended, kDeleted, u8"файл изменён другой программой"},
      {"rewritten in place by another program, the same size",
       [&] {
         std::string same = kData;
         // Byte 10 is the last blank before the name in the first line. The line stays 53 bytes
         // long, so the size of the file cannot give the change away.
         same[10] = 'X';
         e2e::writeFile(path("goods.dat"), same);
       },
       kDelete + "\x1bs", [&] { std::string same = kData; same[10] = 'X'; return same; }(), kDeleted,
       u8"файл изменён другой программой"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directory(dir);
    fs::remove(other + "/victim.dat");
    put("goods.dat", kData);
    e2e::Process p(exe, dir);
    p.type("goods.dat\n");
    // The change must come after the load, or the run would simply read the changed file and have
    // nothing to object to.
    ASSERT_TRUE(p.waitShown(kMenu));
    c.meanwhile();
    p.type(c.keys);
    e2e::Run r = p.finish();
    // The status is 1 even in the case where the run changed no record, since the write-back was
    // still refused.
    EXPECT_EQ(r.status, 1) << r.errors;
    EXPECT_EQ(read("goods.dat"), c.dataAfter);
    if (fs::exists(path("moved.dat"))) {
      EXPECT_EQ(read("moved.dat"), kData);
    }
    // An empty saveAfter means that no .save file may exist, not that it should be empty.
    if (c.saveAfter.empty())
      EXPECT_FALSE(fs::exists(path("goods.dat.save")));
    else
      EXPECT_EQ(read("goods.dat.save"), c.saveAfter);
    EXPECT_TRUE(shown(r, c.said) || told(r, c.said)) << r.screens << r.errors;
    EXPECT_TRUE(e2e::groupFilesLeft(dir).empty());
  }
  fs::remove_all(other);
}

// One data file under two names in two folders: one run at a time, and a
// run says what the write-back does to the other name.
TEST_F(Lost, ADataFileWithSeveralNamesIsLockedAsOneAndSaidAtTheStart) {
  const std::string other = e2e::tempDir();
  put("goods.dat", kData);
  // Both names lead to one file but lie in different folders, so a lock on the folder would not
  // keep the second run out; the file itself has to be locked.
  fs::create_hard_link(path("goods.dat"), other + "/same.dat");
  e2e::Process first(exe, dir);
  first.type("goods.dat\n");
  // The count leaves out the name the run was given: two names in all make one other.
  ASSERT_TRUE(first.waitShown(u8s(u8"есть другие имена (жёсткие ссылки: 1)")));
  e2e::Run second = e2e::run(exe, other, "same.dat\n" + kDelete + "\x1b");
  EXPECT_EQ(second.status, 1);
  EXPECT_TRUE(told(second, u8"С файлом данных same.dat уже работает другая программа комплекса")) << second.errors;
  EXPECT_EQ(e2e::files(other), std::vector<std::string>{"same.dat"});
  // The blank answers the note about the other names, at which the first run has been waiting all
  // along.
  first.type(" " + kDelete + "\x1b");
  e2e::Run r = first.finish();
  EXPECT_EQ(r.status, 0) << r.errors;
  // The write-back puts a new file under this name instead of writing into the old one, so the two
  // names part here.
  EXPECT_EQ(read("goods.dat"), kDeleted);
  EXPECT_EQ(e2e::readFile(other + "/same.dat"), kData);  // the other name keeps the old records
  fs::remove_all(other);
}

// A group file that cannot be read at the end holds the run's only copy of
// its records: it is kept under a name no run removes, and named.
TEST_F(Lost, AGroupFileUnreadableAtTheEndIsKeptAndNamed) {
  put("goods.dat", kData);
  e2e::Process p(exe, dir);
  p.type("goods.dat\n" + kDelete);
  // The deletion must be finished first: from then on the group file differs from goods.dat, and
  // damage to it concerns records found nowhere else.
  ASSERT_TRUE(p.waitShown(u8s(u8"Запись удалена")));
  ASSERT_EQ(truncate(path("12.typ").c_str(), 10), 0);  // a record cut short
  p.type("\x1b");
  e2e::Run r = p.finish();
  EXPECT_EQ(r.status, 1) << r.errors;
  EXPECT_EQ(read("goods.dat"), kData);
  int kept = 0;
  // The kept file is known by the start of its name and by its 10 bytes, the length it was cut to:
  // it was renamed as it stood, not repaired or written anew.
  for (const std::string& f : e2e::files(dir))
    if (f.rfind("12.typ.kept-", 0) == 0 && fs::file_size(path(f)) == 10) ++kept;
  EXPECT_EQ(kept, 1);
  EXPECT_TRUE(told(r, u8"сохранены под именами, которые программа не удаляет")) << r.errors;
  EXPECT_TRUE(e2e::groupFilesLeft(dir).empty());
}

// A data file large enough for its write-back to take a moment: 8 000
// records in 10 warehouses, and the same records grouped.
void bigData(std::string& data, std::string& grouped) {
  std::map<int, std::string> groups;
  std::vector<int> order;
  // Large enough that a signal sent when the new contents appear comes
  // while they are still being written.
  for (int i = 0; i < 40000; ++i) {
    // Gives the warehouses 1, 8, 5, 2, 9 and so on. As 7 and 10 have no common factor, ten records
    // in a row go to ten different warehouses, and the write-back has to gather every one of them
    // from all over the file.
    int ns = (i * 7) % 10 + 1;
    char line[64];
    // The widths add up to 51, and 53 with CR LF, which leaves room in the buffer. The article is
    // taken modulo 30000 so that it fills at most its five columns.
    std::snprintf(line, sizeof line, "%5d%14s%5d%16s%5d%6d\r\n", ns, "Tovar", i % 30000, "Firma", i % 100, 1);
    data += line;
    if (!groups.count(ns)) order.push_back(ns);
    groups[ns] += line;
  }
  // The map is sorted by number, while the write-back goes by first appearance, so the order is
  // kept in a list of its own.
  for (int ns : order) grouped += groups[ns];
}

TEST_F(Lost, AKillDuringTheWriteBackLeavesTheDataFileWholeAndTheNextRunClearsUp) {
  std::string data, grouped;
  bigData(data, grouped);
  struct {
    int sig;
    // A run ended by a signal is reported as 128 plus the signal's number. SIGTERM gives such a
    // status too, although that run first completes its write-back.
    int status;  // of the run that got the signal
  } cases[] = {{SIGKILL, 128 + SIGKILL}, {SIGTERM, 128 + SIGTERM}};
  for (auto c : cases) {
    SCOPED_TRACE(c.sig);
    // The signal counts when the new contents were still unrenamed after it
    // was sent; a run that got further first is tried again.
    bool during = false;
    for (int attempt = 0; attempt < 5 && !during; ++attempt) {
      put("big.dat", data);
      e2e::Process p(exe, dir);
      p.type("big.dat\n\x1b");
      ASSERT_TRUE(p.waitFile("big.dat.new~"));
      p.signal(c.sig);
      // Looked up right after the signal and before finish(). If the name is still there, the
      // rename had not happened when the signal was sent; later the name would be gone after an
      // orderly end as well.
      during = fs::exists(path("big.dat.new~"));
      e2e::Run hit = p.finish();
      std::string after = read("big.dat");
      if (!during) {
        // The signal came too late to say which step it hit, so either whole version is accepted,
        // but nothing in between.
        EXPECT_TRUE(after == data || after == grouped);
      } else if (c.sig == SIGKILL) {
        EXPECT_EQ(hit.status, c.status);
        // Killed before the rename, the run has written only to the new file, so the old one must
        // be complete.
        EXPECT_TRUE(after == data) << "a data file of " << after.size() << " bytes";
      } else {  // the write-back finishes, and the run ends in order
        EXPECT_EQ(hit.status, c.status);
        EXPECT_EQ(after, grouped);
        EXPECT_EQ(e2e::files(dir), (std::vector<std::string>{"big.dat", "rezult.rez"}));
      }
      e2e::Run next = e2e::run(exe, dir, "big.dat\n\x1b");
      EXPECT_EQ(next.status, 0) << next.errors;
      // Holds whichever version the run before left, because grouping records that are already
      // grouped changes nothing.
      EXPECT_EQ(read("big.dat"), grouped);
      // The unfinished new contents and the working files of the killed run must be gone, cleared
      // by this run with no key typed for it.
      EXPECT_EQ(e2e::files(dir), (std::vector<std::string>{"big.dat", "rezult.rez"}));
    }
    // Without this the test could pass although no attempt ever hit the write-back.
    EXPECT_TRUE(during) << "no signal came during the write-back in five runs";
  }
}

}  // namespace
