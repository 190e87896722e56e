// Bulk work of the store and the reader: appends far beyond what is held
// back, over thousands of groups and with few files allowed open; fields that
// stand across the reader's blocks.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cp.h"
#include "cp866.h"
#include "e2e.h"
#include "fake_keys.h"
#include "in_folder.h"
#include "store.h"
#include "textreader.h"

namespace {

#pragma pack(push, 1)
struct Big {
  int16_t key;
  int32_t seq;         // the order of appends
  char filler[250];    // records large enough that the appends outgrow what is held back
};
#pragma pack(pop)

const kit::Layout<Big> kBigLayout({kit::num(&Big::key).write(6), kit::num(&Big::seq).write(8)}, "", true);

class Bulk : public InFolder {
 protected:
  ConsoleOnFakeKeys console;  // a failure would be said on the screen
};

TEST_F(Bulk, AppendsBeyondWhatIsHeldBackReachEveryGroupInOrderWithFewFilesOpen) {
  using S = kit::GroupStore<Big, int16_t>;
  S s({&kBigLayout, [](const Big& b) { return b.key; }, kit::numberName});
  struct rlimit was;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &was), 0);
  struct rlimit few = was;
  rlim_t open = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) open += e.path().empty() ? 0 : 1;
  few.rlim_cur = open + 8;  // a file per group could not stay open
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);

  // 200,000 records of 256 bytes (about three times what is held back) over
  // 2,000 groups in runs, one group read now and then in between.
  std::mt19937 rnd(1);
  std::vector<std::vector<int32_t>> want(2000);
  std::vector<int16_t> keyAt;  // registry position -> key
  Big b;
  std::memset(&b, 'x', sizeof b);
  int32_t seq = 0;
  bool allRead = true;
  while (seq < 200000) {
    int16_t key = int16_t(rnd() % 2000);
    for (int n = 1 + int(rnd() % 8); n > 0 && seq < 200000; --n) {
      b.key = key;
      b.seq = seq++;
      std::optional<int> pos = s.append(b);
      ASSERT_TRUE(pos);
      if (std::size_t(*pos) == keyAt.size()) keyAt.push_back(key);
      want[std::size_t(key)].push_back(int32_t(b.seq));
    }
    if (seq % 50000 < 8) {  // a read takes the group's records held back so far
      std::vector<int32_t> got;
      int pos = *s.find(key);
      allRead = s.forEach(pos, [&](const Big& r) { got.push_back(int32_t(r.seq)); }) && allRead;
      EXPECT_EQ(got, want[std::size_t(key)]);
    }
  }
  EXPECT_TRUE(allRead);
  EXPECT_TRUE(s.flushAll());
  setrlimit(RLIMIT_NOFILE, &was);

  ASSERT_EQ(std::size_t(s.count()), keyAt.size());
  for (int pos = 0; pos < s.count(); ++pos) {
    std::vector<int32_t> got;
    ASSERT_TRUE(s.forEach(pos, [&](const Big& r) { got.push_back(int32_t(r.seq)); }));
    ASSERT_EQ(got, want[std::size_t(keyAt[std::size_t(pos)])]) << "group " << keyAt[std::size_t(pos)];
    EXPECT_EQ(std::filesystem::file_size(s.fileName(pos)), got.size() * sizeof(Big));
  }
  EXPECT_FALSE(s.damaged());
  EXPECT_TRUE(console.fe.shown.empty()) << "a failure was said: " << console.fe.shown.front();
  s.removeFiles();
  EXPECT_TRUE(e2e::groupFilesLeft(".").empty());
}

