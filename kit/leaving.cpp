#include "leaving.h"

#include "cp.h"
#include "console.h"
#include "cp866.h"
#include "failure.h"
#include "sys.h"
#include "workfiles.h"

namespace kit {

std::string Leaving::saveName() const { return s_.typedName + kSaveSuffix; }

// The records of the run under the data file's name with ".save" appended,
// in the data file's layout, when the data file itself cannot be replaced.
bool Leaving::writeSave(bool interactive) {
  std::vector<std::string> unread;
  std::string written;
  Replacement r = writeNewFile(
      cp866ToUtf8(saveName()), [&](int fd, int& err) { return s_.store->saveLines(fd, err, unread); }, written);
  if (!r.done && r.oldKept) {
    std::string text = "Не удалось записать файл "_cp + saveName() + ": "_cp + r.error + "."_cp;
    if (interactive)
      sayFailure(text);
    else
      s_.note(text);
    return false;
  }
  failed_ = true;
  std::string text = "Записи этого запуска сохранены в файле "_cp + utf8ToCp866(written) +
                     " (в формате файла данных);\nфайл данных "_cp + s_.typedName + " не заменён."_cp;
  if (!r.done) text += "\n"_cp + r.error + "."_cp;
  if (!unread.empty()) {
    std::string names;
    for (const std::string& n : unread) names += (names.empty() ? "" : ", ") + utf8ToCp866(n);
    text += "\nНе удалось прочитать рабочие файлы "_cp + names + ": их записей (от места ошибки) в нём нет."_cp;
    unread_ = unread;
  }
  s_.note(text);
  return true;
}

// The question after a second failure, or when the data file must not be
// replaced: true to leave, false back to the menu.
bool Leaving::askHowToLeave(const std::string& head) {
  for (;;) {
    clrscr();
    cputs(head + "\n\n  y - выйти, не заменяя файл данных (изменения этого запуска будут потеряны)\n"
                 "  s - записать все записи в файл "_cp +
          saveName() + " и выйти\n  n - вернуться в меню\n"_cp);
    int k = getch();
    if (k == 'y') {
      s_.note("Файл данных "_cp + s_.typedName + " не заменён; изменения этого запуска не сохранены."_cp);
      return true;
    }
    if (k == 'n') {
      s_.reopenResult();
      return false;
    }
    if (k == 's' && writeSave(true)) return true;
  }
}

// The write-back at the end of the run. True when nothing of the run is
// left to keep: the data file was written, or the run changed nothing (what
// applies is noted). False, with the reason, when the run's changes are in
// the group files only.
bool Leaving::writeBack(std::string& why) {
  struct Finishing {  // the write-back is finished whatever signal comes
    Finishing() { sys::setFinishing(true); }
    ~Finishing() { sys::setFinishing(false); }
  } finishing;
  if (s_.store->damaged() || s_.badLine) {
    failed_ = true;
    noRetry_ = true;
    why = s_.store->damaged() ? "рабочие файлы программы повреждены"_cp
                           : "он прочитан не полностью (ошибка в строке "_cp + std::to_string(s_.badLine) + ")";
    if (s_.store->changed()) return false;
    s_.note("Файл данных "_cp + s_.typedName + " не перезаписан:\n"_cp + why + ".");
    return true;
  }
  std::string changedBy = s_.dataFile->howChanged();
  if (!changedBy.empty()) {
    failed_ = true;
    noRetry_ = true;
    why = changedBy;
    if (s_.store->changed()) return false;
    s_.note("Файл данных "_cp + s_.typedName + " не перезаписан: "_cp + why + ";\nон оставлен как есть."_cp);
    return true;
  }
  why = s_.dataFile->whyReadOnly();
  if (!why.empty() && !s_.store->changed()) return true;  // nothing of the run to write
  if (why.empty()) {
    Replacement r = s_.dataFile->replace([&](int fd, int& err) { return s_.store->writeLines(fd, err); });
    if (!r.warning.empty()) {
      failed_ = true;
      s_.note("Файл данных "_cp + s_.typedName + ": "_cp + r.warning + ".");
    }
    if (r.done) return true;
    if (!r.oldKept) {  // the new file is there, only the folder's entry may not be on the disk yet
      failed_ = true;
      s_.note("Файл данных "_cp + s_.typedName + " записан, но: "_cp + r.error + ".");
      return true;
    }
    why = r.error;
    if (r.changedMeanwhile) {
      noRetry_ = true;
      if (!s_.store->changed()) {
        failed_ = true;
        s_.note("Файл данных "_cp + s_.typedName + " не перезаписан: "_cp + why + ";\nон оставлен как есть."_cp);
        return true;
      }
    }
  }
  failed_ = true;
  if (s_.store->changed()) return false;
  s_.note("Не удалось записать файл данных "_cp + s_.typedName + ": "_cp + why +
       ".\nФайл данных оставлен без изменений; записи в этом запуске не менялись."_cp);
  return true;
}

// Esc in the menu: true when the run is to end.
bool Leaving::byEsc() {
  if (!s_.writesBack) {
    if (s_.store->damaged()) failed_ = true;
    return true;
  }
  std::string why;
  if (writeBack(why)) return true;
  if (noRetry_)  // no use trying again
    return askHowToLeave("Файл данных "_cp + s_.typedName + " не перезаписан:\n"_cp + why + ".");
  if (++writeFailures_ == 1) {
    sayFailure("Не удалось записать файл данных "_cp + s_.typedName + ": "_cp + why +
               ".\nФайл данных оставлен без изменений, записи этого запуска - в рабочих файлах.\n"
               "Освободите место на диске или исправьте права доступа и снова нажмите Esc."_cp);
    s_.reopenResult();
    return false;
  }
  return askHowToLeave("Файл данных "_cp + s_.typedName + " снова не записан: "_cp + why + ".");
}

// The end of the input or a signal, after the load: the run ends as by Esc,
// with nobody left to ask; what cannot go into the data file goes into the
// ".save" file.
void Leaving::atEnd() {
  if (!s_.writesBack) {
    if (s_.store->damaged()) failed_ = true;
    return;
  }
  std::string why;
  if (writeBack(why)) return;
  s_.note("Файл данных "_cp + s_.typedName + " не записан: "_cp + why + ".");
  if (writeSave(false)) return;
  keepFiles_ = true;  // their new names are said at the end
  s_.note("Записи этого запуска остались только в рабочих файлах программы."_cp);
}

}  // namespace kit
