# The release this tree builds, from the top entry of packaging/changelog:
# its version must be the project's (src/identity.cmake), and its date is the
# release date, KESTON_RELEASE_DATE (YYYY-MM-DD). The date goes where a
# download names its release (the FreeDOS package's Entered-date) and dates
# the files of the downloads when the tree is no git checkout.
set(KESTON_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/changelog)
file(STRINGS ${KESTON_CHANGELOG} changelog_head LIMIT_COUNT 1)
file(STRINGS ${KESTON_CHANGELOG} changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^keston \\(([^)]+)\\) ")
  message(FATAL_ERROR "${KESTON_CHANGELOG} does not start with a \"keston (VERSION) ...\" entry")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL KESTON_VERSION)
  message(FATAL_ERROR "${KESTON_CHANGELOG} starts with version ${CMAKE_MATCH_1}, the project is ${KESTON_VERSION}: "
    "add an entry for ${KESTON_VERSION}")
endif()
# " -- Name <address>  Thu, 17 Dec 2026 00:00:00 +0000"
if(NOT changelog_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "${KESTON_CHANGELOG}: the top entry's trailer line has no date")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
if(month LESS 0)
  message(FATAL_ERROR "${KESTON_CHANGELOG}: no month ${CMAKE_MATCH_2}")
endif()
math(EXPR month "${month} + 1")
if(month LESS 10)
  set(month 0${month})
endif()
if(day LESS 10)
  set(day 0${day})
endif()
set(KESTON_RELEASE_DATE ${year}-${month}-${day} CACHE INTERNAL "The release date, from the changelog")
