// Lines of a deletion or modification file applied in passes: what each
// line does and says, against the lines applied one by one to plain lists of
// records, and what stays when a group file fails halfway.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "filepass.h"
#include "in_folder.h"
#include "small_record.h"
#include "sys.h"

namespace {

using small_record::make;
using small_record::R;
using small_record::S;
using small_record::setup;

// A line: the group's number, the name it is for, and for a modification
// the name it gives (which may be its own, or another line's); `look` only
// looks at the record.
struct Line {
  int16_t n;
  char name[6];
  char to[6];
  bool look;
  int at;  // the line's number in its file
};

kit::Hit hitOf(kit::PassKind kind, const Line& l, R& r) {
  if (std::strcmp(r.name, l.name) != 0) return kit::Hit::None;
  if (l.look) return kit::Hit::Seen;
  if (kind == kit::PassKind::Modification) std::strcpy(r.name, l.to);
  return kit::Hit::Changed;
}

std::string said(int line, const std::vector<std::pair<R, R>>& hits) {
  std::string s = "line " + std::to_string(line) + ":";
  for (const auto& [before, after] : hits) s += std::string(" ") + before.name + ">" + after.name;
  return s + "\n";
}

using Groups = std::vector<std::vector<R>>;

// The lines one by one: each tries every record of its group as the earlier
// lines left it.
std::string oneByOne(kit::PassKind kind, const std::vector<Line>& lines, const std::vector<int16_t>& keys, Groups& g) {
  std::string log;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    std::vector<std::pair<R, R>> hits;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (keys[k] != l.n) continue;
      std::vector<R> kept;
      for (R r : g[k]) {
        R before = r;
        kit::Hit h = hitOf(kind, l, r);
        if (h != kit::Hit::None) hits.push_back({before, r});
        if (!(h == kit::Hit::Changed && kind == kit::PassKind::Deletion)) kept.push_back(r);
      }
      g[k] = kept;
    }
    log += said(int(i), hits);
  }
  return log;
}

struct Passes : InFolder {
  void TearDown() override {
    kit::setLinesPerPass(4096);
    kit::sys::calls() = kit::sys::real();
    InFolder::TearDown();
  }
};

TEST_F(Passes, GiveWhatTheLinesOneByOneGive) {
  const std::vector<int16_t> keys = {1, 2, 3, 4};
  const char* names[] = {"a", "b", "c", "d"};
  for (unsigned seed = 0; seed < 300; ++seed) {
    std::mt19937 rnd(seed);
    auto pick = [&](int n) { return int(rnd() % unsigned(n)); };
    kit::PassKind kind = seed % 2 ? kit::PassKind::Modification : kit::PassKind::Deletion;
    const std::size_t perPass[] = {1, 2, 3, 4096};
    kit::setLinesPerPass(perPass[pick(4)]);

    S store(setup());
    Groups expected(keys.size());
    for (int i = 0, n = 5 + pick(40); i < n; ++i) {
      int k = pick(int(keys.size()));
      R r = make(keys[std::size_t(k)], names[pick(4)]);  // namesakes and twins
      expected[std::size_t(store.append(r).value())].push_back(r);
    }
    std::vector<Line> lines;
    for (int i = 0, n = 1 + pick(12); i < n; ++i) {
      Line l{};
      l.n = int16_t(1 + pick(5));  // 5: no such group
      std::strcpy(l.name, names[pick(4)]);
      std::strcpy(l.to, names[pick(4)]);  // the same name now and then, and chains a>b, b>c
      l.look = pick(6) == 0;
      l.at = i;
      lines.push_back(l);
    }
    std::vector<int16_t> keyOf;  // by the groups' positions
    for (int pos = 0; pos < store.count(); ++pos) keyOf.push_back(store.key(pos));
    expected.resize(keyOf.size());
    std::string want = oneByOne(kind, lines, keyOf, expected);

    std::string got;
    Line entry{};
    kit::LinePasses<R, int16_t, Line> passes(
        store, entry,
        {.kind = kind,
         .group = [&](const Line& l) { return store.find(l.n); },
         .entryKey = [](const Line& l, std::string& k) { kit::keyText(k, l.name); },
         .recordKey = [](const R& r, std::string& k) { kit::keyText(k, r.name); },
         .hit = [&](const Line& l, R& r) { return hitOf(kind, l, r); },
         .say =
             [&](const Line& l, std::span<const kit::Touch<R>> hits) {
               std::vector<std::pair<R, R>> h;
               for (const auto& t : hits) h.push_back({t.before, t.after});
               got += said(l.at, h);
             }});
    for (const Line& l : lines) {
      entry = l;
      ASSERT_TRUE(passes.take());
    }
    ASSERT_TRUE(passes.finish());
    EXPECT_EQ(got, want) << "seed " << seed << ", " << kit::linesPerPass() << " lines a pass";
    for (int pos = 0; pos < store.count(); ++pos) {
      std::vector<R> have = store.readGroup(pos).value();
      const std::vector<R>& exp = expected[std::size_t(pos)];
      ASSERT_EQ(have.size(), exp.size()) << "seed " << seed << ", group " << keyOf[std::size_t(pos)];
      for (std::size_t i = 0; i < have.size(); ++i)
        EXPECT_EQ(std::memcmp(&have[i], &exp[i], sizeof(R)), 0) << "seed " << seed << ", group " << keyOf[std::size_t(pos)];
    }
    store.removeFiles();
  }
}

