// Whether the machine has PCI, as the Linux kernel sees it. On Linux the
// kernel has already found every PCI function, whatever the firmware: a BIOS
// with a BIOS32 service directory or UEFI firmware without one. It lists each
// function as one entry of /sys/bus/pci/devices, so that list, not the BIOS
// area, tells whether a scan can find anything.
#pragma once

// The PCI functions listed under `devices_dir` ("0000:00:1f.0", ...); 0 when
// the directory is missing or cannot be read.
int count_pci_functions(const char* devices_dir);

// The one line on standard error for a machine whose kernel lists PCI
// functions while not one function answered the scan through the
// configuration ports (a machine that reaches PCI only through memory-mapped
// configuration, say): the run then ends with "No NIC", and without this line
// the operator could not tell that from a machine without adapters. Says
// nothing when a function answered or the kernel lists none.
void report_unreachable_functions(int functions_answered, int functions_listed);

// The one line on standard error for a machine whose kernel lists no PCI
// function under `devices_dir` (/sys/bus/pci/devices): the run has ended
// with "No NIC" without a port touched, and this line tells why: sysfs is
// not mounted, the kernel has no PCI bus, the list cannot be read, or it is
// empty. Says nothing when the kernel lists a function.
void report_no_pci_functions(const char* devices_dir);
