# Console and files of the hosted builds (Linux and the virtual PC).
file(GLOB KESTON_HOSTED_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
