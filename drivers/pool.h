// The paged memory pool that the text viewer's line store may ask for a block. No memory
// driver lends pages on this system, so the pool never holds one and every request fails:
// the line store then keeps its lines on the heap.
//
// Routines:
//   pool_alloc (size, out page, out offset) -> 0: no block
#pragma once
#include <cstdint>

// Sets page and offset to 0 and returns 0 (no block), whatever the size; takes no memory.
int16_t pool_alloc(uint16_t size, uint16_t* page, uint16_t* offset);
