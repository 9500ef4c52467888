# What `cmake --install` puts where, and the Debian package `cpack` makes from the same rules:
# the program, its guide and example projects, and what a desktop needs to offer it (a launcher
# entry, an icon, and the .gnr file type, so that opening a project file starts the program).
# The program finds the guide at ../share/genarium/docs from its own folder.
include(GNUInstallDirs)

set(GENARIUM_DATA_DIR "${CMAKE_INSTALL_DATADIR}/genarium")
set(GENARIUM_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging/linux")

install(TARGETS genarium RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/" DESTINATION "${GENARIUM_DATA_DIR}/docs")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/" DESTINATION "${GENARIUM_DATA_DIR}/examples")
install(FILES "${GENARIUM_PACKAGING_DIR}/genarium.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${GENARIUM_PACKAGING_DIR}/genarium-mime.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages" RENAME genarium.xml)
install(FILES "${GENARIUM_PACKAGING_DIR}/icons/genarium.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
foreach(size 16 32 48 64 128 256)
  install(FILES "${GENARIUM_PACKAGING_DIR}/icons/hicolor/${size}x${size}/genarium.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()

# Debian's triggers refresh the menu, MIME and icon caches when the package lands in /usr/share,
# so the package needs no scripts of its own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME genarium)
set(CPACK_PACKAGE_VENDOR "Genarium developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kinship statistics for forensic DNA casework")
set(CPACK_PACKAGE_DESCRIPTION
    "Computes the likelihood of DNA data under alternative pedigrees, the LR and posteriors, with\
 blind search, familial searching, disaster victim identification and simulation of LR distributions.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Genarium developers <maintainers@genarium.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
