// Generates data files for the benchmark, in code page 866 with CR LF, each
// in exactly the layout its program writes back (a load and a write-back of
// the file give the same bytes as a split by group and a join):
//   gen PROGRAM N K [seed]            N records over K groups
//   gen -e OP PROGRAM N K [seed]      the lines of a file operation on that file
// PROGRAM is one of depotdb machtime gradebk examlog debtlist paysheet
// staffreg staffdir flightdb routedb attendlg. Each record's group is drawn
// at random, so every group comes back in many separated runs.
//
// With -e, OP is "del" (a deletion file: depotdb, machtime, flightdb,
// staffreg) or "mod" (a modification file: paysheet, staffreg, routedb,
// attendlg). The file holds one line for about 1% of the records, each taken
// from a record of the data file of the same N, K and seed (so each hits at
// least that record, and every record with the same key), in random order,
// then a few lines that hit nothing (an unknown number or name in a known
// group, and an unknown group). It prints on standard error what applying
// the file line by line leaves: "records R" after a deletion (the records
// left), "changed C" after a modification (the records whose written line
// differs from before).
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Letters of the code page: A-Z, a-z and the Cyrillic capitals and small letters.
std::string randomName(std::mt19937& g, std::size_t maxLen) {
  static const std::string letters = [] {
    std::string s;
    for (int c = 'A'; c <= 'Z'; ++c) s += char(c);
    for (int c = 'a'; c <= 'z'; ++c) s += char(c);
    for (int c = 0x80; c <= 0xAF; ++c) s += char(c);
    for (int c = 0xE0; c <= 0xEF; ++c) s += char(c);
    return s;
  }();
  std::uniform_int_distribution<std::size_t> len(3, maxLen), pick(0, letters.size() - 1);
  std::string s;
  std::size_t n = len(g);
  for (std::size_t i = 0; i < n; ++i) s += letters[pick(g)];
  return s;
}

// A group name of words: "ГР-<n>" (students), "Аэро<letters>" (airports).
std::string studentGroup(long k) { return "\x83\x90-" + std::to_string(k); }
std::string airport(long k) {
  std::string s = "\x80\xED\xE0\xAE";  // "Аэро"
  do {
    s += char(0x80 + k % 32);
    k /= 32;
  } while (k > 0);
  return s;
}

std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* f, ...) {
  char b[512];
  va_list a;
  va_start(a, f);
  std::vsnprintf(b, sizeof b, f, a);
  va_end(a);
  return b;
}

// One record: its key (group and what an operation names it by), the
// numbers an operation changes, and its data-file line.
struct Rec {
  std::string key;  // group and name or number, as an operation matches them
  long value[3] = {0, 0, 0};
};

struct Gen {
  std::string prog;
  long k;
  std::mt19937 g;
  std::uniform_int_distribution<long> small{0, 32767};
  long group() { return k == 1 ? 1 : std::uniform_int_distribution<long>(1, k)(g); }

