# The Debian package of the Linux programs (cpack -G DEB): the three
# programs, the XFDF file type, the desktop entry, the icons, the man pages,
# the README (its links only to what the package holds), the examples and the copyright file. Its dependencies are
# computed from the binaries by dpkg-shlibdeps. The desktop's databases are
# refreshed by the triggers of shared-mime-info and desktop-file-utils when
# the package installs its files, so the package needs no scripts of its own.
include(GNUInstallDirs)

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/pdfform)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
find_program(GZIP gzip REQUIRED)

# Files of /usr/share are compressed as Debian's policy asks: gzip -9n, with
# no name and no time stamp, so that the same input gives the same bytes.
function(pdfform_gzip input output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP} -9nc ${input} > ${output}
    DEPENDS ${input}
    COMMENT "Compressing ${output}")
endfunction()

set(packaging_files "")
foreach(page pdfform pdfform-convert pdfform-view)
  set(VERSION ${PROJECT_VERSION})
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.1 ${packaging_out}/${page}.1 @ONLY)
  pdfform_gzip(${packaging_out}/${page}.1 ${packaging_out}/${page}.1.gz)
  install(FILES ${packaging_out}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  list(APPEND packaging_files ${packaging_out}/${page}.1.gz)
endforeach()

# The date of the build, or of SOURCE_DATE_EPOCH when that is set.
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${packaging_out}/changelog
  "pdfform (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
  "  * Release ${PROJECT_VERSION}.\n\n"
  " -- The pdfform developers <pdfform@example.org>  ${changelog_date}\n")
pdfform_gzip(${packaging_out}/changelog ${packaging_out}/changelog.gz)
add_custom_command(OUTPUT ${packaging_out}/README.md
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/README.md -DOUTPUT=${packaging_out}/README.md
          -P ${PROJECT_SOURCE_DIR}/cmake/installed_readme.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/installed_readme.cmake)
pdfform_gzip(${packaging_out}/README.md ${packaging_out}/README.md.gz)
list(APPEND packaging_files ${packaging_out}/changelog.gz ${packaging_out}/README.md.gz)
# The integrators' guide, in English and Czech.
foreach(guide INTEGRATION INTEGRACE)
  pdfform_gzip(${PROJECT_SOURCE_DIR}/packaging/${guide}.txt ${packaging_out}/${guide}.txt.gz)
  install(FILES ${packaging_out}/${guide}.txt.gz DESTINATION ${doc_dir})
  list(APPEND packaging_files ${packaging_out}/${guide}.txt.gz)
endforeach()
add_custom_target(pdfform_packaging_files ALL DEPENDS ${packaging_files})

install(FILES ${packaging_out}/changelog.gz ${packaging_out}/README.md.gz
              ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${doc_dir})
# The picture that the README shows.
install(FILES ${PROJECT_SOURCE_DIR}/docs/view-example.png DESTINATION ${doc_dir}/docs)
install(FILES ${PROJECT_SOURCE_DIR}/examples/zadost-cp852.txt ${PROJECT_SOURCE_DIR}/examples/zadost-utf8.txt
              ${PROJECT_SOURCE_DIR}/examples/tiskopis.PDF
        DESTINATION ${doc_dir}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pdfform)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "The pdfform developers <pdfform@example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # pdfform_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The XFDF file type and the handler list are the desktop's databases,
# which these packages keep up to date.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "shared-mime-info, desktop-file-utils")
# pdfform-view opens the filled copies in the desktop's PDF viewer.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pdf-viewer")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shows filled-in PDF forms from a data file")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "pdfform is started by another application (an accounting or records
system) with a data file that names a PDF form and lists the values of its
fields. It writes the form data as an XFDF file and opens it, so that the
user sees the form filled in.

The package holds the desktop program pdfform, the converter
pdfform-convert for scripts and servers, and pdfform-view, the desktop's
application for XFDF files, which fills a copy of the form and opens it in
the PDF viewer.")
include(CPack)
