// What the export reads of the converter around it: directories, names, colours, messages.
#pragma once
#include <cstdint>
#include <string>

// Converter state: symbol, source and program directories and the drawing being converted.
const char* exp_symbol_dir();
const char* exp_source_dir();
const char* exp_current_source();
const char* exp_program_dir();
const char* exp_main_dir();
// Field colour of the first mask colour set.
uint8_t exp_field_colour();
// Text of program message n (empty when there is none).
std::string exp_msg(int16_t n);
