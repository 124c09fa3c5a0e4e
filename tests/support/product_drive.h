// Test helper: the build's product directory as drive P:, so that its DOS paths stay short
// wherever the checkout lies. Only for test programs (they know PV_PRODUCT_DIR).
#pragma once
#include <string>

#include "platform/dos_file.h"

inline std::string test_product_drive() {
    dos_map_drive('P' - 'A' + 1, PV_PRODUCT_DIR);
    return "P:\\";
}
