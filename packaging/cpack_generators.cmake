# Read by cpack once for each generator: the Debian package holds what a plain
# install puts under /usr (keston, keston-sim, manual pages, documents), the
# zip only the DOS component, laid out as a FreeDOS package with no folder
# around it.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL dos)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX "")
elseif(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_STRIP_FILES ON)
endif()
