# The installed game (bin/millstead, share/millstead/content, the desktop entry
# and its icon) and a Debian package of it: `cpack --preset release`.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/content/" DESTINATION "${MILLSTEAD_INSTALLED_CONTENT_DIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME millstead)
set(CPACK_PACKAGE_VENDOR "Millstead developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D idle-builder: chop wood, break stone, raise and wire up mills and houses")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Millstead developers <dev@millstead.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Libraries from what the binary links; the font and the GL driver are opened at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
