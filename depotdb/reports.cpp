// The read-only reports over all warehouses: search, article details and the
// warehouses ordered by stock of one article.
#include "cp.h"
#include <cstring>
#include <iostream>
#include <sstream>
#include <utility>
#include <vector>

#include "console.h"
#include "depot.h"
#include "fields.h"
#include "prompts.h"

namespace depot {

void Poisk() {
  kit::clrscr();
  std::cout << "\nВведите наименование товара для поиска:\n"_cp;
  std::string tname = kit::Cin.line(14);  // used as typed: stored names are cleaned, this one is not

  kit::clrscr();
  std::cout << "Введите требуемое кол-во на складе: \n"_cp;
  int16_t tkolvo = kit::ReadNum16AtCursor();  // the quantity in stock searched for

  kit::clrscr();
  std::cout << "Введите требуемую цену: \n"_cp;
  int16_t tprice = kit::ReadNum16AtCursor();  // the price searched for

  kit::clrscr();
  std::ostringstream head;
  head << "\nПоиск товара '"_cp << tname << "' с ценой "_cp << tprice << ", \nимеющгося на складе в кол-ве "_cp << tkolvo
       << " шт.: \n"_cp;
  kit::toResultThenScreen(head.str());
  shap();

  int found = 0;
  bool read = store.forEachAll([&](const Tstr& r) {
    if (std::strcmp(r.name, tname.c_str()) == 0 && r.kolvo == tkolvo && r.price == tprice) {
      kit::showRow(r);
      ++found;
    }
  });
  if (!read) return;

  kit::toResultThenScreen(std::string(sh.back()) + "\n");
  kit::toResultThenScreen(found == 0 ? "Поиск не увенчался успехом. \n"_cp : "Поиск окончен. \n"_cp);
}

void Details() {
  kit::clrscr();
  std::cout << "Введите артикул: "_cp;
  int16_t tart = kit::ReadNum16AtCursor();  // the article asked for

  int choice = kit::pickKey(
      "1. Выводить сведения по всем складам\n"
      "2. Выводить сведения по заданному складу\n"_cp,
      "12");

  int16_t tns = 0;  // the warehouse chosen; 0 with every warehouse
  if (choice == '2') {
    auto chosen = ChooseSklad("Введите номер склада: \n"_cp);
    if (!chosen) return;
    tns = *chosen;
  }

  kit::clrscr();
  long total = 0;  // sums over many records do not wrap
  long sum = 0;
  for (int pos = 0; pos < ks(); ++pos) {
    if (choice == '2' && store.key(pos) != tns) continue;
    bool read = store.forEach(pos, [&](const Tstr& r) {
      if (r.art != tart) return;
      total += r.kolvo;
      sum += long(r.kolvo) * r.price;
    });
    if (!read) return;
  }

  std::ostringstream out;
  out << "Кол-во деталей с артикулом "_cp << tart;
  if (choice == '1')
    out << " на всех складах равно "_cp << total << "; \n"
        << "общая стоимость таких деталей составляет "_cp << sum << ". \n";
  else
    out << " на "_cp << tns << " складе равно "_cp << total << ". \n";
  kit::toScreenThenResult(out.str());
}

void Sort() {
  kit::clrscr();
  std::cout << "Введите артикул: "_cp;
  int16_t tart = kit::ReadNum16AtCursor();  // the article asked for

  // (warehouse, its total of the article), in registry order
  std::vector<std::pair<int16_t, long>> totals;
  totals.reserve(std::size_t(ks()));
  int held = 0;
  for (int pos = 0; pos < ks(); ++pos) {
    long total = 0;
    bool read = store.forEach(pos, [&](const Tstr& r) {
      if (r.art != tart) return;
      total += r.kolvo;
      ++held;
    });
    if (!read) return;
    totals.emplace_back(store.key(pos), total);
  }

  kit::clrscr();
  if (held == 0) {
    std::ostringstream msg;
    msg << "Товара с артикулом "_cp << tart << " нет ни на одном складе! \n"_cp;
    kit::outScr << msg.str();
    kit::outScr.flush();
    kit::outRes << "\n" << msg.str();
    kit::outRes.flush();
    return;
  }

  kit::exchangeSort(totals, [](const auto& at_i, const auto& at_k) { return at_i.second < at_k.second; });

  std::ostringstream head;
  head << "Упорядочение складов по количеству товара с артикулом "_cp << tart << ": \n\n"
       << "N склада        Кол-во\n\n"_cp;
  kit::toScreenThenResult(head.str());
  for (const auto& [ns, total] : totals) {
    std::ostringstream line;
    line << ns << "\t\t" << total << "\n";
    kit::toScreenThenResult(line.str());
  }
}

}  // namespace depot
