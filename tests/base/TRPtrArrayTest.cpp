/*
 * Exercises an array that holds a counted reference to its elements: growth, removal, lookup by
 * value and by identity, and elements whose destructors call back into the array. The fixture's
 * elements start without holders, so adding one makes the array its sole owner and removing it
 * destroys it, which the fixture's counter records. Elements on the stack are retained by the test
 * first, and must leave the array before they go out of scope.
 */
#include "base/TRPtrArray.h"

#include "ArrayItems.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An array with a few heap elements that only the array holds.
class PtrArrayTest : public ::testing::Test {
protected:
    // The returned pointer is borrowed: the array has the one reference, so the pointer dangles as
    // soon as the array lets the element go, unless the test retains it.
    ArrayItem* addNew(int key) {
        auto* item = new ArrayItem(key, &deaths);
        array.add(item);
        return item;
    }

    std::vector<int> keys() const {
        std::vector<int> seen;
        for (int i = 0; i < array.count(); ++i)
            seen.push_back(static_cast<ArrayItem*>(array.at(i))->key());
        return seen;
    }

    // Declared before the array so that it is destroyed after it: elements still stored at the end
    // of a test add to this counter while the array's destructor releases them.
    int deaths = 0;
    TRPtrArray array;
};

TEST_F(PtrArrayTest, GrowsByDoubling) {
    struct Case {
        int adds;
        int capacity;
    };
    // The capacity starts at 5 and doubles when an add finds no free slot: the 6th add gives 10,
    // the 11th 20, the 21st 40 and the 41st 80.
    const Case cases[] = {{0, 5}, {5, 5}, {6, 10}, {10, 10}, {11, 20}, {21, 40}, {41, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adds);
        TRPtrArray grown;
        ArrayItem item;
        item.retain(); // the test's own hold, so the array's releases never delete it
        for (int i = 0; i < c.adds; ++i)
            ASSERT_TRUE(grown.add(&item));
        EXPECT_EQ(grown.count(), c.adds);
        EXPECT_EQ(grown.capacity(), c.capacity);
        // The item is declared after the array and so is destroyed before it. Without this call
        // the array's destructor would release an object that is already gone.
        grown.removeAll();
    }
}

TEST_F(PtrArrayTest, AddRetainsAndKeepsOrder) {
    ArrayItem* first = addNew(1);
    addNew(2);
    addNew(3);
    EXPECT_EQ(first->references(), 1);
    EXPECT_EQ(keys(), (std::vector<int>{1, 2, 3}));
}

TEST_F(PtrArrayTest, AddOfNullStoresNothing) {
    addNew(1);
    EXPECT_FALSE(array.add(nullptr));
    EXPECT_EQ(array.count(), 1);
    EXPECT_EQ(array.capacity(), 5);
}

TEST_F(PtrArrayTest, AtOutsideTheElementsIsNull) {
    addNew(1);
    addNew(2);
    EXPECT_EQ(array.at(-1), nullptr);
    EXPECT_EQ(array.at(2), nullptr);
    EXPECT_EQ(array.at(4), nullptr);
    EXPECT_EQ(array.at(1000), nullptr);
    EXPECT_NE(array.at(1), nullptr);
}

TEST_F(PtrArrayTest, StopsAtThe32767SlotLimit) {
    // Doubling from 5 passes the limit at 40960 slots; that array is full for good.
    ArrayItem item;
    item.retain();
    int stored = 0;
    while (array.add(&item))
        ++stored;
    EXPECT_EQ(stored, 40960);
    EXPECT_EQ(array.count(), 40960);
    EXPECT_EQ(array.capacity(), 40960);
    // One reference for each of the 40960 slots, plus the test's own. The refused add below must
    // leave this number alone, or the item could never get back to one.
    EXPECT_EQ(item.references(), 40961);
    EXPECT_FALSE(array.add(&item));
    EXPECT_EQ(item.references(), 40961);
    // The fixture's array outlives this local item, so it has to give up its references here.
    array.removeAll();
    EXPECT_EQ(item.references(), 1);
}

TEST_F(PtrArrayTest, RemoveMovesTheSlotsDown) {
    addNew(1);
    ArrayItem* middle = addNew(2);
    addNew(3);
    EXPECT_TRUE(array.remove(middle));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(keys(), (std::vector<int>{1, 3}));
    EXPECT_EQ(array.at(2), nullptr);
}

TEST_F(PtrArrayTest, RemoveReleasesButKeepsOtherHolders) {
    ArrayItem* item = addNew(1);
    item->retain();
    EXPECT_TRUE(array.remove(item));
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(item->references(), 1);
    item->release();
    EXPECT_EQ(deaths, 1);
}

TEST_F(PtrArrayTest, RemoveOfAStrangerChangesNothing) {
    addNew(1);
    ArrayItem stranger(9);
    stranger.retain();
    EXPECT_FALSE(array.remove(&stranger));
    EXPECT_FALSE(array.remove(nullptr));
    EXPECT_EQ(stranger.references(), 1);
    EXPECT_EQ(array.count(), 1);
}

