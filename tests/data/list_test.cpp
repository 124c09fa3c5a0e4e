// Counted list: appending, popping in order, and appending during a walk.
#include <gtest/gtest.h>

#include "data/list.h"

namespace {

TEST(List, AppendAndPopInOrder) {
    lst_head* l = lst_new();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->count, 0);
    int a = 1, b = 2, c = 3;
    ASSERT_EQ(lst_append(&a, l), 1);
    EXPECT_EQ(l->first, l->last);
    EXPECT_EQ(l->first->data, &a);
    EXPECT_EQ(lst_pop_front(l), &a);
    EXPECT_EQ(l->count, 0);
    EXPECT_EQ(l->first, nullptr);
    EXPECT_EQ(l->last, nullptr);

    ASSERT_EQ(lst_append(&a, l), 1);
    ASSERT_EQ(lst_append(&b, l), 1);
    // A walk reaches a node appended during it.
    int seen = 0;
    for (lst_node* n = l->first; n; n = n->next) {
        if (n->data == &b) lst_append(&c, l);
        ++seen;
    }
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(l->count, 3);
    EXPECT_EQ(lst_pop_front(l), &a);
    EXPECT_EQ(lst_pop_front(l), &b);
    EXPECT_EQ(l->last->data, &c);
    EXPECT_EQ(lst_pop_front(l), &c);
    EXPECT_EQ(l->count, 0);
    EXPECT_EQ(l->last, nullptr);
    delete l;

    lst_node* n = lst_node_new(&a, nullptr);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->data, &a);
    delete n;
}

TEST(List, FullCountRefusesTheNextAppend) {
    // The count is int16: one more node would wrap it negative and lose the list's end.
    lst_head* l = lst_new();
    ASSERT_NE(l, nullptr);
    int item = 0;
    for (int i = 0; i < 32767; ++i) ASSERT_EQ(lst_append(&item, l), 1);
    lst_node* last = l->last;
    EXPECT_EQ(lst_append(&item, l), 0);
    EXPECT_EQ(l->count, 32767);
    EXPECT_EQ(l->last, last);
    EXPECT_EQ(last->next, nullptr);
    while (l->count > 0) lst_pop_front(l);
    EXPECT_EQ(l->first, nullptr);
    delete l;
}

}  // namespace
