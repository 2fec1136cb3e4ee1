// Prints the time scale as the tests' C++ helpers read it from QUORVEL_TEST_TIME_SCALE (tests/support/
// TimeScale.h), for tests/app/time_scale.sh to hold the scripts' reading against. A load of 0 stands
// for an unset value: only given values are compared.
#include "support/TimeScale.h"

#include <cstdio>
#include <cstdlib>

int main()
{
    std::printf ("%g\n", quorvel::testing::timeScaleFor (std::getenv ("QUORVEL_TEST_TIME_SCALE"), 0.0));
    return 0;
}
