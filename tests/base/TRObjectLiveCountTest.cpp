// The count of live library objects, which the leak checks of the program's tests rest on:
// each case makes objects the way the library's users do, checks how many more are alive
// while they are held, and that the count is back where it started once they are let go.
#include "base/TRObject.h"
#include "base/TRPtrArray.h"
#include "base/TRSortedArray.h"
#include "base/TRString.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

class Item : public TRObject {
public:
    explicit Item(int key = 0) : key_(key) {}
    int compare(const TRObject* other) const override {
        const int theirs = static_cast<const Item*>(other)->key_;
        return key_ < theirs ? -1 : key_ > theirs ? 1 : 0;
    }

private:
    int key_;
};

// Holds a string by value, as widgets hold their text.
class WithMember : public TRObject {
public:
    TRString text{"member"};
};

// What a case made, kept until the case lets it go.
using Held = std::shared_ptr<void>;

struct LiveCountCase {
    const char* name;
    int32_t alive; // objects more than before while the case holds what it made
    std::function<Held()> make;
};

void PrintTo(const LiveCountCase& c, std::ostream* out) {
    *out << c.name;
}

Held heldRelease(TRObject* object) {
    object->retain();
    return Held(object, [](void* o) { static_cast<TRObject*>(o)->release(); });
}

template <typename T>
Held heldDelete(T* object) {
    return Held(object, [](void* o) { delete static_cast<T*>(o); });
}

const LiveCountCase kCases[] = {
    {"HeapObjectUntilItsLastRelease", 1, [] { return heldRelease(new Item); }},
    {"ValueStringIsCountedToo", 1, [] { return heldDelete(new TRString("value")); }},
    {"CopyIsAnObjectOfItsOwn", 2,
     [] {
         auto* original = new TRString("a");
         auto* copy = new TRString(*original);
         return Held(nullptr, [original, copy](void*) {
             delete copy;
             delete original;
         });
     }},
    {"AssignmentMakesNothing", 2,
     [] {
         auto* a = new TRString("a");
         auto* b = new TRString("b");
         *a = *b;
         a->assign(*b);
         return Held(nullptr, [a, b](void*) {
             delete a;
             delete b;
         });
     }},
    {"MemberCountsWithItsOwner", 2, [] { return heldDelete(new WithMember); }},
    {"ArrayReleasesItsElements", 4,
     [] {
         auto* array = new TRPtrArray;
         for (int i = 0; i < 3; ++i)
             array->add(new Item(i));
         return heldDelete(array);
     }},
    {"SortedArrayReleasesItsElements", 6,
     [] {
         auto* array = new TRSortedArray;
         for (int key : {3, 1, 2, 1, 5})
             array->add(new Item(key));
         return heldDelete(array);
     }},
    {"RemovedElementGoesAtOnce", 2,
     [] {
         auto* array = new TRPtrArray;
         auto* gone = new Item;
         array->add(gone);
         array->add(new Item);
         array->remove(gone);
         return heldDelete(array);
     }},
    {"ElementHeldElsewhereOutlivesTheArray", 2,
     [] {
         auto* array = new TRPtrArray;
         auto* shared = new Item;
         array->add(shared);
         Held survivor = heldRelease(shared);
         return Held(nullptr, [array, survivor](void*) mutable {
             const int32_t withArray = TRObject::liveObjects();
             delete array;
             EXPECT_EQ(TRObject::liveObjects(), withArray - 1) << "the shared element went too";
             survivor.reset();
         });
     }},
    {"UnbalancedReleaseOfAValueDeletesNothing", 1,
     [] {
         auto* value = new Item;
         value->release(); // below zero: the object lives on, and so does its count
         return heldDelete(value);
     }},
};

class LiveCount : public ::testing::TestWithParam<LiveCountCase> {};

TEST_P(LiveCount, RisesWhileHeldAndReturnsWhenLetGo) {
    const int32_t before = TRObject::liveObjects();
    {
        Held held = GetParam().make();
        EXPECT_EQ(TRObject::liveObjects() - before, GetParam().alive);
    }
    EXPECT_EQ(TRObject::liveObjects(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, LiveCount, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LiveCountOfLocals, FollowsScopes) {
    const int32_t before = TRObject::liveObjects();
    {
        TRObject a;
        TRString b("b");
        EXPECT_EQ(TRObject::liveObjects(), before + 2);
        {
            const TRString c(b); // NOLINT(performance-unnecessary-copy-initialization): counted
            EXPECT_EQ(TRObject::liveObjects(), before + 3);
        }
        EXPECT_EQ(TRObject::liveObjects(), before + 2);
    }
    EXPECT_EQ(TRObject::liveObjects(), before);
}

} // namespace
