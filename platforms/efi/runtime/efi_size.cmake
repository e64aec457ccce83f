# Reports the size of a UEFI application. Run as: cmake -DIMAGE=... -P efi_size.cmake
file(SIZE ${IMAGE} image_size)
get_filename_component(name ${IMAGE} NAME)
message(STATUS "${name}: ${image_size} bytes")
