/*
 * Checks the storage containers against fixed expectations: Dictionary's lookup without regard to
 * case, its keys kept in NameLess order and its failure texts, StringDictionary's two ways of
 * adding, ObjectDictionary's ownership of its values, and IntegerList's growth and bounds.
 * failureOf turns a thrown error into its message, so each case table compares texts. Counted's
 * live count shows which objects a dictionary deleted.
 */
#include <gtest/gtest.h>

#include "testsupport.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>

#include "storage/containers.h"

using namespace tutorel;

namespace {

// Counts its live instances, so a test sees which objects a dictionary frees.
struct Counted {
    // Static and shared across tests, so each test that uses it first resets it to 0.
    static int alive;
    int id;
    explicit Counted(int i) : id(i) { ++alive; }
    ~Counted() { --alive; }
};
int Counted::alive = 0;

}  // namespace

// Keys come back sorted without regard to case, so "B" falls between "a" and "c", and the values
// follow the same order. put on an existing name in other capitals replaces the value but keeps
// the first spelling.
TEST(Dictionary, FindsNamesWithoutCaseAndListsThemInKeyOrder) {
    Dictionary<int> d;
    d.add("c", 3);
    d.add("B", 2);
    d.add("a", 1);
    d.add("Story.xml", 9);
    EXPECT_EQ(d.keys(), QStringList({"a", "B", "c", "Story.xml"}));
    EXPECT_EQ(d.values(), std::vector<int>({1, 2, 3, 9}));
    EXPECT_TRUE(d.contains(u"story.xml"));
    EXPECT_EQ(d.item(u"STORY.XML"), 9);
    EXPECT_EQ(d.value(u"missing", -5), -5);
    EXPECT_EQ(d.count(), 4);
    d.put("STORY.XML", 10);  // replaces; the entry keeps its first spelling
    EXPECT_EQ(d.keys().last(), "Story.xml");
    EXPECT_EQ(d.item(u"story.xml"), 10);
    d.clear();
    EXPECT_EQ(d.count(), 0);
}

// The "%1" row shows the name appears unchanged in the message. Since the add failed, "x" still
// holds 1, and removing a missing name throws DictionaryError.
TEST(Dictionary, FailuresCarryTheirTexts) {
    Dictionary<int> d;
    d.add("x", 1);
    struct Case { const char* what; std::function<void()> run; const char* text; };
    const Case cases[] = {
        {"add present", [&] { d.add("X", 2); }, "TDictionary.Add - element \"X\" is already in collection"},
        {"item missing", [&] { (void)d.item(u"y"); }, "TDictionary.Get_Item - element \"y\" not found in collection"},
        {"remove missing", [&] { d.remove(u"y"); }, "TDictionary.Delete - element \"y\" not found in collection"},
        {"placeholder in name", [&] { d.remove(u"%1"); }, "TDictionary.Delete - element \"%1\" not found in collection"},
    };
    for (const Case& c : cases) EXPECT_EQ(failureOf(c.run), c.text) << c.what;
    EXPECT_EQ(d.item(u"x"), 1);  // the failed add left the old value
    EXPECT_THROW(d.remove(u"y"), DictionaryError);
}

// The 1000 names k0000 to k0999 are removed in a shuffled order fixed by seed 3, spelled with a
// capital K, which lookup ignores. After each removal the keys must still be sorted by NameLess,
// and at the end begin equals end.
TEST(Dictionary, ThousandNamesDeletedInAnyOrderStaySorted) {
    Dictionary<int> d;
    std::vector<int> order(1000);
    std::iota(order.begin(), order.end(), 0);
    for (int i : order) d.add(QString::asprintf("k%04d", i), i);
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    for (int i : order) {
        d.remove(QString::asprintf("K%04d", i));
        const QStringList keys = d.keys();
        ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end(), NameLess{}));
    }
    EXPECT_EQ(d.count(), 0);
    EXPECT_EQ(d.begin(), d.end());
}

// addString replaces an existing name in any capitals, so "two" wins. addStringIfNew keeps what is
// already there and only adds "Other".
TEST(StringDictionary, PutReplacesAndAddIfNewKeepsTheFirst) {
    StringDictionary d;
    d.addString("Title", "one");
    d.addString("TITLE", "two");
    EXPECT_EQ(d.getString(u"title"), "two");
    d.addStringIfNew("title", "three");
    EXPECT_EQ(d.getString(u"Title"), "two");
    d.addStringIfNew("Other", "four");
    EXPECT_EQ(d.getString(u"other"), "four");
    EXPECT_EQ(failureOf([&] { (void)d.getString(u"none"); }),
              "TDictionary.Get_Item - element \"none\" not found in collection");
}

