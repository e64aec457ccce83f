# Included by the main build: the firmware projects (programs/keston-dos,
# programs/keston-efi) are projects of their own, configured apart because
# every file gets the firmware's flags and links against nothing but its
# runtime. One script configures and builds them, for the main build and
# for the tests that want a build for other IDs.
#
# keston_firmware_build(TARGET SOURCE_DIR BUILD_DIR PRODUCT...): target
#   TARGET builds the project in BUILD_DIR for the build's IDs whenever the
#   main build builds; the project knows best which of its sources changed.
# keston_firmware_test_build(TEST SOURCE_DIR BUILD_DIR VENDOR_ID DEVICE_ID
#   FIXTURE LABEL): test TEST builds it for other IDs, as the fixture
#   FIXTURE of the tests that run those programs.
set(KESTON_FIRMWARE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/build_firmware.sh)

function(keston_firmware_build target source_dir build_dir)
  add_custom_target(${target} ALL
    COMMAND ${KESTON_FIRMWARE_SCRIPT} ${source_dir} ${build_dir} ${CMAKE_GENERATOR} ${KESTON_VENDOR_ID}
      ${KESTON_DEVICE_ID} -DKESTON_WERROR=${KESTON_WERROR}
    BYPRODUCTS ${ARGN}
    COMMENT "Building the firmware project ${source_dir}"
    USES_TERMINAL VERBATIM)
endfunction()

function(keston_firmware_test_build test source_dir build_dir vendor_id device_id fixture label)
  add_test(NAME ${test}
    COMMAND ${KESTON_FIRMWARE_SCRIPT} ${source_dir} ${build_dir} ${CMAKE_GENERATOR} ${vendor_id} ${device_id})
  set_tests_properties(${test} PROPERTIES LABELS ${label} FIXTURES_SETUP ${fixture} TIMEOUT 600)
endfunction()
