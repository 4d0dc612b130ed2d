#include <gtest/gtest.h>
#include "apps/soak/soak_case.h"
namespace idle::soak { namespace { TEST(Soak, Placeholder) { EXPECT_TRUE(RunCase(1, {}).findings.empty()); } } }