// An owning dictionary deletes a value it replaces or removes. take hands the object back
// undeleted, and a second take finds nothing. Removing a missing name is silent here, and a failed
// addNew leaves the object to the caller. Values follow key order, a then z, giving ids 2 and 6.
TEST(ObjectDictionary, OwningDictionaryFreesWhatItGivesUp) {
    Counted::alive = 0;
    {
        ObjectDictionary<Counted> d(true);
        d.add("a", new Counted(1));
        d.add("A", new Counted(2));  // frees the first
        EXPECT_EQ(Counted::alive, 1);
        EXPECT_EQ(d.find(u"a")->id, 2);
        d.add("b", new Counted(3));
        d.add("c", new Counted(4));
        Counted* taken = d.take(u"B");  // handed back unfreed
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(Counted::alive, 3);
        delete taken;
        EXPECT_EQ(d.take(u"b"), nullptr);
        d.remove(u"missing");  // nothing happens
        d.remove(u"C");
        EXPECT_EQ(Counted::alive, 1);
        auto* spare = new Counted(5);
        EXPECT_EQ(failureOf([&] { d.addNew("a", spare); }),
                  "TDictionary.Add - element \"a\" is already in collection");
        delete spare;  // a failed addNew leaves the object to the caller
        d.add("z", new Counted(6));
        std::vector<int> ids;
        for (Counted* c : d.values()) ids.push_back(c->id);
        EXPECT_EQ(ids, std::vector<int>({2, 6}));
    }
    EXPECT_EQ(Counted::alive, 0);  // destruction freed the rest
}

// With ownership off, replacing, removing and clearing never delete, so both stack objects stay
// alive.
TEST(ObjectDictionary, NotOwningDictionaryFreesNothing) {
    Counted::alive = 0;
    Counted one(1), two(2);
    {
        ObjectDictionary<Counted> d(false);
        d.add("one", &one);
        d.add("ONE", &two);
        d.remove(u"one");
        d.add("two", &two);
        d.clear();
    }
    EXPECT_EQ(Counted::alive, 2);
}

// The capacities show the growth: steps of 4 while the capacity is at most 8, steps of 16 while it
// is at most 64, then a quarter of it, as in 76 + 19 = 95.
TEST(IntegerList, GrowsByTheRuleAndChecksIndexes) {
    IntegerList list;
    std::vector<int> capacities;
    for (int i = 0; i < 77; ++i) {
        const int before = list.capacity();
        EXPECT_EQ(list.add(i * 10), i);
        if (list.capacity() != before) capacities.push_back(list.capacity());
    }
    EXPECT_EQ(capacities, std::vector<int>({4, 8, 12, 28, 44, 60, 76, 95}));
    EXPECT_EQ(list.get(76), 760);
    // remove shifts the later items down, so index 0 now holds 10.
    list.remove(0);
    EXPECT_EQ(list.get(0), 10);
    EXPECT_EQ(list.count(), 76);

    struct Case { const char* what; std::function<void()> run; const char* text; };
    // Indexes 0 to count - 1 are valid. Capacity may not drop below the count, and 134217728 is
    // refused for both capacity and count.
    const Case cases[] = {
        {"get at count", [&] { (void)list.get(76); }, "List index out of bounds (76)"},
        {"get negative", [&] { (void)list.get(-1); }, "List index out of bounds (-1)"},
        {"remove at count", [&] { list.remove(76); }, "List index out of bounds (76)"},
        {"capacity below count", [&] { list.setCapacity(75); }, "List capacity out of bounds (75)"},
        {"capacity above maximum", [&] { list.setCapacity(134217728); }, "List capacity out of bounds (134217728)"},
        {"negative count", [&] { list.setCount(-1); }, "List count out of bounds (-1)"},
        {"count above maximum", [&] { list.setCount(134217728); }, "List count out of bounds (134217728)"},
    };
    for (const Case& c : cases) EXPECT_EQ(failureOf(c.run), c.text) << c.what;
    EXPECT_THROW(list.get(100), ListError);

    list.setCount(100);  // new slots hold 0
    EXPECT_EQ(list.get(99), 0);
    // setCount raises the capacity to exactly the new count.
    EXPECT_EQ(list.capacity(), 100);
    list.setCount(2);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.get(1), 20);
    // clear also frees the storage, so the capacity returns to 0.
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.capacity(), 0);
}
