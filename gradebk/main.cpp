#include "gradebk.h"

int main() { return kit::runShell(gradebk::shellConfig()); }
