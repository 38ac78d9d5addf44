target_sources(App PRIVATE
  db/object_db.h db/object_db.cpp
  do/download_do.h do/download_do.cpp
  do/playing_do.h do/playing_do.cpp
  service/download_state.h service/download_state.cpp
  service/file_downloader.h service/file_downloader.cpp
  service/download_service.h service/download_service.cpp
)
