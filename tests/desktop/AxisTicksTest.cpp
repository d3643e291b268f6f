#include <gtest/gtest.h>

#include "app/desktop/AxisTicks.h"

using namespace idletree;

// The ticks of a chart whose range is a second or two (the statistics right after the start) used
// to read "-1 -1 0 1 1".
TEST(AxisTicks, FractionalStepsKeepTheirFractionAndWholeStepsStayWhole) {
    struct Case {
        double value, step;
        const char* text;
    };
    const Case cases[] = {
        {-1.0, 0.5, "-1"},  {-0.5, 0.5, "-0.5"}, {0.5, 0.5, "0.5"},    {-0.0, 0.5, "0"},
        {-1e-17, 0.2, "0"}, {0.30000000000000004, 0.1, "0.3"},     {1500.0, 500.0, "1500"},
        {3600.0, 1000.0, "3600"}, {2e6, 1e6, "2000000"},           {-20.0, 10.0, "-20"},
    };
    for (const Case& c : cases) EXPECT_EQ(AxisTickText(c.value, c.step), c.text) << c.value << " by " << c.step;
}
