// Splitting a path into its parts, and filling a wildcard pattern from a name.
#include "files/path.h"

#include <cstring>

int16_t path_split(const char* path, std::string& drive, std::string& dir, std::string& name,
                   std::string& ext) {
    drive.clear();
    dir.clear();
    name.clear();
    ext.clear();
    if (!path || !path[0]) return 0;
    std::string rest = path;
    if (rest.size() >= 2 && rest[1] == ':') {
        drive = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    const size_t slash = rest.rfind('\\');
    if (slash != std::string::npos) {
        dir = rest.substr(0, slash + 1);
        rest.erase(0, slash + 1);
    }
    const size_t dot = rest.rfind('.');
    int16_t has_dot = 0;
    if (dot != std::string::npos) {
        has_dot = 1;
        ext = rest.substr(dot + 1, 3);
        rest.erase(dot);
    }
    name = rest.substr(0, 8);
    return has_dot;
}

void path_apply_wildcard(std::string& pattern, const char* name) {
    const size_t len = name ? std::strlen(name) : 0;
    std::string out;
    bool star = false;
    size_t i = 0;
    for (; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '*') {
            // The rest of the name from this position replaces the '*' and all behind it.
            if (i < len) out.append(name + i);
            star = true;
            break;
        }
        if (c == '?' && i < len)
            out += name[i];
        else
            out += c;
    }
    if (!star) {
        // A '?' that no character of the name filled is removed.
        std::string closed;
        for (char c : out)
            if (c != '?') closed += c;
        out = closed;
    }
    pattern = out;
}
