/*
 * Exercises an array that keeps its elements in compare order for as long as its sorted flag is
 * set. In that state add inserts at the right place and find can search by halving. Appending out
 * of order clears the flag; add then stores at the end and find has to scan, until setSorted(true)
 * or sort puts the elements in order again. Lookups use a probe element on the stack that carries
 * the wanted key.
 */
#include "base/TRSortedArray.h"

#include "ArrayItems.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SortedArrayTest : public ::testing::Test {
protected:
    // The new item has no holder yet, so it must go into the array, whose release then destroys
    // it. The scale stretches the result of the item's compare.
    ArrayItem* make(int key, int scale = 1) {
        auto* item = new ArrayItem(key, &deaths);
        item->setScale(scale);
        return item;
    }

    void addAll(const std::vector<int>& keys, int scale = 1) {
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // with the items stored so far.
        for (int key : keys)
            ASSERT_TRUE(array.add(make(key, scale)));
    }

    void appendAll(const std::vector<int>& keys) {
        for (int key : keys)
            ASSERT_TRUE(array.append(make(key)));
    }

    std::vector<int> keys() const {
        std::vector<int> seen;
        for (int i = 0; i < array.count(); ++i)
            seen.push_back(static_cast<ArrayItem*>(array.at(i))->key());
        return seen;
    }

    int find(int key) const {
        const ArrayItem probe(key);
        return array.find(&probe);
    }

    // Declared before the array because the elements released by the array's destructor still
    // count their deaths here.
    int deaths = 0;
    TRSortedArray array;
};

TEST_F(SortedArrayTest, StartsSortedAndEmpty) {
    EXPECT_TRUE(array.isSorted());
    EXPECT_EQ(array.count(), 0);
    EXPECT_EQ(array.capacity(), 5);
    EXPECT_EQ(find(1), -1);
}

TEST_F(SortedArrayTest, AddInsertsInOrder) {
    addAll({5, 1, 3});
    EXPECT_EQ(keys(), (std::vector<int>{1, 3, 5}));
    ArrayItem* four = make(4);
    array.add(four);
    EXPECT_EQ(array.indexOf(four), 2);
    EXPECT_EQ(four->references(), 1);
    EXPECT_EQ(keys(), (std::vector<int>{1, 3, 4, 5}));
}

TEST_F(SortedArrayTest, AddOfNullStoresNothing) {
    EXPECT_FALSE(array.add(nullptr));
    EXPECT_FALSE(array.append(nullptr));
    EXPECT_TRUE(array.isSorted());
    EXPECT_EQ(array.count(), 0);
}

