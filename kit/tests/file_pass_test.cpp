// Deletion and modification files applied in passes give, byte for byte,
// what applying them line by line gives: each program is run on random data
// and operation files, once as built and once as its _linebyline build (the
// same program with one line a pass, each line trying every record of its
// group, reading its files one record after another), and the two must show
// the same screens, write the same result file and the same data file, and
// end with the same status.
//
// The generated files are made for the cases a pass could get wrong:
// records sampled with replacement (duplicates and namesakes), a record hit
// by two lines, a group that does not exist, lines hitting nothing, a
// modification changed again by a later line and back, a modification to
// the same value, counts that are refused, a bad line partway (the file
// stops there) and lines of many groups interleaved. On a mismatch the case
// is cut down to fewer lines while it still differs, and the seed, the
// files and the first differing line are reported.
#include "cp.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e.h"

namespace {

using Lines = std::vector<std::string>;
using Rng = std::mt19937;

// ---- the pieces of random lines ----

int uni(Rng& g, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }
bool chance(Rng& g, int percent) { return uni(g, 0, 99) < percent; }
template <class T>
const T& pick(Rng& g, const std::vector<T>& v) {
  return v[std::size_t(uni(g, 0, int(v.size()) - 1))];
}
std::string fmt(const char* f, auto... args) {
  char buf[256];
  std::snprintf(buf, sizeof buf, f, args...);
  return buf;
}

// Groups: a few of the pool are used by the data, the others name groups
// that do not exist.
template <class T>
std::pair<std::vector<T>, std::vector<T>> splitGroups(Rng& g, std::vector<T> pool) {
  std::shuffle(pool.begin(), pool.end(), g);
  std::size_t used = std::size_t(uni(g, 2, std::min(6, int(pool.size()) - 1)));
  return {std::vector<T>(pool.begin(), pool.begin() + long(used)),
          std::vector<T>(pool.begin() + long(used), pool.end())};
}

// The data: a few distinct records, sampled with replacement into 20-150
// lines; one time in eight 2,000-4,000 lines, which the load reads in
// pieces on helper threads (the _linebyline build one record after another).
template <class Rec>
std::vector<Rec> sampled(Rng& g, const std::function<Rec()>& make) {
  std::vector<Rec> base(std::size_t(uni(g, 5, 40)));
  for (Rec& r : base) r = make();
  std::vector<Rec> data(std::size_t(chance(g, 12) ? uni(g, 2000, 4000) : uni(g, 20, 150)));
  for (Rec& r : data) r = pick(g, base);
  return data;
}

// Operation lines placed at random points of the file; a line that must come
// after another (a repeat, the next step of a chain) is placed after it.
class OpFile {
 public:
  explicit OpFile(Rng& g) : g_(g) {}
  // Places `line` after the point `after` (0: anywhere); gives its point.
  double add(std::string line, double after = 0) {
    double at = std::uniform_real_distribution<double>(after, 1.0)(g_);
    lines_.emplace_back(at, std::move(line));
    return at;
  }
  // One of the lines again, later.
  void repeatOne() {
    if (lines_.empty()) return;
    auto [at, line] = lines_[std::size_t(uni(g_, 0, int(lines_.size()) - 1))];
    add(line, at);
  }
  std::size_t size() const { return lines_.size(); }
  Lines lines() {
    std::stable_sort(lines_.begin(), lines_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Lines out;
    for (auto& l : lines_) out.push_back(l.second);
    return out;
  }

 private:
  Rng& g_;
  std::vector<std::pair<double, std::string>> lines_;
};

const std::vector<std::string> kNames = {
    "Иванов И.И."_cp,   "Петров П.П."_cp,  "Сидорова А.В."_cp, "Орлов А.А."_cp, "Козлов Д.С."_cp,
    "Смирнова Е.Н."_cp, "Морозов К.Л."_cp, "Попов Д.С."_cp,    "Ivanov I.I.",   "Орлов О.О."_cp,
};

// What the i-th line of an operation file is made for (0-99, each
// generator splits the range): the first 20 lines step through all of it,
// so that a longer file has a line of every kind.
int kind(Rng& g, int i) { return i < 20 ? i * 5 + 2 : uni(g, 0, 99); }

// One case: the data file's lines and the operation file's lines.
struct Case {
  Lines data;
  Lines ops;
};

// A bad line in every fourth file, in its later part (the lines before it
// are applied, the file stops there).
constexpr double kBadAfter = 0.4;
bool withBadLine(unsigned seed) { return seed % 4 == 1; }

// ---- the programs' operations ----

Case depotDeletion(Rng& g, unsigned seed) {
  struct R {
    int ns, art, kolvo, price;
    std::string name, firm;
  };
  const auto split = splitGroups<int>(g, {1, 2, 3, 5, 7, 9, 12, 15, 20, 31});
  const auto& groups = split.first;
  const auto& absent = split.second;
  const std::vector<int> arts = {1021, 1022, 1030, 2040, 2041, 2050, 3100, 3105, 4010};
  const std::vector<std::string> names = {"Гайка М8"_cp, "Болт М8х40"_cp, "Дрель"_cp, "Краска белая"_cp, "Anker 10"};
  const std::vector<std::string> firms = {"Метиз"_cp, "Makita", "Bosch", "Color Expert", "Текс"_cp};
  std::vector<R> data = sampled<R>(g, [&] {
    return R{pick(g, groups), pick(g, arts), uni(g, 1, 999), uni(g, 1, 9999), pick(g, names), pick(g, firms)};
  });
  Case c;
  for (const R& r : data)
    c.data.push_back(fmt("%5d%14s%5d%16s%5d%6d", r.ns, r.name.c_str(), r.art, r.firm.c_str(), r.kolvo, r.price));
  OpFile ops(g);
  int n = uni(g, 5, 60);
  for (int i = 0; int(ops.size()) < n; ++i) {
    int k = kind(g, i);
    if (k < 45) {
      const R& r = pick(g, data);
      ops.add(fmt(chance(g, 20) ? "%d   %d" : "%d %d", r.ns, r.art));
    } else if (k < 60) {
      ops.repeatOne();
    } else if (k < 70) {
      ops.add(fmt("%d %d", pick(g, absent), pick(g, arts)));
    } else {
      ops.add(fmt("%d %d", pick(g, groups), chance(g, 50) ? pick(g, arts) : uni(g, 5000, 5010)));
    }
  }
  if (withBadLine(seed))
    ops.add(chance(g, 50) ? fmt("x %d", pick(g, arts)) : fmt("%d 99999", pick(g, groups)), kBadAfter);
  c.ops = ops.lines();
  return c;
}

Case machDeletion(Rng& g, unsigned seed) {
  struct R {
    int ne;
    std::string fio, shifr, t1, t2;
    int day;
  };
  const auto split = splitGroups<int>(g, {1, 2, 3, 4, 7, 9, 12, 15, 20, 33});
  const auto& groups = split.first;
  const auto& absent = split.second;
  const std::vector<std::string> codes = {"A101", "B202", "C303", "D404", "E505"};
  const std::vector<std::string> times = {"08-30", "10-15", "9-05", "23-30", "00-15", "13-40"};
  std::vector<R> data = sampled<R>(g, [&] {
    return R{pick(g, groups), pick(g, kNames), pick(g, codes), pick(g, times), pick(g, times), uni(g, 10, 28)};
  });
  Case c;
  for (const R& r : data)
    c.data.push_back(fmt("%18s%2d%7s%10s%7s%7s", r.fio.c_str(), r.ne, r.shifr.c_str(), fmt("%02d.03.26", r.day).c_str(),
                         r.t1.c_str(), r.t2.c_str()));
  OpFile ops(g);
  int n = uni(g, 5, 60);
  for (int i = 0; int(ops.size()) < n; ++i) {
    int k = kind(g, i);
    if (k < 45) {
      const R& r = pick(g, data);
      ops.add(fmt(chance(g, 20) ? "%d   %s   " : "%d %s", r.ne, r.fio.c_str()));
    } else if (k < 60) {
      ops.repeatOne();
    } else if (k < 70) {
      ops.add(fmt("%d %s", pick(g, absent), pick(g, kNames).c_str()));
    } else {
      ops.add(fmt("%d %s", pick(g, groups), pick(g, kNames).c_str()));
    }
  }
  if (withBadLine(seed))
    ops.add(chance(g, 50) ? "x " + pick(g, kNames) : fmt("%d %-17s x", pick(g, groups), pick(g, kNames).c_str()),
            kBadAfter);
  c.ops = ops.lines();
  return c;
}

// flightdb's and routedb's flights.
struct Flight {
  std::string ap, r, time;
  int nr, len, kr, cost;
};
const std::vector<std::string> kAirports = {"Внуково"_cp,    "Pulkovo",        "Кольцово"_cp, "Толмачево"_cp,
                                            "Домодедово"_cp, "Шереметьево"_cp, "Sochi",       "Емельяново"_cp};
const std::vector<int> kFlightNumbers = {115, 117, 310, 520, 521, 1402, 1403, 1404};
const std::vector<int> kCosts = {2800, 3200, 3900, 4500, 5200};

std::vector<Flight> flights(Rng& g, const std::vector<std::string>& airports) {
  const std::vector<std::string> names = {"SU1402", "Ласточка"_cp, "Аэрофлот"_cp, "Nordavia", "Урал-Экспр"_cp};
  const std::vector<std::string> times = {"07:15", "09:30", "18:05", "21:50"};
  return sampled<Flight>(g, [&] {
    return Flight{pick(g, airports), pick(g, names),  pick(g, times), pick(g, kFlightNumbers),
                  uni(g, 100, 3000), uni(g, 50, 200), pick(g, kCosts)};
  });
}
Lines flightLines(const std::vector<Flight>& data) {
  Lines out;
  for (const Flight& f : data)
    out.push_back(fmt("%12s%15s%5d%7s%6d%5d%6d", f.ap.c_str(), f.r.c_str(), f.nr, f.time.c_str(), f.len, f.kr, f.cost));
  return out;
}

Case flightDeletion(Rng& g, unsigned seed) {
  const auto split = splitGroups<std::string>(g, kAirports);
  const auto& groups = split.first;
  const auto& absent = split.second;
  std::vector<Flight> data = flights(g, groups);
  Case c{flightLines(data), {}};
  OpFile ops(g);
  int n = uni(g, 5, 60);
  for (int i = 0; int(ops.size()) < n; ++i) {
    int k = kind(g, i);
    if (k < 45) {
      const Flight& f = pick(g, data);
      ops.add(fmt(chance(g, 20) ? "%s    %d" : "%s %d", f.ap.c_str(), f.nr));
    } else if (k < 60) {
      ops.repeatOne();
    } else if (k < 70) {
      ops.add(fmt("%s %d", pick(g, absent).c_str(), pick(g, kFlightNumbers)));
    } else {
      ops.add(fmt("%s %d", pick(g, groups).c_str(), chance(g, 50) ? pick(g, kFlightNumbers) : uni(g, 2000, 2005)));
    }
  }
  if (withBadLine(seed))
    ops.add(chance(g, 50) ? fmt("%s 11x", pick(g, groups).c_str()) : fmt("%s 70000", pick(g, groups).c_str()),
            kBadAfter);
  c.ops = ops.lines();
  return c;
}

Case routeModification(Rng& g, unsigned seed) {
  const auto split = splitGroups<std::string>(g, kAirports);
  const auto& groups = split.first;
  const auto& absent = split.second;
  std::vector<Flight> data = flights(g, groups);
  Case c{flightLines(data), {}};
  OpFile ops(g);
  int n = uni(g, 5, 60);
  for (int i = 0; int(ops.size()) < n; ++i) {
    int k = kind(g, i);
    const Flight& f = pick(g, data);
    if (k < 30) {
      ops.add(fmt("%s %d %d", f.ap.c_str(), f.nr, pick(g, kCosts)));
    } else if (k < 40) {  // to the price it has
      ops.add(fmt("%s %d %d", f.ap.c_str(), f.nr, f.cost));
    } else if (k < 50) {  // changed, changed again, and back
      double at = ops.add(fmt("%s %d %d", f.ap.c_str(), f.nr, f.cost + 100));
      at = ops.add(fmt("%s %d %d", f.ap.c_str(), f.nr, f.cost + 200), at);
      ops.add(fmt("%s %d %d", f.ap.c_str(), f.nr, f.cost), at);
    } else if (k < 62) {
      ops.repeatOne();
    } else if (k < 72) {
      ops.add(fmt("%s %d %d", pick(g, absent).c_str(), pick(g, kFlightNumbers), pick(g, kCosts)));
    } else {
      ops.add(fmt("%s %d %d", pick(g, groups).c_str(), chance(g, 50) ? pick(g, kFlightNumbers) : uni(g, 2000, 2005),
                  pick(g, kCosts)));
    }
  }
  if (withBadLine(seed)) ops.add(fmt("%s %d x", pick(g, groups).c_str(), pick(g, kFlightNumbers)), kBadAfter);
  c.ops = ops.lines();
  return c;
}

// staffreg's employees.
struct Employee {
  int no, godR, oklad, tn;
  std::string fio, dl;
};
const std::vector<int> kSalaries = {250, 270, 290, 310, 330, 350};

std::vector<Employee> employees(Rng& g, const std::vector<int>& groups) {
  const std::vector<std::string> posts = {"инженер"_cp, "техник"_cp, "бухгалтер"_cp, "программист"_cp};
  return sampled<Employee>(g, [&] {
    return Employee{pick(g, groups), uni(g, 1950, 1999), pick(g, kSalaries),
                    uni(g, 1, 99),   pick(g, kNames),    pick(g, posts)};
  });
}
Lines employeeLines(const std::vector<Employee>& data) {
  Lines out;
  for (const Employee& e : data)
    out.push_back(fmt("%-17s%d %s %d %d %d", e.fio.c_str(), e.no, e.dl.c_str(), e.godR, e.oklad, e.tn));
  return out;
}

Case staffDeletion(Rng& g, unsigned seed) {
  const auto split = splitGroups<int>(g, {1, 2, 3, 4, 5, 7, 9, 12, 15});
  const auto& groups = split.first;
  const auto& absent = split.second;
  std::vector<Employee> data = employees(g, groups);
  Case c{employeeLines(data), {}};
  OpFile ops(g);
  int n = uni(g, 5, 60);
  for (int i = 0; int(ops.size()) < n; ++i) {
    int k = kind(g, i);
    if (k < 45) {
      const Employee& e = pick(g, data);
      ops.add(fmt("%d %s", e.no, e.fio.c_str()));
    } else if (k < 60) {
      ops.repeatOne();
    } else if (k < 70) {
      ops.add(fmt("%d %s", pick(g, absent), pick(g, kNames).c_str()));
    } else {
      ops.add(fmt("%d %s", pick(g, groups), pick(g, kNames).c_str()));
    }
  }
  if (withBadLine(seed)) ops.add("x " + pick(g, kNames), kBadAfter);
  c.ops = ops.lines();
  return c;
}

Case staffModification(Rng& g, unsigned seed) {
  const auto split = splitGroups<int>(g, {1, 2, 3, 4, 5, 7, 9, 12, 15});
  const auto& groups = split.first;
  const auto& absent = split.second;
  std::vector<Employee> data = employees(g, groups);
  Case c{employeeLines(data), {}};
  auto line = [](int no, const std::string& fio, int from, int to) {
    return fmt("%d %-16s %d %d", no, fio.c_str(), from, to);
  };
  OpFile ops(g);
  int n = uni(g, 5, 60);
  for (int i = 0; int(ops.size()) < n; ++i) {
    int k = kind(g, i);
    const Employee& e = pick(g, data);
    if (k < 25) {
      ops.add(line(e.no, e.fio, e.oklad, pick(g, kSalaries)));
    } else if (k < 40) {  // 290 -> 310, then 310 -> 330, and 330 -> 290 back
      double at = ops.add(line(e.no, e.fio, e.oklad, e.oklad + 20));
      at = ops.add(line(e.no, e.fio, e.oklad + 20, e.oklad + 40), at);
      ops.add(line(e.no, e.fio, e.oklad + 40, e.oklad), at);
    } else if (k < 45) {  // to the same salary
      ops.add(line(e.no, e.fio, e.oklad, e.oklad));
    } else if (k < 58) {
      ops.repeatOne();
    } else if (k < 68) {
      ops.add(line(pick(g, absent), pick(g, kNames), pick(g, kSalaries), pick(g, kSalaries)));
    } else {
      ops.add(line(pick(g, groups), pick(g, kNames), pick(g, kSalaries), pick(g, kSalaries)));
    }
  }
  if (withBadLine(seed))
    ops.add(fmt("%d %-16s %d 40000", pick(g, groups), pick(g, kNames).c_str(), pick(g, kSalaries)), kBadAfter);
  c.ops = ops.lines();
  return c;
}

Case payModification(Rng& g, unsigned seed) {
  struct R {
    int no, zp[3], tn;
    std::string fio, dl;
  };
  const auto split = splitGroups<int>(g, {1, 2, 3, 4, 5, 6, 8, 9});
  const auto& groups = split.first;
  const auto& absent = split.second;
  const std::vector<std::string> posts = {"Инженер"_cp, "Бухгалтер"_cp, "Главный инженер"_cp, "Техник"_cp};
  const std::vector<int> pays = {9500, 11000, 12500, 13000, 14500};
  std::vector<R> data = sampled<R>(g, [&] {
    return R{pick(g, groups),
             {pick(g, pays), pick(g, pays), pick(g, pays)},
             uni(g, 1000, 3999),
             pick(g, kNames),
             pick(g, posts)};
  });
  Case c;
  for (const R& r : data)
    c.data.push_back(
        fmt("%3d %-17s %-17s%6d%6d%6d%7d", r.no, r.fio.c_str(), r.dl.c_str(), r.zp[0], r.zp[1], r.zp[2], r.tn));
  auto line = [](int no, const std::string& fio, int a, int b, int cc) {
    return fmt("%3d %-17s %d %d %d", no, fio.c_str(), a, b, cc);
  };
  OpFile ops(g);
  int n = uni(g, 5, 60);
  for (int i = 0; int(ops.size()) < n; ++i) {
    int k = kind(g, i);
    const R& r = pick(g, data);
    if (k < 35) {
      ops.add(line(r.no, r.fio, pick(g, pays), pick(g, pays), pick(g, pays)));
    } else if (k < 45) {  // to the salaries it has
      ops.add(line(r.no, r.fio, r.zp[0], r.zp[1], r.zp[2]));
    } else if (k < 60) {
      ops.repeatOne();
    } else if (k < 70) {
      ops.add(line(pick(g, absent), pick(g, kNames), pick(g, pays), pick(g, pays), pick(g, pays)));
    } else {
      ops.add(line(pick(g, groups), pick(g, kNames), pick(g, pays), pick(g, pays), pick(g, pays)));
    }
  }
  if (withBadLine(seed))
    ops.add(fmt("%3d %-17s %d x %d", pick(g, groups), pick(g, kNames).c_str(), 100, 100), kBadAfter);
  c.ops = ops.lines();
  return c;
}

Case attendModification(Rng& g, unsigned seed) {
  struct R {
    std::string fio, gr;
    int nz, p[3];
  };
  const auto split =
      splitGroups<std::string>(g, {"ИВТ-21"_cp, "ПМ-22"_cp, "ЭК-23"_cp, "ФИЗ-24"_cp, "G1", "ИВТ-22"_cp, "МАТ-1"_cp});
  const auto& groups = split.first;
  const auto& absent = split.second;
  std::vector<R> data = sampled<R>(g, [&] {
    return R{pick(g, kNames), pick(g, groups), uni(g, 210100, 210199), {uni(g, 0, 16), uni(g, 0, 16), uni(g, 0, 16)}};
  });
  Case c;
  for (const R& r : data)
    c.data.push_back(fmt("%17s%8d%9s%5d%5d%5d", r.fio.c_str(), r.nz, r.gr.c_str(), r.p[0], r.p[1], r.p[2]));
  auto line = [](const std::string& fio, const std::string& gr, int a, int b, int cc) {
    return fmt("%17s%9s%5d%5d%5d", fio.c_str(), gr.c_str(), a, b, cc);
  };
  OpFile ops(g);
  int n = uni(g, 5, 60);
  for (int i = 0; int(ops.size()) < n; ++i) {
    int k = kind(g, i);
    const R& r = pick(g, data);
    if (k < 30) {
      ops.add(line(r.fio, r.gr, uni(g, 0, 16), uni(g, 0, 16), uni(g, 0, 16)));
    } else if (k < 38) {  // to the counts it has
      ops.add(line(r.fio, r.gr, r.p[0], r.p[1], r.p[2]));
    } else if (k < 46) {  // a count above 16: refused
      ops.add(line(r.fio, r.gr, uni(g, 0, 16), uni(g, 17, 20), uni(g, 0, 16)));
    } else if (k < 60) {
      ops.repeatOne();
    } else if (k < 70) {
      ops.add(line(pick(g, kNames), pick(g, absent), 1, 1, 1));
    } else {
      ops.add(line(pick(g, kNames), pick(g, groups), uni(g, 0, 16), uni(g, 0, 16), uni(g, 0, 16)));
    }
  }
  if (withBadLine(seed))
    ops.add(fmt("%17s%9s    x    0    0", pick(g, kNames).c_str(), pick(g, groups).c_str()), kBadAfter);
  c.ops = ops.lines();
  return c;
}

// ---- the table ----

struct Operation {
  const char* name;
  const char* exe;         // the program as built
  const char* lineByLine;  // its _linebyline build
  const char* dataFile;
  const char* opFile;
  // The keys of a run; `data`: the data file's lines (paysheet views each
  // department after the modification, as it writes no data file back).
  std::function<std::string(const Lines& data)> keys;
  std::function<Case(Rng&, unsigned)> generate;
  // Texts (UTF-8) that the runs of every block of seeds show or write between them:
  // the generators reach each case they are made for.
  std::vector<const char8_t*> reached;
};

std::string fixed(const std::string& k) { return k; }

std::string payKeys(const Lines& data) {
  std::vector<int> seen;
  std::string keys = "21m.txt\n ";
  for (const std::string& l : data) {
    int no = std::atoi(l.c_str());
    if (std::find(seen.begin(), seen.end(), no) != seen.end()) continue;
    seen.push_back(no);
    keys += "1" + std::to_string(no) + "\n ";
  }
  return keys + "\x1b";
}

const std::vector<Operation>& operations() {
  static const std::vector<Operation> ops = {
      {"depotdb_deletion",
       DEPOTDB_PATH,
       DEPOTDB_LINEBYLINE,
       "goods.dat",
       "u.txt",
       [](const Lines&) { return fixed("goods.dat\n31u.txt\n \x1b"); },
       depotDeletion,
       {u8"Запись удалена!", u8"Неверный номер склада - ", u8"Неверный артикул - ", u8"Ошибка в строке "}},
      {"machtime_deletion",
       MACHTIME_PATH,
       MACHTIME_LINEBYLINE,
       "evm.dat",
       "u.txt",
       [](const Lines&) { return fixed("evm.dat\n31u.txt\n5\x1b"); },
       machDeletion,
       {u8"Запись удалена!", u8"Неверный номер ЭВМ - ", u8"Программист не найден - ", u8"Ошибка в строке "}},
      {"flightdb_deletion",
       FLIGHTDB_PATH,
       FLIGHTDB_LINEBYLINE,
       "f.dat",
       "u.txt",
       [](const Lines&) { return fixed("f.dat\n31u.txt\n \x1b"); },
       flightDeletion,
       {u8"Запись удалена!", u8"Неверное название аэропорта - ", u8"Неверный номер рейса - ", u8"Ошибка в строке "}},
      {"staffreg_deletion",
       STAFFREG_PATH,
       STAFFREG_LINEBYLINE,
       "d.dat",
       "u.txt",
       [](const Lines&) { return fixed("d.dat\n11u.txt\n \x1b"); },
       staffDeletion,
       {u8"Запись удалена!", u8"Неверный номер отдела - ", u8"Не найдено записей для удаления.", u8"Ошибка в строке "}},
      {"staffreg_modification",
       STAFFREG_PATH,
       STAFFREG_LINEBYLINE,
       "d.dat",
       "m.txt",
       [](const Lines&) { return fixed("d.dat\n41m.txt\n \x1b"); },
       staffModification,
       {u8"Модификация:", u8" - запись не найдена!", u8"Ошибка в строке "}},
      {"paysheet_modification",
       PAYSHEET_PATH,
       PAYSHEET_LINEBYLINE,
       "paysheet.dat",
       "m.txt",
       payKeys,
       payModification,
       {u8"Модификация:", u8" - такого отдела нет!", u8" - запись не найдена!", u8"Ошибка в строке "}},
      {"routedb_modification",
       ROUTEDB_PATH,
       ROUTEDB_LINEBYLINE,
       "f.dat",
       "m.txt",
       [](const Lines&) { return fixed("f.dat\n4m.txt\n \x1b"); },
       routeModification,
       {u8"Запись модифицирована!", u8"Новая цена совпадает со старой!", u8" - запись не найдена!",
        u8"Ошибка в строке "}},
      {"attendlg_modification",
       ATTENDLG_PATH,
       ATTENDLG_LINEBYLINE,
       "p.dat",
       "m.txt",
       [](const Lines&) { return fixed("p.dat\n41m.txt\n \x1b"); },
       attendModification,
       {u8"Модификация:", u8" - такой группы нет!", u8"Кол-во пропусков превышает 16!", u8" - запись не найдена!",
        u8"Ошибка в строке "}},
  };
  return ops;
}

constexpr int kBlocks = 4;          // the seeds of an operation, in blocks (one test each)
constexpr unsigned kPerBlock = 10;  // seeds in a block

// ---- running and comparing ----

std::string crLf(const Lines& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

struct Outcome {
  e2e::Run run;
  std::string result, data;
  bool resultMade = false;
};

Outcome runIn(const std::string& exe, const Operation& op, const Case& c) {
  std::string dir = e2e::tempDir();
  e2e::writeFile(dir + "/" + op.dataFile, crLf(c.data));
  e2e::writeFile(dir + "/" + op.opFile, crLf(c.ops));
  Outcome o;
  o.run = e2e::run(exe, dir, op.keys(c.data), 20);
  o.resultMade = e2e::exists(dir + "/rezult.rez");
  if (o.resultMade) o.result = e2e::readFile(dir + "/rezult.rez");
  o.data = e2e::readFile(dir + "/" + op.dataFile);
  std::filesystem::remove_all(dir);
  return o;
}

// The first line where two texts differ, both sides shown.
std::string firstDifference(const std::string& a, const std::string& b) {
  std::istringstream sa(a), sb(b);
  std::string la, lb;
  for (int n = 1;; ++n) {
    bool ga = bool(std::getline(sa, la)), gb = bool(std::getline(sb, lb));
    if (!ga && !gb) return "(same lines; the bytes differ)";
    if (!ga) la = "(end)";
    if (!gb) lb = "(end)";
    if (la != lb || ga != gb)
      return "line " + std::to_string(n) + ":\n  passes:       " + la + "\n  line by line: " + lb;
  }
}

// What differs between the two runs, or nothing.
std::string difference(const Outcome& passes, const Outcome& single) {
  std::string d;
  if (passes.run.status != single.run.status)
    d += "exit status " + std::to_string(passes.run.status) + " against " + std::to_string(single.run.status) + "\n";
  if (passes.run.screens != single.run.screens)
    d += "screens differ at " + firstDifference(passes.run.screens, single.run.screens) + "\n";
  if (passes.resultMade != single.resultMade || passes.result != single.result)
    d += "rezult.rez differs at " + firstDifference(e2e::utf8(passes.result), e2e::utf8(single.result)) + "\n";
  if (passes.data != single.data)
    d += "the data file differs at " + firstDifference(e2e::utf8(passes.data), e2e::utf8(single.data)) + "\n";
  return d;
}

std::string differenceOf(const Operation& op, const Case& c, Outcome* passesOut = nullptr) {
  auto single = std::async(std::launch::async, [&] { return runIn(op.lineByLine, op, c); });
  Outcome passes = runIn(op.exe, op, c);
  Outcome one = single.get();
  std::string d = difference(passes, one);
  if (passesOut) *passesOut = std::move(passes);
  return d;
}

// A smaller case that still differs: lines left out one at a time while it
// does (a bounded number of runs).
Case shrunk(const Operation& op, Case c) {
  int budget = 200;
  for (Lines Case::*part : {&Case::ops, &Case::data, &Case::ops}) {
    for (std::size_t i = (c.*part).size(); i-- > 0 && budget > 0;) {
      if ((c.*part).size() <= 1) break;
      Case fewer = c;
      (fewer.*part).erase((fewer.*part).begin() + long(i));
      --budget;
      if (!differenceOf(op, fewer).empty()) c = std::move(fewer);
    }
  }
  return c;
}

std::string shown(const Lines& lines) {
  std::string s;
  for (const std::string& l : lines) s += "    |" + e2e::utf8(l) + "|\n";
  return s;
}

class FilePasses : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(FilePasses, GiveWhatLineByLineGives) {
  const Operation& op = operations()[std::size_t(std::get<0>(GetParam()))];
  const unsigned first = unsigned(std::get<1>(GetParam())) * kPerBlock;
  std::vector<std::future<void>> runs;
  std::vector<std::string> failures(kPerBlock);
  std::vector<std::string> shownText(kPerBlock);  // screens and result file, UTF-8
  for (unsigned s = 0; s < kPerBlock; ++s) {
    runs.push_back(std::async(std::launch::async, [&, s] {
      unsigned seed = first + s;
      Rng g(seed * 7919u + unsigned(std::get<0>(GetParam())));
      Case c = op.generate(g, seed);
      Outcome passes;
      std::string d = differenceOf(op, c, &passes);
      shownText[s] = passes.run.screens + e2e::utf8(passes.result);
      if (passes.run.status != 0 && passes.run.status != 1)
        d += "the run did not end by itself (status " + std::to_string(passes.run.status) + "): " + passes.run.errors;
      if (d.empty()) return;
      Case small = shrunk(op, c);
      failures[s] = std::string(op.name) + ", seed " + std::to_string(seed) + ":\n" + d +
                    "  smallest case found that differs:\n" + differenceOf(op, small) + "  data file " + op.dataFile +
                    ":\n" + shown(small.data) + "  operation file " + op.opFile + ":\n" + shown(small.ops);
    }));
  }
  for (auto& r : runs) r.get();
  for (const std::string& f : failures) EXPECT_TRUE(f.empty()) << f;
  for (const char8_t* text : op.reached) {
    bool shownSomewhere = std::any_of(shownText.begin(), shownText.end(), [&](const std::string& s) {
      return s.find(e2e::u8s(text)) != std::string::npos;
    });
    EXPECT_TRUE(shownSomewhere) << op.name << ": no run of seeds " << first << "-" << first + kPerBlock - 1
                                << " showed or wrote \"" << e2e::u8s(text) << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, FilePasses,
                         ::testing::Combine(::testing::Range(0, int(operations().size())),
                                            ::testing::Range(0, kBlocks)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                           return std::string(operations()[std::size_t(std::get<0>(info.param))].name) + "_seeds" +
                                  std::to_string(std::get<1>(info.param) * int(kPerBlock));
                         });

}  // namespace
