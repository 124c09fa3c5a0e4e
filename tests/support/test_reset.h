// Test helper: every module's state back to its start, so that no test depends on which test
// ran before it in the same test program.
#pragma once

// Resets the modules in layer order, bottom first: platform, data, drivers, forms, files,
// viewer, convert, export, import, setup. The drive table stays as it is (temporary drives own their
// mappings and give them back themselves); the device and interrupt tables hold the
// in-process drivers again, as after start-up. Open files are not closed: the fixture that
// opened them closes them.
void test_reset_all();

// A headless start as a batch run makes it: the memory presenter, the alpha screen and the
// digitizer opened and initialised (no input: every wait for a key answers Esc), the text
// windows in use and the batch flag set. Call after test_reset_all.
void test_start_headless();
