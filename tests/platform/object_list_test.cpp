/*
 * Checks what happens to walks over an ObjectList when objects are added or removed while they
 * run. A removed object is hidden at once from every walk, an added one waits for the next walk,
 * and the object being visited stays alive until its visit is over. The tests gather names during
 * a walk and then use Names, a fresh walk, to see what is left.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/object_list.h"

namespace {

// The virtual destructor makes the type polymorphic, which a run-time downcast to TSpecial needs.
struct TThing {
  explicit TThing(std::string n) : name(std::move(n)) {}
  virtual ~TThing() = default;
  std::string name;
};
struct TSpecial : TThing {
  using TThing::TThing;
};

class ObjectListTest : public ::testing::Test {
 protected:
  // The list holds its own reference, so a test may ignore the returned one. It is needed to
  // remove the object by value later.
  std::shared_ptr<TThing> Add(const std::string& name) {
    auto t = std::make_shared<TThing>(name);
    ListAppend(list, t);
    return t;
  }
  std::string Names() {
    std::string out;
    for (const auto& t : list) out += t->name;
    return out;
  }
  ObjectList<TThing> list;
};

TEST_F(ObjectListTest, WalksInInsertionOrderAndRemovesByValue) {
  auto a = Add("a");
  auto b = Add("b");
  Add("c");
  EXPECT_EQ(Names(), "abc");
  EXPECT_TRUE(ListRemoveValue(list, b));
  EXPECT_FALSE(ListRemoveValue(list, b));
  EXPECT_EQ(Names(), "ac");
  EXPECT_EQ(ListLength(list), 2);
  ListClearAll(list);
  EXPECT_EQ(ListLength(list), 0);
  EXPECT_EQ(Names(), "");
}

// The projectile meetings: an outer and an inner walk over one list, removing pairs that meet.
// Things meet when their teams (first letters) differ; the inner walk goes on with the outer
// thing even after it was removed, so order P, E1, E2 removes all three and E1, P, E2 leaves E2.
std::string MeetAndRemove(ObjectList<TThing>& list) {
  std::string met;
  for (const auto& a : list) {
    for (const auto& b : list) {
      // An object has the same first letter as itself, so it never meets itself. When P meets E2
      // after E1, P is removed a second time, which only returns false.
      if (a->name[0] != b->name[0]) {
        met += b->name + " ";
        ListRemoveValue(list, a);
        ListRemoveValue(list, b);
      }
    }
  }
  return met;
}

TEST_F(ObjectListTest, NestedWalksNeverVisitRemovedObjects) {
  Add("P");
  Add("E1");
  Add("E2");
  EXPECT_EQ(MeetAndRemove(list), "E1 E2 ");
  EXPECT_EQ(Names(), "");

  ListClearAll(list);
  Add("E1");
  Add("P");
  Add("E2");
  EXPECT_EQ(MeetAndRemove(list), "P ");
  EXPECT_EQ(Names(), "E2");
}

TEST_F(ObjectListTest, RemovalDuringAWalkSkipsLaterObjectsInEveryRunningWalk) {
  Add("a");
  auto b = Add("b");
  auto c = Add("c");
  std::string outer, inner;
  // The inner walk sees a, loses c and goes on to b, giving "ab". Then b is removed as well, so
  // the outer walk ends after a, and one slot of three remains.
  for (const auto& x : list) {
    outer += x->name;
    if (x->name == "a") {
      for (const auto& y : list) {
        inner += y->name;
        if (y->name == "a") ListRemoveValue(list, c);
      }
      ListRemoveValue(list, b);
    }
  }
  EXPECT_EQ(inner, "ab");
  EXPECT_EQ(outer, "a");
  EXPECT_EQ(list.SlotCount(), 1u) << "tombstones are compacted once the walks end";
}

TEST_F(ObjectListTest, AppendedObjectsWaitForTheNextWalk) {
  Add("a");
  Add("b");
  std::string first;
  for (const auto& x : list) {
    first += x->name;
    // The test on the name keeps the loop finite even if a walk did reach the appended objects.
    if (x->name != "n") Add("n");
  }
  EXPECT_EQ(first, "ab");
  EXPECT_EQ(Names(), "abnn");
}

TEST_F(ObjectListTest, ObjectRemovedDuringItsOwnVisitStaysAliveForTheVisit) {
  // The pointer returned by Add dies with this statement, which leaves the list as sole owner.
  // After the removal only the walk can keep the object alive.
  std::weak_ptr<TThing> watch = Add("a");
  for (const auto& x : list) {
    ListRemoveValue(list, x);
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(x->name, "a");
  }
  EXPECT_TRUE(watch.expired());
}

TEST_F(ObjectListTest, ClearDuringAWalkEndsIt) {
  Add("a");
  Add("b");
  std::string seen;
  for (const auto& x : list) {
    seen += x->name;
    ListClearAll(list);
  }
  EXPECT_EQ(seen, "a");
  EXPECT_EQ(ListLength(list), 0);
}

TEST_F(ObjectListTest, PassOverOneClassSkipsTheOthers) {
  Add("a");
  ListAppend(list, std::make_shared<TSpecial>("s"));
  Add("b");
  std::string seen;
  ListIterate<TSpecial>(list, [&](const std::shared_ptr<TSpecial>& s) { seen += s->name; });
  EXPECT_EQ(seen, "s");
  // The first object is a plain TThing, so the downcast gives null.
  EXPECT_EQ(DowncastOrNull<TSpecial>(list.First()), nullptr);
}

}  // namespace
