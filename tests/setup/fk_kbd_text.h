// Test helper: a KBD file as pvFKEY writes it, for comparing the bytes a run left behind.
#pragma once
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

// 40 lines "%2d %-10s" with CR LF; keys that the list does not name are empty.
inline std::string fk_kbd_text(std::initializer_list<std::pair<int, const char*>> names) {
    std::string out;
    for (int k = 1; k <= 40; ++k) {
        const char* n = "";
        for (const auto& p : names)
            if (p.first == k) n = p.second;
        char line[32];
        std::snprintf(line, sizeof line, "%2d %-10s\r\n", k, n);
        out += line;
    }
    return out;
}