TEST_F(SortedArrayTest, FindByBinarySearch) {
    addAll({1, 3, 5});
    struct Case {
        int key;
        int index;
    };
    // The misses lie below the first key, in both gaps and above the last key, so the search has
    // to end properly on either side.
    const Case cases[] = {{1, 0}, {3, 1}, {5, 2}, {0, -1}, {2, -1}, {4, -1}, {6, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(find(c.key), c.index);
    }
    EXPECT_EQ(array.find(nullptr), -1);
    const ArrayItem three(3);
    EXPECT_EQ(array.findObject(&three), array.at(1));
}

TEST_F(SortedArrayTest, FindReturnsTheFirstOfEqualElements) {
    struct Case {
        std::vector<int> keys;
        int key;
        int index;
    };
    // A search by halving can land in the middle of a run of equal keys and must then walk back to
    // its start. In the first row the middle index 2 already holds a 7, yet the answer is 1. The
    // other rows put the run at the very start and at the very end.
    const Case cases[] = {
        {{1, 7, 7, 7, 9}, 7, 1},
        {{7, 7, 7, 7, 7, 7, 7, 7}, 7, 0},
        {{1, 2, 3, 4, 5, 6, 9, 9}, 9, 6},
    };
    for (const Case& c : cases) {
        TRSortedArray local;
        for (int key : c.keys)
            local.add(new ArrayItem(key));
        const ArrayItem probe(c.key);
        EXPECT_EQ(local.find(&probe), c.index);
    }
}

TEST_F(SortedArrayTest, EqualItemGoesBeforeTheEqualElementMetFirst) {
    addAll({7, 7, 7});
    ArrayItem* newcomer = make(7);
    // The order among equal items is not the order of arrival: the newcomer lands in front of the
    // middle 7, at index 1, with one older 7 before it and two behind.
    array.add(newcomer);
    // The search meets the middle element first.
    EXPECT_EQ(array.indexOf(newcomer), 1);
    EXPECT_EQ(array.count(), 4);
}

TEST_F(SortedArrayTest, CompareResultsBeyondOneCountByTheirSign) {
    // Elements whose compare answers a scaled key difference must still order and find.
    for (int scale : {1, 2, 1000, 1 << 30}) {
        SCOPED_TRACE(scale);
        TRSortedArray local;
        for (int key : {8, 3, 5, 1, 9, 3, 7}) {
            auto* item = new ArrayItem(key);
            item->setScale(scale);
            local.add(item);
        }
        std::vector<int> seen;
        for (int i = 0; i < local.count(); ++i)
            seen.push_back(static_cast<ArrayItem*>(local.at(i))->key());
        EXPECT_EQ(seen, (std::vector<int>{1, 3, 3, 5, 7, 8, 9}));
        const ArrayItem seven(7), three(3), four(4);
        EXPECT_EQ(local.find(&seven), 4);
        EXPECT_EQ(local.find(&three), 1);
        EXPECT_EQ(local.find(&four), -1);
        // Clearing the flag first makes the next call sort again, so the sort is also checked with
        // the scaled results.
        local.setSorted(false);
        local.setSorted(true);
        EXPECT_EQ(local.find(&three), 1);
    }
}

TEST_F(SortedArrayTest, AppendLeavesOrderAndSearchesLinearly) {
    appendAll({5, 1, 3});
    EXPECT_FALSE(array.isSorted());
    EXPECT_EQ(keys(), (std::vector<int>{5, 1, 3}));
    // A binary search would step past 5 after meeting 1 in the middle.
    EXPECT_EQ(find(5), 0);
    EXPECT_EQ(find(3), 2);
    // While unsorted, add appends as well.
    array.add(make(2));
    EXPECT_EQ(keys(), (std::vector<int>{5, 1, 3, 2}));
}

TEST_F(SortedArrayTest, SetSortedRestoresOrder) {
    appendAll({5, 1, 3, 1});
    array.setSorted(true);
    EXPECT_TRUE(array.isSorted());
    EXPECT_EQ(keys(), (std::vector<int>{1, 1, 3, 5}));
    EXPECT_EQ(find(5), 3);
    EXPECT_EQ(find(1), 0);
    array.add(make(4));
    EXPECT_EQ(keys(), (std::vector<int>{1, 1, 3, 4, 5}));
}

TEST_F(SortedArrayTest, SetSortedFalseOnlyClearsTheFlag) {
    addAll({2, 1});
    array.setSorted(false);
    EXPECT_FALSE(array.isSorted());
    // The elements are in order at this point, but with the flag clear the 0 still goes to the
    // end.
    array.add(make(0));
    EXPECT_EQ(keys(), (std::vector<int>{1, 2, 0}));
}

TEST_F(SortedArrayTest, SortOrdersManyElements) {
    std::vector<int> shuffled;
    // 7919 shares no factor with 500, so the remainders run through 0 to 499 once each, in mixed
    // order (0, 419, 338 and so on). After sorting, each key therefore equals its index.
    for (int i = 0; i < 500; ++i)
        shuffled.push_back((i * 7919) % 500);
    appendAll(shuffled);
    array.sort();
    EXPECT_TRUE(array.isSorted());
    for (int i = 0; i < array.count(); ++i)
        ASSERT_EQ(static_cast<ArrayItem*>(array.at(i))->key(), i);
    EXPECT_EQ(find(250), 250);
}

TEST_F(SortedArrayTest, GrowsByDoublingWithoutTheAppendLimit) {
    // Ascending keys land at the end, so this stays cheap.
    int key = 0;
    // One element more than the 40960 at which the plain array stops. The capacity goes on
    // doubling from 5, and the fourteenth doubling gives 81920.
    while (array.count() < 40961)
        ASSERT_TRUE(array.add(make(key++)));
    EXPECT_EQ(array.capacity(), 81920);
    EXPECT_EQ(find(40960), 40960);
}

TEST_F(SortedArrayTest, RemoveKeepsTheOrder) {
    addAll({4, 2, 6, 8});
    // The array holds 2, 4, 6, 8 here, so index 1 is the 4.
    array.remove(array.at(1));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(keys(), (std::vector<int>{2, 6, 8}));
    EXPECT_EQ(find(6), 1);
    array.removeAll();
    // One death from the single remove and three from removeAll.
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(find(6), -1);
}

} // namespace
