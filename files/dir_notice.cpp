// The notice shown when a directory holds more entries than a list takes.
#include "files/dir.h"

#include "data/fmt_checked.h"
#include "forms/msg.h"
#include "forms/box.h"

namespace {

constexpr uint16_t dir_error_messages = 21;  // name-table entry of the error-message file

}  // namespace

void dir_too_many() {
    const std::string file =
        dir.notice_file.empty() ? msg_name(dir_error_messages) : dir.notice_file;
    std::string format, second;
    int16_t r = msg_read(file.c_str(), 46, format);
    if (r == 0) r = msg_read(file.c_str(), 47, second);
    if (r != 0) {
        err_report(r, file.c_str());
        return;
    }
    const std::string first = fmt_checked(format.c_str(), "i", int(dir_list_max));
    info_show(0, first.c_str(), second.c_str(), "");
}
