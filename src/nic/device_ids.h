// The PCI identity of the supported controller. A build for a board that
// carries other IDs sets them when it is configured:
//   cmake -DKESTON_VENDOR_ID=0x.... -DKESTON_DEVICE_ID=0x....
#pragma once

#include <stdint.h>

#if !defined(KESTON_VENDOR_ID) || !defined(KESTON_DEVICE_ID)
#error "The build sets KESTON_VENDOR_ID and KESTON_DEVICE_ID (src/identity.cmake)"
#endif

constexpr uint16_t SUPPORTED_VENDOR_ID = KESTON_VENDOR_ID;
constexpr uint16_t SUPPORTED_DEVICE_ID = KESTON_DEVICE_ID;

// The device ID an adapter must carry to be worked on.
constexpr uint16_t SelectionDeviceId = SUPPORTED_DEVICE_ID;
