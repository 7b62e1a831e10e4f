/*
 * Checks reference counting: a new object has no holders, the release that brings the count back
 * to zero deletes it, and a release below zero only lowers the count. The death counter lives
 * outside the tracked object, so a test can still read it after the delete.
 */
#include "base/TRObject.h"

#include <gtest/gtest.h>

namespace {

// Counts its own destruction so the tests can see when release deletes.
class Tracked : public TRObject {
public:
    explicit Tracked(int* deaths) : deaths(deaths) {}
    ~Tracked() override { ++*deaths; }

private:
    int* deaths;
};

TEST(TRObject, StartsWithNoHolders) {
    TRObject object;
    EXPECT_EQ(object.references(), 0);
}

TEST(TRObject, LastReleaseDeletes) {
    int deaths = 0;
    auto* object = new Tracked(&deaths);
    object->retain();
    object->retain();
    object->release();
    EXPECT_EQ(deaths, 0);
    object->release();
    EXPECT_EQ(deaths, 1);
}

TEST(TRObject, ReleaseBelowZeroDeletesNothing) {
    int deaths = 0;
    Tracked object(&deaths);
    object.release();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(object.references(), -1);
}

TEST(TRObject, BaseOperations) {
    TRObject a, b;
    EXPECT_EQ(a.compare(&b), 0);
    EXPECT_TRUE(a.matches(nullptr));
    EXPECT_TRUE(a.matches(&b));
}

} // namespace
