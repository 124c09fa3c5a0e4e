// Counted list: nodes and heads come from the heap; appending only links at the end, so a
// walk along the next links reaches nodes appended during it.
#include "data/list.h"

#include <new>

lst_head* lst_new() { return new (std::nothrow) lst_head{}; }

lst_node* lst_node_new(void* data, lst_node* next) {
    lst_node* n = new (std::nothrow) lst_node{};
    if (!n) return nullptr;
    n->data = data;
    n->next = next;
    return n;
}

int16_t lst_append(void* data, lst_head* list) {
    if (!list || list->count == INT16_MAX) return 0;
    lst_node* n = lst_node_new(data, nullptr);
    if (!n) return 0;
    if (list->last)
        list->last->next = n;
    else
        list->first = n;
    list->last = n;
    ++list->count;
    return 1;
}

void* lst_pop_front(lst_head* list) {
    if (!list || !list->first) return nullptr;
    lst_node* n = list->first;
    void* data = n->data;
    list->first = n->next;
    if (list->count > 0) --list->count;
    if (list->count == 0 || !list->first) {
        list->first = nullptr;
        list->last = nullptr;
        list->count = 0;
    }
    delete n;
    return data;
}
