#include "failure.h"

#include <cerrno>
#include <cstring>

#include "console.h"
#include "cp.h"

namespace kit {

std::string errorText(int err) {
  switch (err) {
    case ENOSPC: return "нет места на диске"_cp;
    case EDQUOT: return "превышена дисковая квота"_cp;
    case EFBIG: return "превышен допустимый размер файла"_cp;
    case EACCES:
    case EPERM: return "нет прав доступа"_cp;
    case EROFS: return "файловая система доступна только для чтения"_cp;
    case ENOENT: return "файл не найден"_cp;
    case EISDIR: return "это папка, а не файл"_cp;
    case ELOOP: return "это символическая ссылка"_cp;
    case EIO: return "ошибка ввода-вывода"_cp;
    case EMFILE:
    case ENFILE: return "открыто слишком много файлов"_cp;
    case 0: return "неизвестная ошибка"_cp;
    default: return std::strerror(err);
  }
}

void sayFailure(const std::string& text) {
  outScr.flush();
  cputs("\n" + text + "\nНажмите любую клавишу..."_cp);
  try {
    getch();
  } catch (const InputEnded&) {
    // The run is ending: the failure stays said, and the next wait for a key
    // ends the run, so whatever the failure stopped is finished in order.
  }
}

}  // namespace kit
