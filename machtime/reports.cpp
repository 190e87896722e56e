// The read-only reports: how many visits each programmer made, to one
// machine or to all, and the machines with the largest and smallest load.
#include "cp.h"
#include <cstring>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "console.h"
#include "fields.h"
#include "machtime.h"
#include "registry.h"

namespace machtime {

void Vihods() {
  int key = kit::pickKey(
      "1. Вывод сведений по заданной ЭВМ\n"
      "2. Вывод сведений по всем ЭВМ\n"
      "Esc - выйти в главное меню"_cp,
      "12", true, true);
  if (key == kit::kEsc) return;

  int16_t tne = 0;
  if (key == '1') {
    auto chosen = ChooseEvm("Данные по какой ЭВМ просмотреть?\n"_cp, true);
    if (!chosen) return;
    tne = *chosen;
  }

  // The programmers in order of their first visit, each with its count.
  int32_t total = 0;
  std::vector<TStr1> str1;
  kit::Registry<kit::TextKey<sizeof(TStr1::fio)>> at;  // name -> its entry, by the name's bytes
  for (int pos = 0; pos < ke(); ++pos) {
    if (key == '1' && store.key(pos) != tne) continue;
    bool read = store.forEach(pos, [&](const Tstr& r) {
      ++total;
      std::size_t entry = std::size_t(at.add(r.fio));
      if (entry == str1.size()) {
        TStr1 e{};
        std::memcpy(e.fio, r.fio, sizeof e.fio);
        e.fio[sizeof e.fio - 1] = '\0';
        str1.push_back(e);
      }
      ++str1[entry].kv;
    });
    if (!read) return;
  }
  int32_t ks = int32_t(str1.size());
  kit::exchangeSort(str1, [](const TStr1& a, const TStr1& b) { return a.kv < b.kv; });

  kit::clrscr();
  std::ostringstream head;
  if (key == '1')
    head << "Сведения по ЭВМ "_cp << tne << ": \n";
  else
    head << "Сведения по всем ЭВМ: \n"_cp;
  std::ostringstream totals;
  totals << "Всего выходов на ЭВМ: "_cp << total << "\n"
         << "Разных программистов: "_cp << ks << "\n\n";
  kit::outScr << head.str() << totals.str();
  kit::outScr.flush();
  kit::outRes << "\n" << head.str() << "\n" << totals.str();
  kit::outRes.flush();

  kit::toScreenThenResult("ФИО       Кол-во выходов\n\n"_cp);
  for (const TStr1& e : str1) {
    std::ostringstream line;
    line << e.fio << '\t' << e.kv << '\n';
    kit::toScreenThenResult(line.str());
  }
  std::cout << "\n\nНажмите Enter..."_cp;
  kit::getch();
}

void VremyaZagr() {
  kit::clrscr();
  if (ke() == 0) {
    const std::string none = "Нет ни одной ЭВМ: данных о загрузке нет. \n"_cp;
    kit::outScr << none;
    kit::outScr.flush();
    kit::outRes << "\n" << none;
    kit::outRes.flush();
    return;
  }
  // Sums in 64 bits: no total wraps, and the first machine always sets the
  // minimum. Strict comparisons: of equal totals the first in registry
  // order is named.
  long long min = std::numeric_limits<long long>::max(), max = 0;
  int minAt = -1, maxAt = -1;
  for (int pos = 0; pos < ke(); ++pos) {
    long long sum = 0;
    if (!store.forEach(pos, [&](const Tstr& r) { sum += r.inter; })) return;
    if (sum < min) {
      min = sum;
      minAt = pos;
    }
    if (sum > max) {
      max = sum;
      maxAt = pos;
    }
  }
  std::ostringstream maxLine, minLine;
  if (maxAt < 0)
    maxLine << "Ни одна ЭВМ не загружена: время загрузки каждой ЭВМ - 0 минут. \n"_cp;
  else
    maxLine << "Максимальным временем загрузки обладает ЭВМ "_cp << store.key(maxAt) << ": " << max << " минут. \n"_cp;
  minLine << "Минимальным временем загрузки обладает ЭВМ "_cp << store.key(minAt) << ": " << min << " минут. \n"_cp;
  kit::outScr << maxLine.str() << minLine.str();
  kit::outScr.flush();
  kit::outRes << "\n" << maxLine.str() << "\n" << minLine.str();
  kit::outRes.flush();
}

}  // namespace machtime