  // The next record: its line (without the line end) and its key.
  std::string next(Rec& r, long i) {
    long grp = group();
    if (prog == "depotdb") {
      std::string name = randomName(g, 14);
      long art = small(g) % 10000;
      std::string firm = randomName(g, 16);
      long kolvo = small(g) % 1000, price = small(g);
      r.key = fmt("%ld %ld", grp, art);
      return fmt("%5ld%14s%5ld%16s%5ld%6ld", grp, name.c_str(), art, firm.c_str(), kolvo, price);
    }
    if (prog == "machtime") {
      std::string fio = randomName(g, 16);
      std::string shifr = fmt("%c%ld", 'A' + int(small(g) % 26), small(g) % 1000);
      long d = small(g), h1 = small(g) % 24, m1 = small(g) % 60, h2 = small(g) % 24, m2 = small(g) % 60;
      r.key = fmt("%ld %s", grp, fio.c_str());
      return fmt("%18s%2ld%7s%10s%7s%7s", fio.c_str(), grp, shifr.c_str(),
                 fmt("%02ld.%02ld.26", 1 + d % 28, 1 + d / 28 % 12).c_str(), fmt("%02ld-%02ld", h1, m1).c_str(),
                 fmt("%02ld-%02ld", h2, m2).c_str());
    }
    if (prog == "gradebk" || prog == "examlog" || prog == "debtlist") {
      std::string fio = randomName(g, prog == "examlog" ? 17 : 16);
      std::uniform_int_distribution<long> mark(0, 5);
      long m[4];
      for (long& x : m) {
        x = mark(g);
        if (x == 1) x = 0;  // marks 2 to 5, or none
      }
      return fmt("%17s%8ld%9s%5ld%5ld%5ld%5ld", fio.c_str(), 1 + i % 9999999, studentGroup(grp).c_str(), m[0], m[1],
                 m[2], m[3]);
    }
    if (prog == "paysheet") {
      std::string fio = randomName(g, 17), dl = randomName(g, 17);
      long z0 = small(g), z1 = small(g), z2 = small(g), tn = small(g);
      r.key = fmt("%ld %s", grp, fio.c_str());
      r.value[0] = z0, r.value[1] = z1, r.value[2] = z2;
      return fmt("%3ld %-17s %-17s %5ld %5ld %5ld %6ld", grp, fio.c_str(), dl.c_str(), z0, z1, z2, tn);
    }
    if (prog == "staffreg" || prog == "staffdir") {
      std::string fio = randomName(g, 15), dl = randomName(g, 14);
      long god = 1940 + small(g) % 66, oklad = small(g), tn = small(g);
      r.key = fmt("%ld %s", grp, fio.c_str());
      r.value[0] = oklad;
      return fmt("%15s%7ld%15s%5ld%7ld%7ld", fio.c_str(), grp, dl.c_str(), god, oklad, tn);
    }
    if (prog == "flightdb" || prog == "routedb") {
      std::string ap = airport(grp), name = randomName(g, 14);
      long nr = small(g) % 10000, h = small(g) % 24, m = small(g) % 60, len = small(g), kr = small(g) % 1000,
           cost = small(g);
      r.key = fmt("%s %ld", ap.c_str(), nr);
      r.value[0] = cost;
      return fmt("%12s%15s%5ld%7s%6ld%5ld%6ld", ap.c_str(), name.c_str(), nr, fmt("%02ld:%02ld", h, m).c_str(), len,
                 kr, cost);
    }
    if (prog == "attendlg") {
      std::string fio = randomName(g, 17), gr = studentGroup(grp);
      long p0 = small(g) % 17, p1 = small(g) % 17, p2 = small(g) % 17;
      r.key = fmt("%s %s", gr.c_str(), fio.c_str());
      r.value[0] = p0, r.value[1] = p1, r.value[2] = p2;
      return fmt("%17s%8ld%9s%5ld%5ld%5ld", fio.c_str(), 1 + i % 9999999, gr.c_str(), p0, p1, p2);
    }
    return {};
  }
};

const char* const kPrograms[] = {"depotdb", "machtime", "gradebk", "examlog", "debtlist", "paysheet",
                                 "staffreg", "staffdir", "flightdb", "routedb", "attendlg"};

int usage() {
  std::fprintf(stderr, "usage: gen [-e del|mod] PROGRAM N K [seed]\n");
  return 2;
}

// One line of an operation's file: the key it matches and the values it sets.
struct Line {
  std::string key;
  long set[3] = {0, 0, 0};
  long old = -1;  // staffreg: the salary a record must have
};

