// Test helper: a temporary host directory mapped as a DOS drive, removed again afterwards.
#pragma once
#include <string>

// Makes a fresh host directory, maps it as the drive (default T:) and unmaps it and removes
// the directory with all its content when it goes out of scope. The drive's previous mapping
// comes back then, and a process whose working directory lies in the drive (a change of
// directory there) goes back to where it was first. The current drive is not changed unless
// make_current is given.
class temp_drive {
public:
    explicit temp_drive(char letter = 'T', bool make_current = false);
    ~temp_drive();
    temp_drive(const temp_drive&) = delete;
    temp_drive& operator=(const temp_drive&) = delete;

    char letter() const { return letter_; }
    int drive() const { return letter_ - 'A' + 1; }
    const std::string& host() const { return host_; }     // host directory, no trailing '/'
    std::string root() const;                             // "T:\"
    std::string dos(const std::string& rel) const;        // "T:\" + rel ('/' becomes '\')
    std::string host_path(const std::string& rel) const;  // host dir + "/" + rel

    // Host-side fixtures, bypassing the DOS view: write (making parent directories), read, test.
    void write(const std::string& rel, const std::string& bytes) const;
    std::string read(const std::string& rel) const;
    bool exists(const std::string& rel) const;
    void mkdir(const std::string& rel) const;

private:
    char letter_;
    std::string host_;
    std::string previous_host_;
    std::string previous_cwd_;
    int previous_drive_;
    std::string process_cwd_;  // the process's working directory when the drive was made
};

// When the process's working directory lies in `dir` (a host directory about to be removed),
// it goes to `back_to` (or "/" when that is gone too); otherwise nothing changes.
void test_leave_dir(const std::string& dir, const std::string& back_to);
