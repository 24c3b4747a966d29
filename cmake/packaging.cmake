# Packages made by CPack from the install rules: three Debian packages (the
# shared library, its development files, the tool) and one tarball of it all.
#   cpack -G DEB     cpack -G TGZ     (in the build directory)

# The examples, copied anywhere, build against the installed library.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples COMPONENT dev)

set(CPACK_PACKAGE_NAME halyx-locale)
set(CPACK_PACKAGE_VENDOR "halyx-locale developers")
set(CPACK_PACKAGE_CONTACT "halyx-locale developers <halyx-locale@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "C++17 localisation library: locales, charsets, catalogs, formatting, calendars")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_STRIP_FILES ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# A shared library's package is named after its soname, so that two
# incompatible versions can be installed side by side.
set(halyx_deb_runtime libhalyx-locale${HALYX_LOCALE_SOVERSION})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${halyx_deb_runtime})
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libhalyx-locale-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME halyx-locale)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
# dpkg-shlibdeps names what the library and the tool link (libc6,
# libstdc++6 and, built with ICU, libicu72); the tool holds the library's
# code itself, the development files need the library's package.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_TOOL_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_LIST_DIR}/deb/postinst ${CMAKE_CURRENT_LIST_DIR}/deb/postrm)
# A static archive's users link ICU themselves.
if(HALYX_LOCALE_STATIC_ICU)
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS libicu-dev)
endif()
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "C++17 localisation library: std::locale facets over the posix, std and icu backends, gettext catalogs, charset conversion, calendars")
set(CPACK_COMPONENT_DEV_DESCRIPTION
  "Development files of halyx-locale: headers, CMake package, pkg-config file, examples and reference")
set(CPACK_COMPONENT_TOOL_DESCRIPTION
  "halyx-locale: locales, translations, formatting, collation and charset conversion from the shell")

# Each Debian package carries the licence as its copyright file.
get_target_property(halyx_packaged_type halyx_locale TYPE)
set(halyx_deb_components dev)
if(halyx_packaged_type STREQUAL "SHARED_LIBRARY")
  list(APPEND halyx_deb_components runtime)
endif()
if(TARGET halyx-locale)
  list(APPEND halyx_deb_components tool)
endif()
set(CPACK_COMPONENTS_ALL ${halyx_deb_components})
foreach(component ${halyx_deb_components})
  string(TOUPPER ${component} upper)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE RENAME copyright
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME} COMPONENT ${component})
endforeach()

include(CPack)
