// The reasons the layout's reader gives for a record it cannot read: where
// (line, column in characters) and why, naming the field; a table per kind
// of layout (fixed columns, blank-delimited words, records over lines).
#include "cp.h"
#include <gtest/gtest.h>

#include "e2e.h"
#include "layout.h"
#include "textreader.h"

namespace {

// The member sizes set the limits tested below: one of the 9 bytes of name is kept for the
// terminator, so 8 characters fit, and int16_t holds -32768 to 32767.
struct Fixed {
  char name[9];
  int16_t n;
  int16_t m;
};
// The name takes exactly ten columns, so n starts at column 11. Anything after m on the same line
// is a fault, not the start of another record.
const kit::Layout<Fixed> kFixed(
    {
        kit::col(&Fixed::name, 10).write(10).named("name"),
        kit::num(&Fixed::n).asWord().write(6).named("n"),
        kit::num(&Fixed::m).write(6).named("m"),
    },
    nullptr, true);

struct Words {
  char a[6];
  int16_t n;
};
// Here a second record may begin on the same line. The widths 5 and 3 leave no room for a blank:
// abcde and 123 would be written as abcde123, so such a pair is refused on reading.
const kit::Layout<Words> kWords(
    {
        kit::word(&Words::a).write(5).named("a"),
        kit::num(&Words::n).write(3).named("n"),
    },
    nullptr, false);
// The number may stand on a later line than the word.
const kit::Layout<Words> kOverLines(
    {
        kit::word(&Words::a).write(6).named("a"),
        kit::num(&Words::n).acrossLines().write(6).named("n"),
    },
    nullptr, false);

struct Case {
  const char* what;
  const kit::LayoutBase* layout;
  std::string text;
  // Both count from 1. The column is that of the offending value or byte: in "Bo\0t" the NUL is at
  // 3, not at the field's start.
  long line, column;
  std::string reason;  // quotation marks as < and >
};

TEST(ReadFault, EveryFaultIsSaidWithItsFieldColumnAndReason) {
  // The NUL case passes its length, 14, because a plain literal would end at the NUL. The UTF-8
  // literal is split after \xBF, or the hex escape would swallow the letters "ab".
  const Case cases[] = {
      {"a letter after a number's digits", &kFixed, "Bolt      12x 5\r\n", 1, 11, "поле <n>: не число (<12x>)"_cp},
      {"a letter for a number", &kFixed, "Bolt      1 x\r\n", 1, 13, "поле <m>: не число (<x>)"_cp},
      {"a line cut after a field", &kFixed, "Bolt      12\r\n", 1, 13, "строка обрывается после поля <n>"_cp},
      {"a text longer than its field", &kFixed, "LongLongName 1 2\n", 1, 1, "поле <name>: 10 знаков, в записи не более 8"_cp},
      {"a number above its field", &kFixed, "Bolt      40000 1\n", 1, 11, "поле <n>: число 40000 больше 32767"_cp},
      {"a number below its field", &kFixed, "Bolt      1 -32769\n", 1, 13, "поле <m>: число -32769 меньше -32768"_cp},
      {"a number of too many digits", &kFixed, "Bolt      1 1234567890123456789\n", 1, 13,
       "поле <m>: число 1234567890123456789 длиннее 18 цифр"_cp},
      {"a NUL byte", &kFixed, std::string("Bo\0t      1 2\n", 14), 1, 3, "поле <name>: байт NUL (0x00)"_cp},
      {"more after the last field", &kFixed, "Bolt      1 2 3\n", 1, 15, "после поля <m> лишнее (<3>)"_cp},
      {"the second line", &kFixed, "Bolt      1 2\r\nNut       2 y\r\n", 2, 13, "поле <m>: не число (<y>)"_cp},
      {"a word longer than its field", &kWords, "abcdefg 1", 1, 1, "поле <a>: 7 знаков, в записи не более 5"_cp},
      {"a word for a number", &kWords, "ab 1 cd x", 1, 9, "поле <n>: не число (<x>)"_cp},
      {"the file ends inside a record", &kWords, "ab 1 cd", 1, 8, "файл кончается после поля <a>"_cp},
      {"a value written into its neighbour", &kWords, "abcde 123", 1, 7,
       "поле <n>: при записи в файл значение не отделить от соседнего поля (прочитается иначе)"_cp},
      {"a number lines below its word", &kOverLines, "ab\r\n\r\n  x", 3, 3, "поле <n>: не число (<x>)"_cp},
      {"a character without a place in code page 866", &kOverLines, e2e::u8s(u8"аб 1\r\nв€ 2\r\n"), 2, 2,
       "поле <a>: символ U+20AC, которого нет в кодовой странице 866"_cp},
      {"bytes that are no UTF-8", &kOverLines, "\xEF\xBB\xBF" "ab 1\ncd\xC3 2", 2, 3,
       "поле <a>: байт C3, который не образует символа UTF-8"_cp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kit::TextReader in;
    in.openText(c.text);
    // Raw room for whichever record type the case's layout fills.
    char rec[64];
    kit::TextReader::Got g;
    long badLine = 0;
    // Good records are read past, since some faults stand in the second one: "Bolt 1 2" gives Ok,
    // then "Nut 2 y" gives Bad.
    do g = c.layout->read(in, rec, sizeof rec, badLine);
    while (g == kit::TextReader::Ok);
    // The loop also stops at the end of the text, which would mean that the fault was missed.
    ASSERT_EQ(g, kit::TextReader::Bad);
    // The line is reported twice, through the argument and in fault(), and the two must agree.
    EXPECT_EQ(badLine, c.line);
    EXPECT_EQ(in.fault().line, c.line);
    EXPECT_EQ(in.fault().column, c.column);
    EXPECT_EQ(kit::withQuotes(in.fault().reason, "<", ">"), c.reason);
  }
}

}  // namespace