TEST_F(Passes, AFailedGroupStopsThemAndOnlyTheGroupsDoneSayWhatTheyDid) {
  S store(setup());
  for (int16_t n : {1, 2, 3})
    for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(store.append(make(n, name)));
  // The second group rewritten (the group of number 1) cannot take its new file.
  static int renames = 0;
  renames = 0;
  kit::sys::calls().renameat2 = [](int fd, const char* from, int toFd, const char* to, unsigned flags) {
    if (++renames == 2) {
      errno = EIO;
      return -1;
    }
    return kit::sys::real().renameat2(fd, from, toFd, to, flags);
  };
  std::string log;
  Line entry{};
  kit::LinePasses<R, int16_t, Line> passes(
      store, entry,
      {.kind = kit::PassKind::Deletion,
       .group = [&](const Line& l) { return store.find(l.n); },
       .entryKey = [](const Line& l, std::string& k) { kit::keyText(k, l.name); },
       .recordKey = [](const R& r, std::string& k) { kit::keyText(k, r.name); },
       .hit = [](const Line& l, R& r) { return hitOf(kit::PassKind::Deletion, l, r); },
       .say = [&](const Line& l, std::span<const kit::Touch<R>> hits) {
         log += std::to_string(l.n) + l.name + "=" + std::to_string(hits.size()) + " ";
       }});
  // Lines for groups 2, 1, 9 (none), 2, 3: group 2 is done, group 1 fails,
  // group 3 is not reached.
  for (auto [n, name] : std::vector<std::pair<int16_t, const char*>>{{2, "a"}, {1, "b"}, {9, "a"}, {2, "c"}, {3, "a"}}) {
    entry = Line{};
    entry.n = n;
    std::strcpy(entry.name, name);
    ASSERT_TRUE(passes.take());
  }
  EXPECT_FALSE(passes.finish());
  EXPECT_TRUE(passes.failed());
  EXPECT_TRUE(store.damaged());
  kit::sys::calls() = kit::sys::real();
  // Said: the line before the failed group's first line, and the later line
  // of the group done.
  EXPECT_EQ(log, "2a=1 2c=1 ");
  auto names = [&](int16_t n) {
    std::string s;
    std::vector<R> group = store.readGroup(*store.find(n)).value();
    for (const R& r : group) s += r.name;
    return s;
  };
  EXPECT_EQ(names(2), "b");    // every line applied
  EXPECT_EQ(names(1), "abc");  // as it was
  EXPECT_EQ(names(3), "abc");  // not reached
  store.removeFiles();
}

}  // namespace
