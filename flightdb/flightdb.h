// flightdb: the flights departing from a set of airports, with route lengths
// and the flights ordered by length.
#pragma once
#include "flight.h"

namespace flightdb {

using flight::Tstr;

void Prosmotr();   // '1' view an airport's flights by name
void SumLength();  // '2' total route length of one airport or of all
void Udalenie();   // '3' delete flights
void Dop();        // '4' add flights
void Sort();       // '5' distinct flight names ordered by length

}  // namespace flightdb