// Applies the operation's lines in their order to a record; true when the
// record is deleted. `r.value` takes the new values.
bool apply(const std::string& prog, const std::string& op, const std::vector<const Line*>& lines, Rec& r) {
  for (const Line* l : lines) {
    if (op == "del") return true;
    if (prog == "staffreg") {
      if (r.value[0] == l->old) r.value[0] = l->set[0];
    } else if (prog == "routedb") {
      r.value[0] = l->set[0];
    } else {
      for (int j = 0; j < 3; ++j) r.value[j] = l->set[j];
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string op;
  int a = 1;
  if (argc > 2 && std::strcmp(argv[1], "-e") == 0) {
    op = argv[2];
    a = 3;
  }
  if (argc - a < 3) return usage();
  std::string prog = argv[a];
  long n = std::atol(argv[a + 1]);
  long k = std::atol(argv[a + 2]);
  unsigned seed = argc > a + 3 ? unsigned(std::atol(argv[a + 3])) : 1u;
  if (std::find_if(std::begin(kPrograms), std::end(kPrograms), [&](const char* p) { return prog == p; }) ==
          std::end(kPrograms) ||
      n < 0 || k < 1 || k > 32767)
    return usage();
  static const char* const kDel[] = {"depotdb", "machtime", "flightdb", "staffreg"};
  static const char* const kMod[] = {"paysheet", "staffreg", "routedb", "attendlg"};
  auto in = [&](const auto& list) {
    return std::find_if(std::begin(list), std::end(list), [&](const char* p) { return prog == p; }) != std::end(list);
  };
  if (!op.empty() && !(op == "del" ? in(kDel) : op == "mod" ? in(kMod) : false)) return usage();

  static char out[1 << 16];
  std::setvbuf(stdout, out, _IOFBF, sizeof out);
  Gen gen{prog, k, std::mt19937(seed)};
  if (op.empty()) {
    for (long i = 0; i < n; ++i) {
      Rec r;
      std::string line = gen.next(r, i);
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputs("\r\n", stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
  }

  // The lines: 1% of the records, picked apart from the records' own draws.
  std::mt19937 pick(seed + 7777);
  std::uniform_int_distribution<long> hundred(0, 99), small(0, 32767);
  std::vector<Line> lines;
  std::vector<std::string> texts;
  for (long i = 0; i < n; ++i) {
    Rec r;
    gen.next(r, i);
    if (hundred(pick) != 0) continue;
    Line l;
    l.key = r.key;
    std::string t;
    std::string first = r.key.substr(0, r.key.find(' ')), rest = r.key.substr(r.key.find(' ') + 1);
    if (op == "del") {
      t = prog == "staffreg" ? first + " " + rest : r.key;  // group, then number or name
    } else if (prog == "paysheet") {
      for (int j = 0; j < 3; ++j) l.set[j] = (r.value[j] + 1 + small(pick) % 1000) % 32768;
      t = fmt("%3s %-17s%6ld%6ld%6ld", first.c_str(), rest.c_str(), l.set[0], l.set[1], l.set[2]);
    } else if (prog == "staffreg") {
      l.old = r.value[0];
      l.set[0] = (r.value[0] + 1 + small(pick) % 1000) % 32768;
      t = fmt("%s %-16s %ld %ld", first.c_str(), rest.c_str(), l.old, l.set[0]);
    } else if (prog == "routedb") {
      l.set[0] = (r.value[0] + 1 + small(pick) % 1000) % 32768;
      t = fmt("%s %ld", r.key.c_str(), l.set[0]);
    } else {  // attendlg: name in 17, group in 9, three counts
      for (int j = 0; j < 3; ++j) l.set[j] = (r.value[j] + 1 + small(pick) % 16) % 17;
      t = fmt("%17s%9s%5ld%5ld%5ld", rest.c_str(), first.c_str(), l.set[0], l.set[1], l.set[2]);
    }
    lines.push_back(l);
    texts.push_back(t);
  }
  // Shuffled together, then the lines that hit nothing.
  std::vector<std::size_t> order(lines.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), pick);
  std::map<std::string, std::vector<const Line*>> byKey;
  for (std::size_t i : order) {
    std::fputs(texts[i].c_str(), stdout);
    std::fputs("\r\n", stdout);
    byKey[lines[i].key].push_back(&lines[i]);
  }
  const char* nobody = "Nobody";
  std::string ap = airport(1), gr = studentGroup(1), unknownAp = airport(k + 1), unknownGr = studentGroup(k + 1);
  std::vector<std::string> misses;
  if (prog == "depotdb") misses = {"1 20000", "2 20001", fmt("%ld 5", k + 1)};
  if (prog == "machtime") misses = {fmt("1 %s", nobody), fmt("2 %s", nobody), fmt("%ld %s", k + 1, nobody)};
  if (prog == "flightdb") misses = {ap + " 20000", ap + " 20001", unknownAp + " 5"};
  if (prog == "staffreg" && op == "del") misses = {fmt("1 %s", nobody), fmt("2 %s", nobody), fmt("%ld %s", k + 1, nobody)};
  if (prog == "staffreg" && op == "mod")
    misses = {fmt("1 %-16s 100 200", nobody), fmt("2 %-16s 100 200", nobody), fmt("%ld %-16s 100 200", k + 1, nobody)};
  if (prog == "paysheet")
    misses = {fmt("%3d %-17s%6d%6d%6d", 1, nobody, 1, 2, 3), fmt("%3ld %-17s%6d%6d%6d", k + 1, nobody, 1, 2, 3)};
  if (prog == "routedb") misses = {ap + " 20000 100", ap + " 20001 100", unknownAp + " 5 100"};
  if (prog == "attendlg")
    misses = {fmt("%17s%9s%5d%5d%5d", nobody, gr.c_str(), 1, 2, 3),
              fmt("%17s%9s%5d%5d%5d", nobody, unknownGr.c_str(), 1, 2, 3)};
  for (const std::string& m : misses) {
    std::fputs(m.c_str(), stdout);
    std::fputs("\r\n", stdout);
  }
  if (std::fflush(stdout) != 0) return 1;

  // What the lines leave: the records again, each with the lines of its key.
  Gen again{prog, k, std::mt19937(seed)};
  long left = 0, changed = 0;
  for (long i = 0; i < n; ++i) {
    Rec r;
    again.next(r, i);
    auto it = byKey.find(r.key);
    if (it == byKey.end()) {
      ++left;
      continue;
    }
    Rec before = r;
    if (apply(prog, op, it->second, r)) continue;
    ++left;
    changed += std::memcmp(before.value, r.value, sizeof r.value) != 0;
  }
  if (op == "del")
    std::fprintf(stderr, "records %ld\n", left);
  else
    std::fprintf(stderr, "changed %ld\n", changed);
  return 0;
}
