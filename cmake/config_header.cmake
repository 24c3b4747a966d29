# <halyx/locale/config.hpp> is generated, so that the installed headers say
# what this build holds.
if(HALYX_LOCALE_HAVE_ICU)
  set(HALYX_LOCALE_HAS_ICU 1)
else()
  set(HALYX_LOCALE_HAS_ICU 0)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/config.hpp.in ${HALYX_GENERATED_INCLUDE_DIR}/halyx/locale/config.hpp @ONLY)
