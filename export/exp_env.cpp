// The export's reads of the converter state, the colour sets and the program messages.
#include "export/exp_env.h"

#include "convert/cvm.h"
#include "data/dat_hooks.h"
#include "forms/cnf.h"

const char* exp_symbol_dir() { return cvm.symbol_dir.c_str(); }
const char* exp_source_dir() { return cvm.source_dir.c_str(); }
const char* exp_current_source() { return cvm.current_source.c_str(); }
const char* exp_program_dir() { return cvm.program_dir.c_str(); }
const char* exp_main_dir() { return cvm.main_dir.c_str(); }

uint8_t exp_field_colour() { return static_cast<uint8_t>(cnf.colours.msk[1]); }

std::string exp_msg(int16_t n) { return dat_prog_msg(n); }
