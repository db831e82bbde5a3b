# pdfform_add_version_info(TARGET DESCRIPTION): gives a Windows executable
# its version information (product name, file description, version,
# copyright) and its application manifest (runs as the invoking user, DPI
# aware, the Windows versions it supports), all from the project's version.
function(pdfform_add_version_info target description)
  if(NOT WIN32)
    return()
  endif()
  set(PDFFORM_EXE_NAME ${target})
  set(PDFFORM_EXE_DESCRIPTION ${description})
  set(parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} 0)
  list(JOIN parts "," PDFFORM_VERSION_COMMAS)
  list(JOIN parts "." PDFFORM_VERSION_DOTS)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_version)
  set(PDFFORM_MANIFEST ${out}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/res/pdfform.manifest ${PDFFORM_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/res/version.rc.in ${out}.rc @ONLY)
  set_source_files_properties(${out}.rc PROPERTIES OBJECT_DEPENDS ${PDFFORM_MANIFEST})
  target_sources(${target} PRIVATE ${out}.rc)
endfunction()
