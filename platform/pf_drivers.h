// The in-process drivers (alpha screen, graphics, digitizer) and their registration.
#pragma once

// Registers the in-process drivers in the device and interrupt tables; called by dos_platform_init.
void pf_register_drivers();
