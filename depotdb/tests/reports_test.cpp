// The search, the article details and the ordering of warehouses, run through
// the whole program: what they write to the result file, and that they leave
// the data unchanged.
#include "cp.h"
#include <string>
#include <vector>

#include "depot_run.h"

namespace depot_test {
namespace {

// Warehouses 12, 3, 7 in that order. "Гайка М8" 100 x 500 stands in 12 and 7;
// the other two "Гайка М8" differ only in price (3) or quantity (7).
const std::string kGoods =
    "   12      Гайка М8 1021           Метиз  100   500\r\n"
    "   12    Болт М8х40 1022           Метиз  350     5\r\n"
    "    3         Дрель 2040       Интерскол  100   500\r\n"
    "    3      Гайка М8 1021           Метиз  100     2\r\n"
    "    7      Гайка М8 1021           Метиз  100   500\r\n"
    "    7      Гайка М8 1021          Крепеж   60   500\r\n"
    "    7    Кисть 50мм 3105    Color Expert    0   120\r\n"_cp;

class Reports : public DepotRun {
 protected:
  void SetUp() override { useData(kGoods); }

  // Runs one report and leaves; the report must not change the data.
  void report(const std::string& keysOfReport) {
    last_ = run(keysOfReport + " \x1b");
    EXPECT_EQ(data(), kGoods);
  }
  e2e::Run last_;
};

TEST_F(Reports, SearchListsEveryRecordEqualInNameQuantityAndPrice) {
  // A sixth digit is refused: 005000 typed is the price 500.
  for (const char* price : {"500", "005000"}) {
    SCOPED_TRACE(price);
    report("4" + e2e::u8s(u8"Гайка М8\n") + "100\n" + price + "\n");
    EXPECT_EQ(result(),
              "\nПоиск товара 'Гайка М8' с ценой 500, \nимеющгося на складе в кол-ве 100 шт.: \n"_cp + kHeader +
                  "║    12│       Гайка М8 │  1021 │           Метиз│    100 │   500║\n"
                  "║     7│       Гайка М8 │  1021 │           Метиз│    100 │   500║\n"_cp +
                  kBottom + "Поиск окончен. \n"_cp);
  }
  EXPECT_NE(last_.screens.find(e2e::u8s(u8"║     7│       Гайка М8 │  1021 │           Метиз│    100 │   500║\n")),
            std::string::npos);
  EXPECT_NE(last_.screens.find(e2e::u8s(u8"══╝\nПоиск окончен.")), std::string::npos);
}

TEST_F(Reports, SearchWithoutMatchWritesAnEmptyTable) {
  struct Case {
    const char8_t* name;
    const char* quantity;
    const char* price;
  };
  const Case cases[] = {
      {u8" Гайка М8", "100", "500"},  // typed names are not cleaned
      {u8"Гайка", "100", "500"},
      {u8"Гайка М8", "99", "500"},
      {u8"Гайка М8", "100", "501"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(e2e::cp(c.name) + "/" + c.quantity + "/" + c.price);
    report("4" + e2e::u8s(c.name) + "\n" + c.quantity + "\n" + c.price + "\n");
    EXPECT_EQ(result(), "\nПоиск товара '"_cp + e2e::cp(c.name) + "' с ценой "_cp + c.price +
                            ", \nимеющгося на складе в кол-ве "_cp + c.quantity + " шт.: \n"_cp + kHeader + kBottom +
                            "Поиск не увенчался успехом. \n"_cp);
  }
}

TEST_F(Reports, DetailsTotalQuantityAndValueOfAnArticle) {
  struct Case {
    const char* keys;  // article, choice, warehouse
    std::string expected;
  };
  const Case cases[] = {
      {"1021\n1",
       "Кол-во деталей с артикулом 1021 на всех складах равно 360; \n"
       "общая стоимость таких деталей составляет 130200. \n"_cp},
      // 100 x 500 does not fit 16 bits
      {"2040\n1",
       "Кол-во деталей с артикулом 2040 на всех складах равно 100; \n"
       "общая стоимость таких деталей составляет 50000. \n"_cp},
      {"9999\n1",
       "Кол-во деталей с артикулом 9999 на всех складах равно 0; \n"
       "общая стоимость таких деталей составляет 0. \n"_cp},
      // one warehouse: the quantity only; a stray key redraws the choice
      {"1021\nx27\n", "Кол-во деталей с артикулом 1021 на 7 складе равно 160. \n"_cp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    report(std::string("5") + c.keys);
    EXPECT_EQ(result(), c.expected);
  }
}

TEST_F(Reports, SortOrdersWarehousesByStockOfAnArticle) {
  struct Case {
    const char* article;
    std::string expected;
  };
  const Case cases[] = {
      // totals 100, 100, 160 in registry order: the exchange with the third
      // moves the first past the second
      {"1021",
       "Упорядочение складов по количеству товара с артикулом 1021: \n\nN склада        Кол-во\n\n"_cp
       "7\t\t160\n3\t\t100\n12\t\t100\n"},
      // held only with quantity 0: found, every warehouse listed
      {"3105",
       "Упорядочение складов по количеству товара с артикулом 3105: \n\nN склада        Кол-во\n\n"_cp
       "12\t\t0\n3\t\t0\n7\t\t0\n"},
      {"9999", "\nТовара с артикулом 9999 нет ни на одном складе! \n"_cp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.article);
    report(std::string("6") + c.article + "\n");
    EXPECT_EQ(result(), c.expected);
  }
  // the screen's copy has no blank line before it
  EXPECT_NE(last_.screens.find(e2e::u8s(u8"=== screen ===\nТовара с артикулом 9999 нет ни на одном складе!")),
            std::string::npos);
}

}  // namespace
}  // namespace depot_test
