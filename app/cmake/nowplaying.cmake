# The now-playing page with its lyrics, the share dialog and the QR code they draw.
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
target_link_libraries(App PUBLIC PkgConfig::QRENCODE)
target_sources(App PRIVATE
  controller/playing.h controller/playing.cpp
  controller/share_controller.h controller/share_controller.cpp
  component/qr_code_item.h component/qr_code_item.cpp
)
qt_target_qml_sources(App QML_FILES
  page/PlayingPage.qml
  page/LrcView.qml
  component/ShareDialogView.qml
)
