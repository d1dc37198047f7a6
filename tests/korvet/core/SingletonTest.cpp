/*
 * Checks that the plain singleton is built on first use, kept afterwards, and built anew after a
 * reset.
 */
#include "korvet/core/modules/Singleton.h"

#include <gtest/gtest.h>

namespace {

struct Counter : korvet::Singleton<Counter> {
    Counter() { ++constructed; }
    int value = 0;
    static inline int constructed = 0;
};

TEST(Singleton, IsCreatedOnFirstUseOnlyAndResetsToAFreshObject)
{
    Counter::ResetForTests();
    // The count is a static that outlives the object, so it is cleared by hand.
    Counter::constructed = 0;
    Counter::Instance().value = 7;
    EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
    EXPECT_EQ(Counter::Instance().value, 7);
    EXPECT_EQ(Counter::constructed, 1);

    Counter::ResetForTests();
    EXPECT_EQ(Counter::constructed, 1); // nothing is built until the next use
    EXPECT_EQ(Counter::Instance().value, 0);
    EXPECT_EQ(Counter::constructed, 2);
}

} // namespace
