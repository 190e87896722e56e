/*
 * Finishes an addition in two ways: a single record is stored through a callback once confirmed,
 * or a named file is loaded through the callbacks of a FileAddition, and the outcome is reported
 * on the console.
 */
#include "cp.h"
#include "addition.h"

#include "datafile.h"
#include "session.h"

namespace kit {

bool endAddition(bool confirmed, const std::function<bool()>& store, AdditionEnd end) {
  if (!confirmed) {
    if (end == AdditionEnd::ResultThenScreen) {
      toResultThenScreen("\nОтказ от добавления.\n"_cp);
    } else {
      outRes << "\nОтказ от добавления.\n"_cp;
      outRes.flush();
      if (end == AdditionEnd::KeyAfterEither) getch();
    }
    return false;
  }
  if (!store()) return false;
  if (end == AdditionEnd::ResultThenScreen) {
    toResultThenScreen("\nЗапись добавлена!\n"_cp);
  } else {
    toScreenThenResult("\nЗапись добавлена!\n"_cp);
    getch();
  }
  return true;
}

void addFromFile(const FileAddition& how) {
  std::string name = askFileName();
  // The refusal is tested first, so a refused name is not probed for reading.
  if (refuseWorkingFile(name, "дополнения"_cp) || !canRead(fsName(name))) {
    toScreenThenResult(name + " - неверное имя файла!\n"_cp);
  } else {
    outRes << how.heading;
    how.header();
    // The load echoes rows as it goes, so the heading and header come before it and the border
    // after.
    LoadOutcome added = how.load(name);
    toScreenThenResult(how.border + how.summary(added.count));
    // Zero means no line stopped the load; otherwise the count above still stands.
    if (added.badLine != 0) {  // the reason on the screen only
      outScr << readStopped("дополнения"_cp, added.badLine)
             << (added.badReason.empty() ? added.badText : added.badReason);
      outScr.flush();
      outRes << readStopped("дополнения"_cp, added.badLine) + added.badText;
      outRes.flush();
    }
  }
  getch();
}

}  // namespace kit
