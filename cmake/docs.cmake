# The reference documentation (HTML, from the public headers and docs/) is the
# target 'docs' when Doxygen is there; it is not part of the default build,
# and installed with the development files when it was built.
if(DOXYGEN_FOUND AND NOT halyx_build_docs MATCHES "^(OFF|FALSE|NO|N|0)$")
  set(HALYX_DOCS_OUTPUT_DIR ${PROJECT_BINARY_DIR}/docs)
  if(HALYX_LOCALE_DOCS_WERROR)
    set(HALYX_DOCS_WARN_AS_ERROR FAIL_ON_WARNINGS)
  else()
    set(HALYX_DOCS_WARN_AS_ERROR NO)
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${HALYX_DOCS_OUTPUT_DIR}/Doxyfile @ONLY)
  file(GLOB_RECURSE halyx_docs_inputs CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/docs/*.md ${PROJECT_SOURCE_DIR}/include/*.hpp ${PROJECT_SOURCE_DIR}/examples/*)
  add_custom_command(OUTPUT ${HALYX_DOCS_OUTPUT_DIR}/html/index.html
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${HALYX_DOCS_OUTPUT_DIR}/html
    COMMAND Doxygen::doxygen ${HALYX_DOCS_OUTPUT_DIR}/Doxyfile
    DEPENDS ${halyx_docs_inputs} ${HALYX_DOCS_OUTPUT_DIR}/Doxyfile
    COMMENT "Building the reference documentation"
    VERBATIM)
  add_custom_target(docs DEPENDS ${HALYX_DOCS_OUTPUT_DIR}/html/index.html)
  install(DIRECTORY ${HALYX_DOCS_OUTPUT_DIR}/html/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/html OPTIONAL COMPONENT dev)
endif()