TEST_F(PtrArrayTest, RemoveAllKeepsTheCapacity) {
    // Seven adds pass the first five slots, so the capacity is 10 when the array is emptied.
    for (int key = 0; key < 7; ++key)
        addNew(key);
    array.removeAll();
    EXPECT_EQ(deaths, 7);
    EXPECT_EQ(array.count(), 0);
    EXPECT_EQ(array.capacity(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(array.at(i), nullptr);
    addNew(1);
    EXPECT_EQ(array.capacity(), 10);
}

TEST_F(PtrArrayTest, DestructionReleasesEveryElement) {
    int gone = 0;
    ArrayItem* survivor = new ArrayItem(1, &gone);
    survivor->retain();
    {
        TRPtrArray local;
        local.add(new ArrayItem(2, &gone));
        local.add(new ArrayItem(3, &gone));
        // Two holders now, the test and the array. The array's destruction takes away one of them,
        // while the two other elements lose their single holder and die.
        local.add(survivor);
    }
    EXPECT_EQ(gone, 2);
    EXPECT_EQ(survivor->references(), 1);
    survivor->release();
}

TEST_F(PtrArrayTest, FindAsksMatches) {
    // An empty array has no element to ask about the key, so a pointer of an unrelated type does
    // here.
    EXPECT_EQ(array.find(&array), -1);
    addNew(4);
    addNew(7);
    addNew(7);
    const ArrayItem seven(7), absent(5);
    EXPECT_EQ(array.find(&seven), 1);
    EXPECT_EQ(array.find(&absent), -1);
    EXPECT_EQ(array.find(nullptr), -1);
    EXPECT_EQ(array.findObject(&seven), array.at(1));
    EXPECT_EQ(array.findObject(&absent), nullptr);
}

TEST_F(PtrArrayTest, FindWithTheBaseMatchesTakesTheFirst) {
    TRPtrArray plain;
    TRObject a, b;
    a.retain();
    b.retain();
    plain.add(&a);
    plain.add(&b);
    // The base matches accepts whatever it is given, so the type of the key does not matter and
    // the first element wins.
    const int key = 0;
    EXPECT_EQ(plain.find(&key), 0);
    EXPECT_EQ(plain.findObject(&key), &a);
    plain.removeAll();
}

TEST_F(PtrArrayTest, IdentityLookups) {
    ArrayItem* first = addNew(1);
    ArrayItem* second = addNew(1);
    // The same object now takes slots 0 and 2 and has two references. Removing it once clears slot
    // 0, and its second place moves down from 2 to 1.
    array.add(first);
    ArrayItem stranger(1);
    EXPECT_EQ(array.indexOf(first), 0);
    EXPECT_EQ(array.indexOf(second), 1);
    EXPECT_EQ(array.indexOf(&stranger), -1);
    EXPECT_EQ(array.indexOf(nullptr), -1);
    EXPECT_TRUE(array.contains(second));
    EXPECT_FALSE(array.contains(&stranger));
    EXPECT_FALSE(array.contains(nullptr));
    // Stored twice, so the first remove leaves it alive at its second place.
    array.remove(first);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(array.indexOf(first), 1);
}

// Elements whose destructors reach back into the array that is letting them go.

TEST_F(PtrArrayTest, RemovedElementFindsTheArrayConsistent) {
    ArrayItem* a = addNew(1);
    ArrayItem* b = addNew(2);
    ArrayItem* c = addNew(3);
    addNew(4);
    int countSeen = -1;
    int indexSeen = 0;
    // Runs inside the destructor of b, during the outer remove. By then b must be out of its slot
    // and the count lowered to 3, so that the nested removal of c works on a complete list and
    // leaves 1 and 4.
    b->onDestroy = [&](ArrayItem* self) {
        countSeen = array.count();
        indexSeen = array.indexOf(self);
        array.remove(c);
    };
    array.remove(b);
    EXPECT_EQ(countSeen, 3);
    EXPECT_EQ(indexSeen, -1);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(keys(), (std::vector<int>{1, 4}));
    EXPECT_EQ(array.at(2), nullptr);
    EXPECT_EQ(a->references(), 1);
}

TEST_F(PtrArrayTest, RemoveAllEmptiesBeforeReleasing) {
    ArrayItem* a = addNew(1);
    ArrayItem* b = addNew(2);
    addNew(3);
    std::vector<int> countsSeen;
    a->onDestroy = [&](ArrayItem*) {
        countsSeen.push_back(array.count());
        // b is already out of the array: this must not release it a second time.
        EXPECT_FALSE(array.remove(b));
    };
    b->onDestroy = [&](ArrayItem*) { countsSeen.push_back(array.count()); };
    array.removeAll();
    EXPECT_EQ(countsSeen, (std::vector<int>{0, 0}));
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(array.count(), 0);
}

TEST_F(PtrArrayTest, ElementAddedByADepartingElementIsReleasedWithTheArray) {
    int gone = 0;
    {
        TRPtrArray local;
        auto* parent = new ArrayItem(1, &gone);
        // The parent is destroyed while the array itself is being destroyed, and puts a new
        // element into it. Two deaths are reached only if the destructor also releases what is
        // added while it runs.
        parent->onDestroy = [&](ArrayItem*) { local.add(new ArrayItem(2, &gone)); };
        local.add(parent);
    }
    EXPECT_EQ(gone, 2);
}

} // namespace
