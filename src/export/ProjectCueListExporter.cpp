#include "export/SameMusicalValue.h"

#include <cmath>

namespace quorvel
{

bool sameMusicalValue (double a, double b)
{
    return std::abs (a - b) < 0.000001;
}

} // namespace quorvel
