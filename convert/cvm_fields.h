// The settings mask's fields: their definitions over the texts they show and edit, the run
// fields drawn while a run goes on, and the checks of the fields the user edits.
#pragma once
#include <cstdint>
#include <string>

#include "forms/msk.h"

constexpr int16_t cvm_field_count = 17;  // fields 0 to 16
constexpr int16_t cvm_count_max = 300;   // the file count and number fields show up to 300

// The texts and values the fields point at. The converter state keeps its own strings; these
// are filled from it before a field is drawn or edited and copied back after an edit.
struct cvf_state {
    char version[5] = "5.00";
    char source_name[67] = {}, target_name[67] = {};
    int16_t count = 0;
    char source_dir[67] = {}, target_dir[67] = {}, symbol_dir[67] = {};
    int16_t file_number = 0;
    char current_source[67] = {}, current_target[67] = {};
    uint8_t protocol = 0;
    char printer[11] = {};
    char main_dir[67] = {};
};
extern cvf_state cvf;

// Defines the 17 fields on the caller's table (positions come from the mask file).
void cvm_define_fields(msk_field* table);
// Copies the converter state into the field texts / one field's text back into the state.
void cvm_fields_load();
void cvm_fields_store(int16_t field);

// Draws field 0 in the mask text colour and fields 1 to last in the field colour, except
// the current file's names (8 and 9).
void cvw_show_fields(msk_field* table, int16_t last);
// Raises the mask window and draws the current file's number and names (fields 7 to 9).
void cvw_show_current(msk_field* table);

// 0 when the directory can be entered; otherwise error 50 with the directory, the text set
// to the start directory, and the check's result.
int16_t cvm_check_dir_field(msk_field* table, std::string& dir, int16_t field);
// Edits and checks the current field, then advances it by one.
void cvm_check_field(msk_field* table, int16_t* current);
