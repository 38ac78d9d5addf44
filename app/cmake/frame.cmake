# Routes, the main frame, page controllers, the playing bar with the queue panel, and the
# downloads screen.
target_sources(App PRIVATE
  controller/base_controller.h controller/base_controller.cpp
  controller/home_controller.h controller/home_controller.cpp
  controller/search_controller.h controller/search_controller.cpp
  controller/new_songs_controller.h controller/new_songs_controller.cpp
  controller/singers_controller.h controller/singers_controller.cpp
  controller/singer_controller.h controller/singer_controller.cpp
  controller/albums_controller.h controller/albums_controller.cpp
  controller/album_controller.h controller/album_controller.cpp
  controller/update_controller.h controller/update_controller.cpp
  controller/update_dialog.h controller/update_dialog.cpp
  controller/my_create_album_controller.h controller/my_create_album_controller.cpp
  controller/album_dialogs.h controller/album_dialogs.cpp
  model/home_module_list_model.h model/home_module_list_model.cpp
  controller/jump_bo_ext.h controller/jump_bo_ext.cpp
  controller/navigation.h controller/navigation.cpp
  controller/controllers.h
  main/qml_singletons.h
  component/window_controls.h component/window_controls.cpp
  component/song_actions.h component/song_actions.cpp
  page/download_actions.h page/download_actions.cpp
)

set_source_files_properties(component/FrameIcons.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
qt_target_qml_sources(App QML_FILES
  component/FrameIcons.qml
  component/IconButton.qml
  component/VarunoScaffold.qml
  component/TitleDragArea.qml
  component/WindowEdges.qml
  component/WindowButtons.qml
  component/TesmarAppBar.qml
  component/Rail.qml
  component/RailDestination.qml
  component/PlayingBar.qml
  component/SeekArea.qml
  component/ThemedSlider.qml
  component/PlayingCover.qml
  component/PlayingList.qml
  component/LoadStateView.qml
  component/ListPage.qml
  component/RowMenuButton.qml
  page/HomePage.qml
  page/HomeModuleView.qml
  page/AlbumsPage.qml
  page/AlbumPage.qml
  page/AlbumHeader.qml
  page/SingersPage.qml
  page/SingerPage.qml
  page/SingerHeader.qml
  page/NewSongsPage.qml
  page/SearchPage.qml
  page/SearchResults.qml
  component/ModuleHeader.qml
  component/HomeCardBand.qml
  component/HomeTileBand.qml
  component/BannerStrip.qml
  component/SongItem.qml
  component/SingerTile.qml
  component/UpdateDialogView.qml
  component/CreateAlbumDialog.qml
  component/AddAlbum.qml
  page/DownloadPage.qml
  page/DownloadTile.qml
  page/DownloadStateIndicator.qml
)

# Pictures of the frame and the load-state views, as qrc:/images/<name>.
qt_add_resources(App "frame_images" PREFIX "/" BASE ${VARUNO_ASSETS_DIR}
  FILES ${VARUNO_ASSETS_DIR}/images/logo.png ${VARUNO_ASSETS_DIR}/images/empty.png
        ${VARUNO_ASSETS_DIR}/images/failed.png)
