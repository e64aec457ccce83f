# KESTON_WERROR turns every compiler warning into an error. CI and developers
# switch it on to keep the code warning-free; it stays off by default, so
# that a user's or packager's build with another compiler release, other
# flags or another build type still builds when a new warning appears.
# Included by the main project and by the DOS and UEFI projects, which the
# main build passes the setting on to.
option(KESTON_WERROR "Treat compiler warnings as errors (for CI and developers)" OFF)
if(KESTON_WERROR)
  add_compile_options(-Werror)
endif()
