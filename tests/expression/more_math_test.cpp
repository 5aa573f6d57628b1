#include <gtest/gtest.h>
TEST(MoreMath, P) {}
