// What the converter fuzz targets share: a batch start-up on the memory screen whose
// protocol is written for every input but kept nowhere, and a fresh key script per input.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert/cvm.h"
#include "convert/cvw.h"
#include "platform/exits.h"
#include "platform/pf_dig.h"
#include "tests/e2e/one_harness.h"

// Started as a batch run: messages, reporters and the status window as the run has them.
inline void fuzz_start_batch(int* argc, char*** argv, const std::string& symbol_host,
                             const char* who) {
    if (!one_start(*argc, *argv, PV_PRODUCT_DIR, symbol_host, who)) std::abort();
    one_finish();
    cvm.protocol_file = std::fopen("/dev/null", "w");
    if (!cvm.protocol_file) std::abort();
}

// One input's file in the status window, as a run converts it; whatever ends it, the files
// are closed (end_file) and the status window is closed again.
inline void fuzz_convert(int16_t (*run_file)(), void (*end_file)()) {
    cvm.file_number = 1;
    try {
        cvw_open_status();
        cvw_log_file_header();
        run_file();
    } catch (const file_abort&) {
    } catch (const program_exit&) {
        end_file();
    }
    try {
        cvw_close_status();
    } catch (const file_abort&) {
    } catch (const program_exit&) {}
}

// Every input starts with a used-up key script: the waits it meets answer Esc, counted
// afresh, so that no input ends the target through the limit of Esc answers.
inline void fuzz_next_input() {
    std::string error;
    pf_dig_set_script("", error);
}
