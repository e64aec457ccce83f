# What every build of keston is: its version and the PCI identity of the
# supported controller. A build for a board that carries other IDs sets them
# when it is configured: cmake -DKESTON_VENDOR_ID=0x.... -DKESTON_DEVICE_ID=0x....
set(KESTON_VERSION 3.19)
set(KESTON_VENDOR_ID "0x4858" CACHE STRING "PCI vendor ID of the supported controller")
set(KESTON_DEVICE_ID "0x7310" CACHE STRING "PCI device ID of the supported controller")
set(KESTON_IDENTITY_DEFINITIONS
  KESTON_VERSION_TEXT="${KESTON_VERSION}" KESTON_VENDOR_ID=${KESTON_VENDOR_ID} KESTON_DEVICE_ID=${KESTON_DEVICE_ID})
