// The A20 address line, which a PC keeps off after reset so that addresses
// wrap at 1 MiB as on the first PC processors. Physical memory above 1 MiB, where PCI
// devices put their registers, is reached only with it on.
#pragma once

// Turns A20 on through the keyboard controller's output port, once per run:
// later calls do nothing, whether or not the first one worked. Runs with
// interrupts disabled by the caller.
void a20_enable();
