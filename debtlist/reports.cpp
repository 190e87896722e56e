// The debtor reports: students with two or more debts, groups by their
// number of debtors, and the debtors of one group or of the whole year.
#include "cp.h"
#include "debtlist.h"

#include <cstdint>
#include <iostream>
#include <string>

#include "console.h"
#include "fields.h"
#include "order.h"
#include "prompts.h"

namespace debtlist {

void StudentList() {
  // Only the debts and the places of the students are held: the students
  // are read back in their order.
  std::vector<int16_t> kz;
  std::vector<std::uint32_t> at;  // the position of each student taken among all records
  // Counts every record of the pass, taken or not, so that `at` holds places in the full sequence.
  // Debts 2, 0, 3, 2, 4, 1, 0 give kz = {2, 3, 2, 4} and at = {0, 2, 3, 4}.
  std::uint32_t seen = 0;
  if (!store.forEachAll([&](const Tstr& r) {
        const int16_t debts = r.kz;  // a packed field: copied, never bound
        if (debts >= 2) {
          kz.push_back(debts);
          at.push_back(seen);
        }
        ++seen;
      }))
    return;
  kit::clrscr();
  if (kz.empty()) {
    std::cout << "У всех студентов на потоке меньше двух задолженностей! \n"_cp;
    kit::outRes << "\nУ всех студентов на потоке меньше двух задолженностей! \n"_cp;
    kit::outRes.flush();
    return;
  }
  // The result holds indices into kz, which is moved away and must not be used afterwards. The
  // comparison says when to exchange, so `<` puts the most debts first. Equal debts may change
  // places: {2, 3, 2, 4} gives 3, 1, 2, 0.
  std::vector<std::uint32_t> order = kit::exchangeOrderOfKeys(std::move(kz), [](int16_t a, int16_t b) { return a < b; });
  // Turns indices into kz into record positions: 3, 1, 2, 0 becomes 4, 2, 3, 0 with the `at`
  // above.
  for (std::uint32_t& o : order) o = at[o];
  // Swapping with an empty vector gives the memory back before the students are read; clear()
  // would keep the capacity.
  std::vector<std::uint32_t>().swap(at);
  kit::outRes << "\nУпорядочение студентов с двумя и более долгами: \n"_cp;
  std::cout << "ФИО            Долги \n\n"_cp;
  kit::outRes << "\nФИО            Долги \n\n"_cp;
  kit::forEachInOrder(store, order, [](const Tstr& r) {
    kit::toScreenThenResult(std::string(r.fio) + "\t" + std::to_string(r.kz) + "\n");
  });
}

// Counts every group before showing anything, since the order is known only then; a failed pass
// therefore leaves no partial report.
void GroupList() {
  struct Debtors {
    long count;
    student::GroupKey g;
  };
  std::vector<Debtors> groups;
  for (int pos = 0; pos < kg(); ++pos) {
    long count = 0;
    // Adds 0 or 1 per student, so someone with four debts is still one debtor.
    if (!store.forEach(pos, [&](const Tstr& r) { count += r.kz != 0; })) return;
    groups.push_back({count, store.key(pos)});
  }
  // True means exchange, the reverse of what std::sort would make of it: counts 3, 2, 0, 1 come
  // out as 3, 2, 1, 0.
  kit::exchangeSort(groups, [](const Debtors& a, const Debtors& b) { return a.count < b.count; });
  kit::clrscr();
  kit::outRes << "\nУпорядочение групп в порядке убывания числа задолжников: \n"_cp;
  kit::toScreenThenResult("Группа     Кол-во здолжников\n\n"_cp);
  for (const Debtors& d : groups) kit::toScreenThenResult(std::string(d.g.s) + "\t\t" + std::to_string(d.count) + "\n");
}

void KolvoDoljnikov() {
  kit::NumberedChoice how;
  how.rowOffset = 4;
  how.lowest = 0;  // Enter alone (0): every group
  std::optional<int> chosen = kit::chooseNumbered(
      "Сведения по какой группе вывести?\n"
      "( Enter - по всем группам и потоку в целом )\n"_cp,
      kit::keyNames(store.registry()), how);
  if (!chosen) return;
  int n = *chosen;
  bool all = n == 0;
  kit::clrscr();
  if (all) {
    std::cout << "Информация о задолжниках каждой группы и всего потока: \n"_cp;
    kit::outRes << "\nИнформация о задолжниках каждой группы и всего потока: \n"_cp;
  } else {
    // Left unfinished on purpose: the loop's first line adds the group's name and a colon.
    std::cout << "Информация о задолжниках из "_cp;
    kit::outRes << "\nИнформация о задолжниках из "_cp;
  }
  kit::outRes.flush();
  long total = 0;
  // The typed number counts from 1 and positions from 0: choice 2 visits position 1 only, while 0
  // visits every group.
  for (int pos = all ? 0 : n - 1; pos < (all ? kg() : n); ++pos) {
    const std::string name = store.key(pos).s;
    kit::toScreenThenResult(name + ": \n");
    long count = 0;
    bool read = store.forEach(pos, [&](const Tstr& r) {
      if (r.kz == 0) return;
      ++count;
      kit::toScreenThenResult("\t" + std::string(r.fio) + " - " + std::to_string(r.kz) +
                              (r.kz == 1 ? " долг; \n"_cp : " долга; \n"_cp));
    });
    // Stops before the totals, which would be incomplete after a failed pass.
    if (!read) return;
    total += count;
    kit::toScreenThenResult("  Всего задолжников в "_cp + name + ": " + std::to_string(count) + "\n");
  }
  if (all) {
    // Written separately because only the result file's line is ended.
    std::cout << "Всего задолжников на потоке: "_cp << total;
    kit::outRes << "Всего задолжников на потоке: "_cp << total << "\n";
    kit::outRes.flush();
  }
}

}  // namespace debtlist
