// Counted list: a singly linked list of caller-owned data with a count.
#pragma once
#include <cstdint>

struct lst_node {
    void* data = nullptr;  // owned by the caller; never copied or freed here
    lst_node* next = nullptr;
};

struct lst_head {
    int16_t count = 0;
    lst_node* first = nullptr;
    lst_node* last = nullptr;
};

lst_head* lst_new();                                 // an empty list; null when memory runs out
lst_node* lst_node_new(void* data, lst_node* next);  // null when memory runs out
int16_t lst_append(void* data, lst_head* list);  // 1, or 0 when memory runs out (list unchanged)
void* lst_pop_front(lst_head* list);             // unlinks and frees the first node; its data
