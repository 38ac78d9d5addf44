# The Debian package: `make package`. Libraries are found by dpkg-shlibdeps; the QML
# modules, the platform and SQL plug-ins and libmpv are loaded at run time and so are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varuno)
set(CPACK_PACKAGE_VENDOR Varuno)
set(CPACK_PACKAGE_CONTACT "Varuno desktop team <desktop@varuno.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mongolian music streaming client in the traditional script")
set(CPACK_PACKAGE_DESCRIPTION "Varuno is the desktop client of a Mongolian-language music streaming
service: the catalogue, search through a built-in Latin-to-Mongolian input
method, a play queue with synchronised lyrics, QR sign-in and downloads for
offline play, all in vertical traditional Mongolian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://varuno.com/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtqml-workerscript, qml6-module-qtqml-models, qt6-qpa-plugins, libqt6sql6-sqlite, libmpv2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring, xdg-utils")
# Only the program's own files: the build has no install rules for tests, tools or headers.
set(CPACK_STRIP_FILES ON)
include(CPack)
