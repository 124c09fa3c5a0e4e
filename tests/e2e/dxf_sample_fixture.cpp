// The head of the generated DXF texts of the tests and benchmarks.
#include "tests/e2e/dxf_sample_fixture.h"

#include <cstdio>

// Builds the opening of a DXF text as pairs of group code and value, handing the lines to the
// callback in file order. The number helpers format their value and pass it on to g, which emits
// the code first. The layer table stays open at the end, so a caller can add layers of its own
// before ENDTAB.
void dxf_sample_head(const std::function<void(const std::string&)>& line, int layers) {
    char buf[32];
    auto g = [&](int code, const char* v) {
        std::snprintf(buf, sizeof buf, "%3d", code);
        line(buf);
        line(v);
    };
    auto gd = [&](int code, double v) {
        std::snprintf(buf, sizeof buf, "%.6f", v);
        // The copy is needed because g formats the group code into the same buf before it emits
        // the value.
        std::string value = buf;
        g(code, value.c_str());
    };
    auto gi = [&](int code, int v) {
        std::snprintf(buf, sizeof buf, "%6d", v);
        std::string value = buf;
        g(code, value.c_str());
    };
    g(0, "SECTION");
    g(2, "HEADER");
    g(9, "$LIMMIN");
    gd(10, 0);
    gd(20, 0);
    g(9, "$LIMMAX");
    gd(10, 1000);
    gd(20, 800);
    g(9, "$FILLMODE");
    gi(70, 1);
    g(0, "ENDSEC");
    g(0, "SECTION");
    g(2, "TABLES");
    g(0, "TABLE");
    g(2, "LTYPE");
    gi(70, 2);
    g(0, "LTYPE");
    g(2, "DASHED");
    gi(70, 0);
    g(3, "__ __ __");
    g(0, "LTYPE");
    g(2, "CONTINUOUS");
    g(3, "Solid line");
    g(0, "ENDTAB");
    g(0, "TABLE");
    g(2, "LAYER");
    gi(70, layers);
    for (int i = 0; i < layers; ++i) {
        std::string name = std::to_string(i);
        g(0, "LAYER");
        g(2, name.c_str());
        gi(70, 0);
        // Colours run from 1 to 8 and start over: layer 7 gets 8, layer 8 gets 1.
        gi(62, i % 8 + 1);
        g(6, i % 2 ? "DASHED" : "CONTINUOUS");
    }
}