TEST_F(Bulk, FieldsAcrossTheBordersOfTheReadersBlocks) {
  // Numbers, columns and words of every length standing across the borders
  // of the blocks the file is read in; a run of blanks longer than a block;
  // CR LF and LF line ends. The same text in code page 866 and in UTF-8
  // (where a block shrinks as it is decoded and a character may be cut by
  // its border) reads the same.
  std::mt19937 rnd(5);
  const std::string letters = std::string("abcxyzQ") + "абвжяЁё░"_cp;
  auto text = [&](std::size_t n) {
    std::string t;
    for (std::size_t i = 0; i < n; ++i) t += letters[rnd() % letters.size()];
    return t;
  };
  std::string text866;
  std::vector<long> numbers;
  std::vector<std::string> columns, words;
  long lines = 1;
  for (int i = 0; i < 100000; ++i) {
    long v = long(rnd() % 2000000) - 1000000;
    std::string column = text(rnd() % 9), word = text(1 + rnd() % 11);
    std::string blanks(i == 50000 ? 70000 : rnd() % 5, ' ');
    text866 += blanks + std::to_string(v) + column + std::string(9 - column.size(), ' ') + "\t" + word +
               (rnd() % 2 ? "\r\n" : "\n");
    numbers.push_back(v);
    columns.push_back(column + std::string(9 - column.size(), ' '));
    words.push_back(word);
    ++lines;
  }
  std::vector<std::string> ends;  // the columns of the second file
  std::string ends866;
  for (int i = 0; i < 20000; ++i) {
    ends.push_back(text(1 + std::size_t(i % 9)));
    ends866 += std::to_string(i % 10) + ends.back() + "\r\n";
  }
  struct Case {
    const char* name;
    std::string fields, ends;
    bool utf8;
  };
  const Case cases[] = {{"code page 866", text866, ends866, false},
                        {"UTF-8", kit::cp866ToUtf8(text866), kit::cp866ToUtf8(ends866), true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    e2e::writeFile("fields.txt", k.fields);
    kit::TextReader in;
    ASSERT_TRUE(in.open("fields.txt"));
    ASSERT_EQ(in.encoding().utf8, k.utf8);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      long v = 0;
      std::string c, w;
      ASSERT_EQ(in.number(v, true), kit::TextReader::Ok) << "line " << i + 1;
      ASSERT_EQ(v, numbers[i]) << "line " << i + 1;
      ASSERT_EQ(in.column(c, 9), kit::TextReader::Ok);
      ASSERT_EQ(c, columns[i]) << "line " << i + 1;
      ASSERT_EQ(in.word(w), kit::TextReader::Ok);
      ASSERT_EQ(w, words[i]) << "line " << i + 1;
      ASSERT_TRUE(in.endOfLine()) << "line " << i + 1;
    }
    long v = 0;
    EXPECT_EQ(in.number(v, true), kit::TextReader::End);
    EXPECT_EQ(in.line(), lines);
    EXPECT_EQ(in.readError(), 0);

    // A column that ends on the CR of a CR LF (whichever block the LF is in)
    // stops before the line end.
    e2e::writeFile("ends.txt", k.ends);
    ASSERT_TRUE(in.open("ends.txt"));
    ASSERT_EQ(in.encoding().utf8, k.utf8);
    for (int i = 0; i < 20000; ++i) {
      std::string c;
      ASSERT_EQ(in.number(v, true), kit::TextReader::Ok);
      ASSERT_EQ(in.column(c, std::size_t(2 + i % 9)), kit::TextReader::Ok);
      ASSERT_EQ(c, ends[std::size_t(i)]) << "line " << i + 1;
      ASSERT_TRUE(in.endOfLine());
    }
  }
}

}  // namespace

namespace {

TEST_F(Bulk, ALoadOverMoreGroupsThanItMayHoldOpenWritesEveryGroupBackInOrder) {
  // A load holds the files it appends to open, up to a share of what the
  // process may open; under a limit of 300 open files, 400 groups are part
  // held, part opened for each write, over several rounds of what is held
  // back (70,000 records of 256 bytes).
  struct rlimit was;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &was), 0);
  struct rlimit limit = was;
  limit.rlim_cur = 300;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  std::mt19937 rnd(3);
  std::string file;
  std::vector<int16_t> order;  // the keys in order of first appearance
  std::vector<std::vector<std::string>> lines(400);
  for (int i = 0; i < 70000; ++i) {
    int16_t key = int16_t(rnd() % 400);
    char line[32];
    std::snprintf(line, sizeof line, "%6d%8d\r\n", key, i);
    file += line;
    if (lines[std::size_t(key)].empty()) order.push_back(key);
    lines[std::size_t(key)].push_back(line);
  }
  std::string want;
  for (int16_t k : order)
    for (const std::string& l : lines[std::size_t(k)]) want += l;
  e2e::writeFile("big.txt", file);
  using S = kit::GroupStore<Big, int16_t>;
  S s({&kBigLayout, [](const Big& b) { return b.key; }, kit::numberName});
  kit::LoadOutcome got = s.load("big.txt", false);
  setrlimit(RLIMIT_NOFILE, &was);
  EXPECT_EQ(got.count, 70000);
  EXPECT_FALSE(got.failed);
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))  // none left open
    EXPECT_FALSE(std::filesystem::read_symlink(e.path()).string().find(".typ") != std::string::npos) << e.path();
  int out = ::open("back.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(out, 0);
  int err = 0;
  EXPECT_TRUE(s.writeLines(out, err)) << err;
  ASSERT_EQ(::close(out), 0);
  EXPECT_EQ(e2e::readFile("back.txt"), want);
  EXPECT_FALSE(s.damaged());
  EXPECT_TRUE(console.fe.shown.empty()) << "a failure was said: " << console.fe.shown.front();
  s.removeFiles();
}

}  // namespace
