/*
 * Loads student records into group files, refusing those with a wrong mark and counting the debts
 * of the rest, and shows one group sorted by name. The store is built with acceptRead as its
 * check, so ReadData only passes the source on. Prosmotr then reads a chosen group back from that
 * same store.
 */
#include "cp.h"
#include "debtlist.h"

#include <iostream>

#include "console.h"
#include "fields.h"
#include "prompts.h"

namespace debtlist {

namespace {

// 0 passes, since it stands for no mark.
bool wrongMark(int16_t m) { return m == 1 || m > 5; }

// The check of every record a load reads. Its group is registered (and its
// group file made) before the marks are examined, so a refused record still
// leaves its group in the lists.
bool acceptRead(Tstr& r) {
  if (!store.ensureGroup(student::groupOf(r))) return false;
  for (int i = 0; i < student::kDisciplines; ++i) {
    // The first wrong mark ends the check, while markNote goes on to list them all.
    if (!wrongMark(r.d[i])) continue;
    std::cout << "Неверная оценка:\n"_cp;
    kit::outScr << r;
    std::cout << "Запись игнорируется!\n"_cp;
    kit::outRes << "Неверная оценка:\n"_cp << r << "Запись игнорируется!\n"_cp;
    kit::outRes.flush();
    kit::getch();
    return false;
  }
  // Counted only once all marks have passed.
  r.kz = debts(r);
  return true;
}

}  // namespace

std::string markNote(const Tstr& r) {
  std::string note;
  for (int i = 0; i < student::kDisciplines; ++i)
    if (wrongMark(r.d[i]))
      note += (note.empty() ? "" : ", ") + std::string("неверная оценка "_cp) + std::to_string(r.d[i]) + " (" +
              student::discip[i] + ")";
  return note.empty() ? note : note + ": при загрузке запись пропускается"_cp;
}

Store store(student::storeSetup<Tstr>(acceptRead));
// Bound to the store's own buffer, so it has to be defined after store.
Tstr& str = store.rec();
const std::vector<const char*>& sh = student::shBoxed;

void shap() { kit::shap(sh); }

// Marks 0, 2, 5, 3 give 2.
int16_t debts(const Tstr& r) {
  int16_t n = 0;
  for (int i = 0; i < student::kDisciplines; ++i)
    if (r.d[i] == 0 || r.d[i] == 2) ++n;
  return n;
}

kit::LoadOutcome ReadData(const kit::FileSource& src, int show_rec) {
  return store.load(src, show_rec != 0);
}

void Prosmotr() {
  auto g = student::chooseGroup(store.registry(), "Студентов какой группы просмотреть?\n"_cp);
  if (!g) return;
  std::optional<std::vector<Tstr>> group = store.readGroup(*g);
  if (!group) return;
  std::vector<Tstr>& strmas = *group;
  kit::clrscr();
  std::cout << store.key(*g).s << ": \n";
  kit::outRes << "\n" << store.key(*g).s << ": \n";
  // Sorts the vector in memory.
  kit::exchangeSort(strmas, student::nameAfter<Tstr>);
  kit::showTable(sh, strmas, kit::LineEnd::None);
}

}  // namespace debtlist
