// What the two one-file harnesses share: host paths as DOS paths, a headless batch start-up
// in the product directory, and the protocol kept in memory and printed at the end.
#pragma once
#include <cstddef>
#include <string>

// Host path split into its DOS directory (ending in '\') and its base name, upper case.
bool one_split(const std::string& host, std::string& dir, std::string& name);
// A host directory as a DOS directory ending in '\' (empty when no drive maps it).
std::string one_dos_dir(const std::string& host);

// Starts headless as a batch run does: memory screen, the product directory as program,
// main and configuration directory, the name table and program messages, the reporters,
// the protocol in memory, drivers opened and initialised, no key waits.
// symbol_host is the symbol directory; false (with a line on stderr) when it lies on no drive.
bool one_start(int argc, char** argv, const char* product_dir, const std::string& symbol_host,
               const char* who);
// Makes the run's file list the one source file NAME.EXT (cvm.source_name too).
void one_list(const std::string& name);
// Tests: PV_TEST_FILL=BYTES lets writes to the drive of the DOS directory add only that many
// bytes, as on a nearly full disk.
void one_fill_from_env(const std::string& dos_dir);
// Closes the protocol and prints it on standard output.
void one_finish();
