# Sign-in over the QR socket and the account screens.
target_link_libraries(App PUBLIC Qt6::WebSockets)
target_sources(App PRIVATE
  controller/login_controller.h controller/login_controller.cpp
  controller/me_controller.h controller/me_controller.cpp
  controller/vip_buy_list_controller.h controller/vip_song_controller.h controller/vip_controllers.cpp
)
qt_target_qml_sources(App QML_FILES
  component/LoginDialogView.qml
  page/MePage.qml
  page/VipBuyListPage.qml
  page/VipSongPage.qml
  page/VipPage.qml
  page/ScanHelpPage.qml
)
