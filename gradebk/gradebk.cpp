/*
 * Carries out the menu actions on the marks of one year: viewing, ordering, changing, adding,
 * deleting and averaging. The actions work through one store and share its record buffer, str:
 * while the store walks its records, sredbal reads the marks from str rather than from an
 * argument. Reports go both to the screen and to the result file. Groups are addressed by
 * position, 0 to kg() - 1, and ReadData has to fill the store before there is anything to show.
 */
#include "cp.h"
#include "gradebk.h"

#include <cstring>
#include <iomanip>
#include <iostream>
#include <string>

#include "console.h"
#include "fields.h"
#include "order.h"
#include "addition.h"
#include "prompts.h"

namespace gradebk {

using student::discip;

Store store(student::storeSetup<Tstr>());
// Must stay below store: objects of one file are initialised from top to bottom, and this
// reference is taken from it. sh may refer to a vector of another file because binding a reference
// reads nothing.
Tstr& str = store.rec();
const std::vector<const char*>& sh = student::shTitled;
const std::vector<const char*> sh1 = {
    "╔═══════════════════╤═════════╤══════════╤═════════╗"_cp, "║                   │         │          │         ║"_cp,
    "║        ФИО        │  Номер  │  Группа  │ Средний ║"_cp, "║                   │ зачетки │          │  балл   ║"_cp,
    "╠═══════════════════╪═════════╪══════════╪═════════╣"_cp, "╚═══════════════════╧═════════╧══════════╧═════════╝"_cp,
};

void shap() { kit::shap(sh); }
void shap1() { kit::shap(sh1); }

kit::LoadOutcome ReadData() { return store.load(kit::dataSource(), false); }

// Works on whatever record str holds at the moment. Marks 5, 0, 4, 0 give 9 / 2 = 4.5; with no
// mark at all the result is 0 and nothing is divided.
float sredbal() {
  float sum = 0;
  int16_t count = 0;
  for (int i = 0; i < student::kDisciplines; ++i)
    if (str.d[i] != 0) {
      sum += str.d[i];
      ++count;
    }
  return count == 0 ? 0.0f : sum / count;
}

// Unlike sredbal, a 0 lowers this average: marks 5, 4 and 0 give 3, not 4.5. A group without
// records gives 0.
float SrBalDisc(int ng, int nd) {
  float sum = 0;
  long count = 0;
  store.forEach(ng, [&](const Tstr& r) {
    sum += r.d[nd];
    ++count;
  });
  return count == 0 ? 0.0f : sum / float(count);
}

// Only the average comes from the argument; name, number and group are taken from str, so the
// caller sets str first. The widths and separators add up to 52 characters, the length of the
// borders in sh1.
std::ostream& p(std::ostream& os, float b) {
  using std::setw;
  os << "║"_cp << setw(18) << str.fio << " │"_cp << setw(8) << str.nz << " │"_cp << setw(10) << str.gr << "│"_cp << setw(8)
     << kit::formatAverage(b) << " ║"_cp << '\n';
  os.flush();
  return os;
}

void Prosmotr() {
  auto g = student::chooseGroup(store.registry(), "Студентов какой группы просмотреть?\n"_cp);
  if (!g) return;
  kit::clrscr();
  shap();
  std::optional<std::vector<Tstr>> group = store.readGroup(*g);
  if (!group) return;
  std::vector<Tstr>& strmas = *group;
  // A true result means that the pair stands in the wrong order. Records with equal names may
  // change places.
  kit::exchangeSort(strmas, student::nameAfter<Tstr>);
  for (const Tstr& r : strmas) {
    kit::showRow(r);
  }
  kit::closeTable(sh, kit::LineEnd::None);
}

// Makes two passes: the first collects one average per student, the second reads the students back
// by the sorted positions. Those positions are numbers in the first pass, so the stored records
// must not change in between.
void SortSredBal() {
  // Only the averages are held: the students are read back in their order.
  std::size_t total = 0;
  for (int g = 0; g < kg(); ++g) total += std::size_t(ks(g) > 0 ? ks(g) : 0);
  std::vector<float> bal;
  bal.reserve(total);
  bool read = store.forEachAll([&](const Tstr&) {
    if (bal.size() < total) bal.push_back(sredbal());
  });
  if (!read) return;
  std::vector<std::uint32_t> order = kit::exchangeOrderOfKeys(std::move(bal), [](float a, float b) { return a < b; });
  shap1();
  if (!kit::forEachInOrder(store, order, [](const Tstr& r) {
        // sredbal and p read str, not r, so the record has to be copied there first.
        str = r;
        float b = sredbal();
        p(kit::outScr, b);
        p(kit::outRes, b);
      }))
    return;
  kit::closeTable(sh1, kit::LineEnd::None);
}

void Modif() {
  int32_t tnz = student::askRecordBook();  // the record-book number of the student to modify
  kit::clrscr();
  kit::outRes << "Поиск студента для модификации с номером зачетки "_cp << tnz << ":\n";
  kit::outRes.flush();
  auto showRecord = [] {
    shap();
    kit::showRow(str);
    kit::closeTable(sh, kit::LineEnd::None);
  };
  int found = 0;
  for (int g = 0; g < kg(); ++g) {
    // Returning true marks the record as changed, false leaves it alone. The search goes on after
    // a match, through the remaining groups too, so students sharing a number are each asked about
    // in turn.
    std::optional<long> changed = store.update(g, [&](Tstr&) {
      if (str.nz != tnz) return false;
      kit::clrscr();
      showRecord();
      student::enterMarks(str, "\nВведите оценку по дисц. '"_cp);
      std::cout << '\n';
      showRecord();
      kit::toResultThenScreen("\nМодификация завершена!\n"_cp);
      return true;
    });
    // No value means the update failed; leaving here also avoids reporting that the student was
    // not found.
    if (!changed) return;
    found += *changed;
  }
  if (found == 0) kit::toScreenThenResult("\nТакой студент здесь не учится!\n"_cp);
}

void Dop() {
  student::typeStudent(store.registry(), str, "Введите название группы.\n"_cp, true);
  kit::addConfirmed(str, [] { return store.append(str).has_value(); }, kit::AdditionEnd::ResultThenScreen);
}

void Udalenie() {
  auto g = student::chooseGroup(store.registry(), "Выберите группу:\n"_cp);
  if (!g) return;
  kit::clrscr();
  std::cout << "Введите ФИО:\n"_cp;
  std::string tfio = kit::StdIn.line(16);  // the name of the student to delete, as typed
  student::deleteByName(store, *g, tfio);
}

void OprSredBalDiscip() {
  std::string list = "Выберите дисциплину:\n"_cp;
  for (int i = 0; i < student::kDisciplines; ++i) list += std::to_string(i + 1) + ". " + discip[i] + "\n";
  // Key '2' gives 1, the index of the second discipline in both discip and the marks array.
  int nd = kit::pickKey(list, "1234") - '1';  // the discipline chosen, from 0
  int kind = kit::pickKey(
      "заданной группы....................1\n"
      "каждой группы и всего потока.......2\n"_cp,
      "12");

  if (kind == '1') {
    auto g = student::chooseGroup(store.registry(), "Выберите группу:\n"_cp);
    if (!g) return;
    kit::clrscr();
    std::cout << "Средний балл группы "_cp << store.key(*g).s << " по дисциплине '"_cp << discip[nd] << "' равен "_cp
              << kit::formatAverage(SrBalDisc(*g, nd));
    kit::outRes << "\nСредний балл гр. "_cp << store.key(*g).s << " по дисциплине '"_cp << discip[nd] << "' равен "_cp
                << kit::formatAverage(SrBalDisc(*g, nd)) << "\n";
    kit::outRes.flush();
    return;
  }

  if (kg() == 0) {  // no year average of no groups
    kit::clrscr();
    std::cout << student::kNoGroups;
    return;
  }
  struct GroupAverage {
    float bal;
    student::GroupKey g;
  };
  std::vector<GroupAverage> bal;
  float sum = 0;
  for (int g = 0; g < kg(); ++g) {
    float b = SrBalDisc(g, nd);
    // The key is kept beside its average because sorting separates the entries from their registry
    // positions.
    bal.push_back({b, store.key(g)});
    sum += b;
  }
  kit::exchangeSort(bal, [](const GroupAverage& a, const GroupAverage& b) { return a.bal < b.bal; });
  kit::clrscr();
  std::string heading =
      std::string("Упорядочение групп по среднему баллу по дисциплине '"_cp) + discip[nd] + "':\n\nГруппа\t\tСр. балл\n\n"_cp;
  std::cout << heading;
  kit::outRes << "\n" << heading;
  for (const GroupAverage& e : bal) {
    std::string line = std::string(e.g.s) + "\t\t" + kit::formatAverage(e.bal) + "\n";
    kit::toScreenThenResult(line);
  }
  // The mean of the group averages, not of all students: groups of 3, 1 and 2 students averaging
  // 5, 2 and 2.5 give 9.5 / 3 = 3.166667, where weighting by size would give 3.666667. kg() is not
  // 0 here, thanks to the early return above.
  std::string year = kit::formatAverage(sum / kg());
  std::cout << "\nСредний балл всего потока = "_cp << year;
  kit::outRes << "Средний балл всего потока = "_cp << year << "\n";
  kit::outRes.flush();
}


}  // namespace gradebk
