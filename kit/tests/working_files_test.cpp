// Every program's addition, deletion and modification prompts refuse the
// program's own working files, as the data file prompt does: by name,
// through a link, each with the kind of file asked for; the operation then
// goes on as for a file that cannot be opened. Run through the whole
// programs on their sample data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

namespace fs = std::filesystem;
using e2e::u8s;

struct Prompt {
  const char* program;
  std::string exe;
  const char* dataFile;  // the sample data file; typed first unless the program has a fixed one
  bool typesName;
  std::string loadKeys;  // the keys the load waits for (records it leaves out)
  std::string keys;      // from the menu to the file name
  const char8_t* kind;
  const char8_t* cannot;  // what follows for a file that cannot be opened ("%" stands for the name)
  std::size_t nameMax;    // characters the prompt takes
  std::string group;      // a group file of the sample data
};

const char8_t* const kAdded = u8"дополнения";
const char8_t* const kDeleted = u8"удаления";
const char8_t* const kModified = u8"модификации";

std::vector<Prompt> prompts() {
  return {
      {"depotdb", DEPOTDB_PATH, "sklad.dat", true, "", "22", kAdded, u8"% - неверное имя файла!", 12, "12.typ"},
      {"depotdb", DEPOTDB_PATH, "sklad.dat", true, "", "31", kDeleted, u8"Не удается открыть файл!", 12, "12.typ"},
      {"machtime", MACHTIME_PATH, "evm.dat", true, "", "22", kAdded, u8"% - неверное имя файла!", 12, "12.typ"},
      {"machtime", MACHTIME_PATH, "evm.dat", true, "", "31", kDeleted, u8"Не удается открыть файл!", 12, "12.typ"},
      {"debtlist", DEBTLIST_PATH, "debt.dat", true, " ", "22", kAdded, u8"% - неверное имя файла!", 12, u8s(u8"ИВТ-21.typ")},
      {"paysheet", PAYSHEET_PATH, "paysheet.dat", false, "", "21", kModified, u8"Неверно задан файл!", 12, "1.typ"},
      {"staffreg", STAFFREG_PATH, "staff.dat", true, "", "11", kDeleted, u8"Неверно указан файл!", 9, "Dep3.typ"},
      {"staffreg", STAFFREG_PATH, "staff.dat", true, "", "41", kModified, u8"Неверно задан файл!", 12, "Dep3.typ"},
      {"staffdir", STAFFDIR_PATH, "staff.dat", true, "", "12", kAdded, u8"% - неверное имя файла!", 12, "Dep3.typ"},
      {"flightdb", FLIGHTDB_PATH, "reisy.dat", true, "", "31", kDeleted, u8"Не удается открыть файл!", 12, "0.typ"},
      {"flightdb", FLIGHTDB_PATH, "reisy.dat", true, "", "42", kAdded, u8"% - неверное имя файла!", 12, "0.typ"},
      {"routedb", ROUTEDB_PATH, "reisy.dat", true, "", "4", kModified, u8"Неверно указан файл!", 12, "1.typ"},
      {"attendlg", ATTENDLG_PATH, "prop.dat", true, " ", "41", kModified, u8"Неверно задан файл!", 12, u8s(u8"ИВТ-21.typ")},
  };
}

// A run's screens as one text without line ends and blanks: a long line
// wraps at the screen's edge.
std::string flat(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '\n' && c != ' ') out += c;
  return out;
}

// Characters of a UTF-8 text.
std::size_t characters(const std::string& utf8) {
  std::size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string withName(std::string text, const std::string& name) {
  if (std::size_t at = text.find('%'); at != std::string::npos) text.replace(at, 1, name);
  return text;
}

// A folder holding the program's sample files.
std::string sampleFolder(const Prompt& p) {
  std::string dir = e2e::tempDir();
  for (const auto& f : fs::directory_iterator(std::string(EXAMPLES_DIR) + "/" + p.program))
    fs::copy_file(f.path(), dir + "/" + f.path().filename().string());
  return dir;
}

TEST(WorkingFiles, EveryFilePromptRefusesThemAndGoesOnAsForAFileThatCannotBeOpened) {
  for (const Prompt& p : prompts()) {
    SCOPED_TRACE(std::string(p.program) + " " + p.keys);
    const std::string start = (p.typesName ? std::string(p.dataFile) + "\n" : "") + p.loadKeys;

    // The data file as a run that only loads it leaves it.
    std::string plain = sampleFolder(p);
    ASSERT_EQ(e2e::run(p.exe, plain, start + "\x1b").status, 0);
    const std::string loaded = e2e::readFile(plain + "/" + p.dataFile);
    fs::remove_all(plain);

    std::string dir = sampleFolder(p);
    fs::create_symlink("rezult.rez", dir + "/lnk");
    fs::create_symlink(p.group, dir + "/lnkg");
    struct Name {
      std::string typed, clash;  // the working file it is, where it is one through a link
    };
    std::vector<Name> names;
    for (const Name& n : std::vector<Name>{{"rezult.rez", ""}, {"tmp.typ", ""}, {p.group, ""}, {"lnk", "rezult.rez"},
                                           {"lnkg", p.group}})
      if (characters(n.typed) <= p.nameMax) names.push_back(n);
    std::string keys = start;
    for (const Name& n : names) keys += p.keys + n.typed + "\n  ";  // a key for every wait there may be
    e2e::Run r = e2e::run(p.exe, dir, keys + "\x1b");
    EXPECT_EQ(r.status, 0) << r.errors;

    const std::string shown = flat(r.screens);
    for (const Name& n : names) {
      std::string refusal = n.clash.empty()
                                ? u8s(u8"Файл ") + n.typed + u8s(u8" - рабочий файл программы, он не может быть файлом ")
                                : u8s(u8"Файл ") + n.typed + u8s(u8" - это рабочий файл программы ") + n.clash +
                                      u8s(u8" (ссылка на него или другое его имя), он не может быть файлом ");
      refusal += u8s(p.kind) + "." + withName(u8s(p.cannot), n.typed);
      EXPECT_NE(shown.find(flat(refusal)), std::string::npos) << n.typed << "\n" << r.screens;
    }
    // No working file was read as a text file, nothing was added or changed.
    const std::string result = e2e::utf8(e2e::readFile(dir + "/rezult.rez"));
    EXPECT_EQ(result.find(u8s(u8"Ошибка в строке")), std::string::npos) << result;
    EXPECT_EQ(shown.find(flat(u8s(u8"Ошибка в строке"))), std::string::npos);
    EXPECT_EQ(e2e::readFile(dir + "/" + p.dataFile), loaded);
    EXPECT_TRUE(e2e::groupFilesLeft(dir).empty());
    fs::remove_all(dir);
  }
}

}  // namespace
