# The host programs get the hardening flags Debian builds its packages with,
# as dpkg-buildflags gives them (on Debian 12: the stack protector,
# _FORTIFY_SOURCE, format checks, read-only relocations bound at start):
# keston-sim is a program of the Debian package like any other. Only in optimised builds, since _FORTIFY_SOURCE needs the
# optimiser (and warns without it), and not with the sanitizers, which bring
# checks of their own. Without dpkg-buildflags (no Debian) nothing is added.
find_program(KESTON_DPKG_BUILDFLAGS dpkg-buildflags)
set(KESTON_HARDENING_COMPILE)
set(KESTON_HARDENING_LINK)
if(KESTON_DPKG_BUILDFLAGS AND NOT KESTON_SANITIZE)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        ${KESTON_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # Only the hardening: the build type chooses optimisation and debug
    # information, and the project its own warnings.
    foreach(flag IN LISTS flags)
      if(flag MATCHES "^-Wl,-z,")
        list(APPEND KESTON_HARDENING_LINK ${flag})
      elseif(flag MATCHES "^(-fstack-protector|-fstack-clash-protection|-fcf-protection|-D_FORTIFY_SOURCE=|-Wformat|-Werror=format-security)")
        list(APPEND KESTON_HARDENING_COMPILE ${flag})
      endif()
    endforeach()
  endforeach()
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${KESTON_HARDENING_COMPILE}>")
  add_link_options("$<$<NOT:$<CONFIG:Debug>>:${KESTON_HARDENING_LINK}>")
endif()
