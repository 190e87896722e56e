// Whole runs on data, addition and deletion files in UTF-8 as well as in
// code page 866: each data file is written back in its own encoding, and the
// result file of a run follows the data file.
#include "cp.h"
#include <string>

#include "cp866.h"
#include "depot_run.h"

namespace depot_test {
namespace {

const std::string kBom = kit::kUtf8Bom;

// Code page 866 text in one of the three forms of a file.
enum class Form { Cp866, Utf8, Utf8Bom };
// The text is given in code page 866 and converted here. A mark is put in front at every call with
// Utf8Bom, so the contents of a file must be joined first and passed in one call, or a second mark
// would land in the middle.
std::string in(Form f, const std::string& cp866) {
  if (f == Form::Cp866) return cp866;
  return (f == Form::Utf8Bom ? kBom : "") + e2e::utf8(cp866);
}

// The rows already have the widths of the write-back, 5, 14, 5, 16, 5 and 6 characters and CR LF,
// so a kept record can be compared byte for byte.
const std::string kGaika = "   12      Гайка М8 1021           Метиз  500     2\r\n"_cp;
const std::string kBolt = "   12    Болт М8х40 1022           Метиз  350     5\r\n"_cp;
const std::string kDrel = "    3         Дрель 2040       Интерскол    7  3200\r\n"_cp;
const std::string kPerf = "    3    Перфоратор 2041          Makita    4  8900\r\n"_cp;

class Encodings : public DepotRun {
 protected:
  std::string rawResult() const { return e2e::readFile(dir + "/rezult.rez"); }
};

TEST_F(Encodings, EachFileIsReadInItsEncodingAndTheDataFileWrittenBackInItsOwn) {
  // View warehouse 12, add from a file, delete from a file, leave.
  const std::string keys = "112\n " "22dop.txt\n " "31udal.txt\n " "\x1b";
  useData(kGaika + kBolt + kDrel);
  put("dop.txt", kPerf);
  // Article 1022 of warehouse 12 is kBolt, the one row missing from the expected data below. kPerf
  // joins kDrel, as both belong to warehouse 3.
  put("udal.txt", "12 1022\r\n");
  run(keys);
  // This result serves as the model for the UTF-8 runs: converted by in(), it must equal theirs to
  // the byte, mark included.
  const std::string cpResult = rawResult();
  ASSERT_EQ(data(), kGaika + kDrel + kPerf);
  ASSERT_NE(cpResult.find("║    12│     Болт М8х40 │  1022 │           Метиз│    350 │     5║\r\n"_cp), std::string::npos);
  ASSERT_NE(cpResult.find("Дополнено записей: 1."_cp), std::string::npos);
  ASSERT_NE(cpResult.find("Запись удалена!"_cp), std::string::npos);

  for (Form f : {Form::Utf8, Form::Utf8Bom}) {
    SCOPED_TRACE(f == Form::Utf8 ? "UTF-8" : "UTF-8 with a byte-order mark");
    useData(in(f, kGaika + kBolt + kDrel));
    put("dop.txt", in(f, kPerf));
    put("udal.txt", in(f, "12 1022\r\n"));
    run(keys);
    EXPECT_EQ(data(), in(f, kGaika + kDrel + kPerf));
    EXPECT_EQ(rawResult(), in(f, cpResult));
  }
}

TEST_F(Encodings, AnAdditionFileInTheOtherEncodingChangesNeitherTheDataFileNorTheResultFile) {
  struct Case {
    const char* what;
    std::string data;
    std::string addition;
    std::string after;  // the data file written back
  };
  // ASCII bytes are the same in both encodings, so this data file gives no hint of its own, and
  // the Cyrillic row added to it is expected in code page 866.
  const std::string latin = "    7          Bolt 1050            Acme  900     1\r\n";
  const Case cases[] = {
      {"code page 866 data, a UTF-8 addition", kGaika, in(Form::Utf8Bom, kPerf), kGaika + kPerf},
      {"UTF-8 data, a code page 866 addition", in(Form::Utf8, kGaika), kPerf, in(Form::Utf8, kGaika + kPerf)},
      {"ASCII data is code page 866 as ever", latin, in(Form::Utf8, kPerf), latin + kPerf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    useData(c.data);
    put("dop.txt", c.addition);
    run("22dop.txt\n \x1b");
    EXPECT_EQ(data(), c.after);
    std::string rowPerf = "║     3│     Перфоратор │  2041 │          Makita│      4 │  8900║\r\n"_cp;
    // The result row is looked for in the encoding of the data file, not of the addition. The
    // UTF-8 case holds converted bytes, which differ from both kGaika and latin, and so takes the
    // converted row.
    EXPECT_NE(rawResult().find(c.data == kGaika || c.data == latin ? rowPerf : e2e::utf8(rowPerf)), std::string::npos);
  }
}

TEST_F(Encodings, ACharacterOutsideTheCodePageIsSaidWithItsLineAndNothingIsLost) {
  const std::string bad = e2e::u8s(u8"   12       Бокс €5 1030           Метиз    1   100\r\n");
  // The bad line stands second, so one record is read before it and kDrel after it is not reached.
  // A rewrite from the loaded records would lose both lines.
  const std::string data = in(Form::Utf8, kGaika) + bad + in(Form::Utf8, kDrel);
  useData(data);
  e2e::Run r = run(" \x1b", 1);  // a bad line is a reported failure
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Ошибка в строке 2 файла данных: загрузка прервана, прочитано записей: 1.\n"
                                    u8"В строке 2 стоит символ U+20AC, которого нет в кодовой странице 866.\n")),
            std::string::npos)
      << r.screens;
  EXPECT_EQ(this->data(), data);  // not rewritten

  useData(in(Form::Utf8, kGaika));
  put("dop.txt", in(Form::Utf8, kPerf) + bad);
  run("22dop.txt\n \x1b");
  EXPECT_NE(rawResult().find(e2e::u8s(u8"Дополнено записей: 1. \r\nОшибка в строке 2 файла дополнения: чтение прекращено.\r\n"
                                      u8"В строке 2 стоит символ U+20AC, которого нет в кодовой странице 866.\r\n")),
            std::string::npos)
      << rawResult();
  // The row before the bad line of the addition stays added and is written back.
  EXPECT_EQ(this->data(), in(Form::Utf8, kGaika + kPerf));
}

}  // namespace
}  // namespace depot_test
