// The two non-local exits of the programs: abandoning the file being converted, and ending the program.
#pragma once
#include <cstdint>

// Thrown by the reports (level 2: value -2) and by the progress display (Esc: value -3);
// caught only by the export and import file loops (and their one-file harnesses).
struct file_abort {
    int16_t value;
};

// Thrown by every path that ends a program; caught in main, which restores the terminal
// and returns the status.
struct program_exit {
    int status;
};
