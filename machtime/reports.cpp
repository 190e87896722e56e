// The read-only reports: how many visits each programmer made, to one
// machine or to all, and the machines with the largest and smallest load.
#include "cp.h"
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "fields.h"
#include "order.h"
#include "machtime.h"

namespace machtime {

void Vihods() {
  int key = kit::pickKey(
      "1. Вывод сведений по заданной ЭВМ\n"
      "2. Вывод сведений по всем ЭВМ\n"
      "Esc - выйти в главное меню"_cp,
      "12", kit::OtherKey::Redraws, kit::EscKey::Leaves);
  if (key == kit::kEsc) return;

  int16_t tne = 0;  // the machine chosen; 0 with every machine
  if (key == '1') {
    auto chosen = ChooseEvm("Данные по какой ЭВМ просмотреть?\n"_cp, true);
    if (!chosen) return;
    tne = *chosen;
  }

  // The programmers in order of their first visit, each with its count;
  // held are the counts, the names are read back from the visits.
  auto inGroup = [&](int pos) { return key != '1' || store.key(pos) == tne; };
  auto nameOf = [](const Tstr& r) { return std::string_view(r.fio, strnlen(r.fio, sizeof r.fio)); };
  std::optional<std::vector<kit::Occurrence>> met = kit::distinctTexts(store, nameOf, inGroup);
  if (!met) return;
  int32_t total = 0;
  std::vector<int32_t> kv;
  kv.reserve(met->size());
  for (const kit::Occurrence& o : *met) {
    total += int32_t(o.count);
    kv.push_back(int32_t(o.count));
  }
  int32_t ks = int32_t(met->size());
  std::vector<std::uint32_t> order = kit::exchangeOrderOfKeys(std::move(kv), [](int32_t a, int32_t b) { return a < b; });
  std::vector<std::uint32_t> firstVisit(order.size());
  std::vector<int32_t> visits(order.size());  // the counts in the order shown
  for (std::size_t k = 0; k < order.size(); ++k) {
    firstVisit[k] = (*met)[order[k]].first;
    visits[k] = int32_t((*met)[order[k]].count);
  }
  met.reset();
  std::vector<std::uint32_t>().swap(order);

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
  std::size_t shown = 0;
  kit::forEachInOrder(
      store, firstVisit,
      [&](const Tstr& r) {
        std::ostringstream line;
        line << std::string_view(r.fio, strnlen(r.fio, sizeof TStr1{}.fio - 1)) << '\t' << visits[shown++]
             << '\n';
        kit::toScreenThenResult(line.str());
      },
      kit::kReadBackBytes, inGroup);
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
