// routedb: the flights departing from a set of airports, with search,
// changes of departure times and prices, and the nearest and farthest,
// dearest and cheapest flights.
#pragma once
#include "flight.h"

namespace routedb {

using flight::Tstr;

void Prosmotr();           // '1' view an airport's flights by departure time
void Poisk();              // '2' search by name, time and price
void ModifFromKeyboard();  // '3' a time or a price changed from the keyboard
void ModifFromFile();      // '4' prices changed by a modification file
void NearFarRaces();       // '5' shortest and longest flights
void MoneyRaces();         // '6' dearest and cheapest flights

}  // namespace routedb
