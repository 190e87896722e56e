#include "cp.h"
#include "depot.h"

#include <iomanip>
#include <iostream>

#include "console.h"
#include "fields.h"
#include "prompts.h"

namespace depot {

Tstr str;
kit::Registry<int16_t> sklads;

const std::vector<const char*> sh = {
    "╔══════╤════════════════╤═══════╤════════════════╤════════╤══════╗"_cp,
    "║      │                │       │                │        │      ║"_cp,
    "║  N   │ Наимен. товара │Артикул│  Изготовитель  │ Кол-во │ Цена ║"_cp,
    "║склада│                │       │                │        │      ║"_cp,
    "╠══════╪════════════════╪═══════╪════════════════╪════════╪══════╣"_cp,
    "╚══════╧════════════════╧═══════╧════════════════╧════════╧══════╝"_cp,
};

std::ostream& operator<<(std::ostream& os, const Tstr& r) {
  using std::setw;
  os << "║"_cp << setw(6) << r.ns << "│"_cp << setw(15) << r.name << " │"_cp << setw(6) << r.art << " │"_cp << setw(16)
     << r.firm << "│"_cp << setw(7) << r.kolvo << " │"_cp << setw(6) << r.price << "║"_cp << '\n';
  os.flush();
  return os;
}

std::ostream& row(std::ostream& os, const Tstr& r) { return os << r; }

void dataLine(std::ostream& os, const Tstr& r) {
  using std::setw;
  os << setw(5) << r.ns << setw(14) << r.name << setw(5) << r.art << setw(16) << r.firm << setw(5) << r.kolvo
     << setw(6) << r.price;
}

kit::TextReader::Got readRecord(kit::TextReader& in, Tstr& r) {
  using G = kit::TextReader::Got;
  using kit::low16;
  long v;
  G g = in.number(v, true);
  if (g != G::Ok) return g;
  r.ns = low16(v);
  in.column(r.name, 14);
  kit::filtr(r.name);
  if (in.number(v, false) != G::Ok) return G::Bad;
  r.art = low16(v);
  in.column(r.firm, 16);
  kit::filtr(r.firm);
  if (in.number(v, false) != G::Ok) return G::Bad;
  r.kolvo = low16(v);
  if (in.number(v, false) != G::Ok) return G::Bad;
  r.price = low16(v);
  return G::Ok;
}

kit::LoadOutcome ReadData(const std::string& fn, int show_rec) {
  return kit::loadRecords<Tstr>(
      kit::fsName(fn), str, readRecord, [] {
        kit::appendToGroup(sklads, str.ns, GetFileName, str);
        return true;
      },
      show_rec != 0, row, kit::outScr, kit::outRes);
}

void shap() { kit::shap(sh); }

kit::KeyPrompt skladPrompt(const char* first) {
  kit::KeyPrompt p;
  p.first = first;
  p.label = "Имеются склады: "_cp;
  return p;
}

std::optional<int16_t> ChooseSklad(const char* prompt) { return kit::askKey(sklads, skladPrompt(prompt)); }

void Prosmotr() {
  auto ns = ChooseSklad("Данные по какому складу просмотреть?\n"_cp);
  if (!ns) return;
  std::string fn = GetFileName(*ns);
  kit::clrscr();
  std::cout << "Склад "_cp << *ns << ": \n";
  shap();
  std::vector<Tstr> strmas = kit::readGroup(fn, str);
  kit::exchangeSort(strmas, [](const Tstr& a, const Tstr& b) { return kit::textCompare(a.name, b.name) > 0; });
  for (const Tstr& r : strmas) {
    kit::outScr << r;
    kit::outRes << r;
  }
  kit::closeTable(sh, false, true);
}


}  // namespace depot
