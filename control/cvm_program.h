// What the converters' shared main control knows of the program it runs: the few names,
// numbers and routines in which PVDXF and DXFPV differ. programs/pvdxf.cpp and
// programs/dxfpv.cpp each fill one in and hand it to the control; the control itself knows
// nothing of the export or the import beyond it.
#pragma once
#include <cstdint>
#include <cstdio>

#include "forms/msk.h"

struct cvm_program {
    const char* settings_file;   // "PVDXF.SYS" / "DXFPV.SYS", in the program directory
    const char* protocol_file;   // "PVDXF.PRO" / "DXFPV.PRO"
    const char* program_file;    // own program file searched for the program directory
    int16_t mask_number;         // the settings mask in PVMSKDXF: 2 / 0
    const char* source_ext;      // default extensions: "PIC" / "DXF"
    const char* target_ext;      // "DXF" / "PIC"
    int16_t no_file_message;     // program message when no file is found: 32 / 18
    int16_t pick_title_message;  // pick dialog's title: 29 / 23 (pattern "*." + source_ext)
    // The protocol header's labels of the source and target lines: 3, 2 / 2, 3.
    int16_t source_label;
    int16_t target_label;
    // Line 4 of the settings file is the drawing directory: the source (PVDXF) or the
    // target (DXFPV); line 5 the DXF directory.
    bool drawing_is_source;
    // The run on command 2019 over every file of the list (the export or the import run),
    // redrawing the table's run fields; the number of files not converted, -1 when refused.
    int16_t (*run)(msk_field* table);
    // The settings file's font step and lines: prepare (PVDXF loads its vector font, whose
    // name comes back for the report; DXFPV has nothing to load), add one font line
    // (number 1 to 8 and a name; 37 for a number outside), write them all ("%d\t%s\n";
    // 5 at a failed write). Each gives 0 or an error number.
    int16_t (*font_prepare)(const char** name_out);
    int16_t (*font_add)(int16_t number, const char* name);
    int16_t (*font_write)(FILE* f);
};
