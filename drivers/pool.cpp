// The paged memory pool: without a memory driver it has no page to give.
#include "drivers/pool.h"

int16_t pool_alloc(uint16_t, uint16_t* page, uint16_t* offset) {
    if (page) *page = 0;
    if (offset) *offset = 0;
    return 0;
}
