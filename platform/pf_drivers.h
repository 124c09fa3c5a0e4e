// The in-process drivers (alpha screen, graphics, digitizer) and their registration.
#pragma once

// Registers the in-process drivers in the device and interrupt tables; called by dos_platform_init.
// Devices "AD_C_LIB", "GD_C_LIB", "DG_C_LIB" (control data: the entry), interrupts 78h-7Ah
// (presence reply A5h with kinds 1-3). Nothing for the auxiliary digitizer.
void pf_register_drivers();
// Tests: the drivers' states back to their start: screen blank, no input (a wait for a key is
// a used-up script's), the memory presenter in use whatever PV_SCREEN says, no dump. The
// device and interrupt tables are not touched.
void pf_drivers_reset();
