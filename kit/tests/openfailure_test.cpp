// The line said after a data file that could not be opened, and the files
// beside it that read as a data file.
#include "cp.h"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>

#include "cp866.h"
#include "e2e.h"
#include "layout.h"
#include "openfailure.h"

namespace {

using namespace kit;

#pragma pack(push, 1)
struct Rec {
  int16_t n;
  char name[9];
};
#pragma pack(pop)

const Layout<Rec> kLayout({num(&Rec::n).named("n"), col(&Rec::name, 8).named("name")}, nullptr, true);

TEST(OpenFailure, LooksOnlyAtRegularFilesWhoseFirstLinesAreRecords) {
  std::string dir = e2e::tempDir();
  for (char c = 'a'; c <= 'g'; ++c) e2e::writeFile(dir + "/" + c + ".dat", "1 Ivanov\r\n2 Petrov\r\n");
  e2e::writeFile(dir + "/bad.txt", "1 Ivanov\r\nnot a record at all\r\n");  // its second line is no record
  e2e::writeFile(dir + "/empty.dat", "");
  e2e::writeFile(dir + "/rezult.rez", "1 Ivanov\r\n");  // the program's own files are not meant
  e2e::writeFile(dir + "/x.typ", "1 Ivanov\r\n");
  e2e::writeFile(dir + "/a.dat.save", "1 Ivanov\r\n");
  ASSERT_EQ(symlink((dir + "/a.dat").c_str(), (dir + "/0link.dat").c_str()), 0);
  ASSERT_EQ(mkfifo((dir + "/0fifo.dat").c_str(), 0600), 0);  // opened, it would block
  std::filesystem::create_directory(dir + "/0folder.dat");

  std::vector<std::string> found = lookAlikeDataFiles(dir, kLayout);
  EXPECT_EQ(found, (std::vector<std::string>{"a.dat", "b.dat", "c.dat", "d.dat", "e.dat"}));
  found = lookAlikeDataFiles(dir, kLayout, "a.dat", 10);
  EXPECT_EQ(found, (std::vector<std::string>{"b.dat", "c.dat", "d.dat", "e.dat", "f.dat", "g.dat"}));

  // A UTF-8 file reads too, and a long file is judged by its first lines.
  std::string longFile = e2e::u8s(u8"3 Сидоров\n");
  while (longFile.size() < 20000) longFile += "4 Orlov\n";
  e2e::writeFile(dir + "/big.dat", longFile);
  found = lookAlikeDataFiles(dir, kLayout, "", 10);
  EXPECT_NE(std::find(found.begin(), found.end(), "big.dat"), found.end());
  std::filesystem::remove_all(dir);
}

TEST(OpenFailure, TheLineNamesTheFileTheReasonAndWhatLooksLikeIt) {
  std::string dir = e2e::tempDir();
  e2e::writeFile(dir + "/sklad.dat", "1 Ivanov\r\n");
  e2e::writeFile(dir + "/notes.txt", "hello\r\n");
  bool notRegular = true;
  int err = whyNotOpened(dir + "/sklad.da", notRegular);
  EXPECT_EQ(err, ENOENT);
  EXPECT_FALSE(notRegular);
  std::string line = cp866ToUtf8(openFailureLine("depotdb", "sklad.da", dir + "/sklad.da", err, notRegular, &kLayout));
  EXPECT_EQ(line, e2e::u8s(u8"depotdb: файл данных sklad.da не открыт: файл не найден. Похожи на файл данных в папке ") +
                      dir + ": sklad.dat.\n");

  EXPECT_EQ(whyNotOpened(dir, notRegular), EISDIR);
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
  EXPECT_EQ(whyNotOpened(dir + "/pipe", notRegular), 0);  // opened without blocking
  EXPECT_TRUE(notRegular);
  line = cp866ToUtf8(openFailureLine("depotdb", "pipe", dir + "/pipe", 0, true, nullptr));
  EXPECT_EQ(line, e2e::u8s(u8"depotdb: файл данных pipe не открыт: не обычный файл.\n"));
  std::filesystem::remove_all(dir);
}

}  // namespace
