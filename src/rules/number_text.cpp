#include "rules/number_text.h"

#include <cstdio>
#include <cstdlib>

namespace core {

int ShortestRoundTrip(double v, char (&buf)[32]) {
  int n = 0;
  for (int prec = 15; prec <= 17; ++prec) {
    n = std::snprintf(buf, sizeof buf, "%.*g", prec, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return n;
}

}  // namespace core
