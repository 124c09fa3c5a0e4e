// Test and benchmark helper: the head of a generated DXF text (HEADER with the limits and the
// fill mode, TABLES with two line types and numbered layers), line by line.
#pragma once
#include <functional>
#include <string>

// Emits the lines (each without its line end) of the HEADER section and of TABLES up to its
// layer table's numbered entries "0" to layers-1; the caller ends the table and the section.
void dxf_sample_head(const std::function<void(const std::string&)>& line, int layers);
