// The version line that heads a settings file.
#include "files/ver_header.h"

#include <string>

#include "files/path.h"
#include "forms/setf.h"

// Drops drive and directory, so C:\CFG\A.SET gives "A.SET Version ..."; ferror also catches an
// error left on the stream by an earlier write.
int16_t ver_write_header(FILE* f, const char* path) {
    std::string drive, dir, name, ext;
    path_split(path, drive, dir, name, ext);
    int n = std::fprintf(f, "%s.%s Version %s\n", name.c_str(), ext.c_str(), ver_text);
    if (n < 0 || std::ferror(f)) {
        std::clearerr(f);
        return 5;
    }
    return 0;
}
