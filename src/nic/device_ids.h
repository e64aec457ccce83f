// The PCI identity of the supported controller. A build for a board that
// carries other IDs sets them when it is configured:
//   cmake -DKESTON_VENDOR_ID=0x.... -DKESTON_DEVICE_ID=0x....
#pragma once

#include <stdint.h>

#ifndef KESTON_VENDOR_ID
#define KESTON_VENDOR_ID 0x4858
#endif
#ifndef KESTON_DEVICE_ID
#define KESTON_DEVICE_ID 0x7310
#endif

constexpr uint16_t SUPPORTED_VENDOR_ID = KESTON_VENDOR_ID;
constexpr uint16_t SUPPORTED_DEVICE_ID = KESTON_DEVICE_ID;

// The device ID an adapter must carry to be worked on.
constexpr uint16_t SelectionDeviceId = SUPPORTED_DEVICE_ID;
