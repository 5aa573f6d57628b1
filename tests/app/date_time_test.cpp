#include "app/number_text.h"

#include <gtest/gtest.h>

TEST(NumberText, Placeholder2)
{
    EXPECT_EQ(vq::numberToText(0.5), "0.5");
}
