// The DXF group reader as it was before it read raw blocks: whole lines through the stream's
// own text mode, a character at a time. Kept for tests only, to compare the reader with.
#pragma once
#include <cstdint>
#include <cstdio>

#include "data/dxf.h"

// Reads one group as dxf_read_group did (no push-back); line_count counts as dxf.line_count.
int16_t ref_dxf_read_group(dxf_group& g, FILE* in, int32_t& line_count);
