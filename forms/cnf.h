// The configuration file: the colour store of the user interface, the mask colour sets and
// their save stack, and the reader that also hands driver and printer lines on.
#pragma once
#include <cstdint>

#include "platform/dos_file.h"

// The colour store. Arrays are 0-based: err[1] is "ERR colour 2", help_row[0] "HELP row value 1".
// A colour is a text attribute, background * 16 + foreground.
struct cnf_colour_store {
    int16_t msk[3] = {0x17, 0x1E, 0x30};  // working MSK colours (from the first MSK line)
    int16_t help[3] = {0x07, 0x02, 0x0F};
    int16_t err[3] = {0x40, 0x4F, 0x07};  // frame, fill and text, title
    int16_t cmd[3] = {0x31, 0x35, 0x30};
    int16_t stat[3] = {0x41, 0x46, 0x30};
    // The rows, in their stored order.
    int16_t stat_row[4] = {0x41, 0x46, 0x30, 0x41};
    int16_t cmd_row[4] = {0x31, 0x35, 0x30, 0x31};
    int16_t spare_row[2][4] = {};  // no keyword sets them
    int16_t err_row[4] = {0x40, 0x4F, 0x07, 0x40};
    int16_t help_row[4] = {0x07, 0x02, 0x0F, 0x0F};
    int16_t edit_row[4] = {};
    // Mask colour sets by set number: word 1 text and background, 2 fields, 3 current field.
    int16_t mask_set[3][4] = {
        {0x17, 0x1E, 0x70, 0x17}, {0x37, 0x3E, 0x70, 0x37}, {0x37, 0x3E, 0x70, 0x37}};
    int16_t rcb[2] = {1, 1000};  // stored, read by no program
};

constexpr int cnf_set_count = 3;
constexpr int cnf_set_stack_size = 10;

struct cnf_state {
    cnf_colour_store colours;
    // The current mask colour set and the save stack that masks and popups push it on.
    int16_t set_current = 0;
    int16_t set_stack[cnf_set_stack_size] = {};
    int16_t set_depth = 0;
};
extern cnf_state cnf;

// Opens directory + name-table entry 0 + ".CNF" as a text file; empty when it does not open.
dos_file cnf_open(const char* directory);
// Reads the configuration file (configuration directory, else prefix A, else prefix B):
// colours into the store, ALFA / GRAFIC / DIGITIZER lines to the drivers, PRINTER to prn_set.
void cnf_read();

// Mask colour-set stack: push saves the current set and makes set current (beyond ten nested
// pushes only the depth is counted); pop restores the saved one, and does nothing at depth 0.
void cnf_set_push(int16_t set);
void cnf_set_pop();
// Word (1 to 4) of a mask colour set; a set number past the last set is taken as the last,
// below 0 as set 0. cnf_current_colour uses the current set.
int16_t cnf_set_colour(int16_t set, int word);
int16_t cnf_current_colour(int word);
