// What the test's own variant of the window showing records.
#pragma once

struct swap_variant_state {
    int shown = 0;  // windows shown through the variant
};
extern swap_variant_state swap_variant;
