#include "depot.h"

int main() { return kit::runShell(depot::shellConfig()); }
