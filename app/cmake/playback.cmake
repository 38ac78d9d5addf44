target_sources(App PRIVATE
  service/play_mode.h service/play_mode.cpp
  service/play_service.h service/play_service.cpp
  service/varuno_audio_handler.h service/varuno_audio_handler.cpp
  service/lrc_service.h service/lrc_service.cpp service/lrc_parse.cpp
  service/seek_bar_controller.h service/seek_bar_controller.cpp
)
