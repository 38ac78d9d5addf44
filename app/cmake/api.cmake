# Server records and the endpoint groups.
target_sources(App PRIVATE
  bo/album_bo.h bo/album_bo.cpp
  bo/album_detail_bo.h bo/album_detail_bo.cpp
  bo/home_module.h bo/home_module.cpp
  bo/json_reader.h bo/json_reader.cpp
  bo/jump_bo.h bo/jump_bo.cpp
  bo/login_tcp_bo.h bo/login_tcp_bo.cpp
  bo/me_album_bo.h bo/me_album_bo.cpp
  bo/module_item_bo.h bo/module_item_bo.cpp
  bo/result.h
  bo/search_bo.h bo/search_bo.cpp
  bo/singer_bo.h bo/singer_bo.cpp
  bo/singer_detail_bo.h bo/singer_detail_bo.cpp
  bo/song_bo.h bo/song_bo.cpp
  bo/user_bo.h bo/user_bo.cpp
  bo/version_bo.h bo/version_bo.cpp
  bo/vip_record_bo.h bo/vip_record_bo.cpp
  api/album_provider.h api/album_provider.cpp
  api/answer_envelope.h api/answer_envelope.cpp
  api/api_network.h api/api_network.cpp
  api/api_error.h api/api_error.cpp
  api/base_api_provider.h api/base_api_provider.cpp
  api/home_provider.h api/home_provider.cpp
  api/providers.h
  api/request_body.h api/request_body.cpp
  api/search_provider.h api/search_provider.cpp
  api/singer_provider.h api/singer_provider.cpp
  api/song_provider.h api/song_provider.cpp
  api/user_provider.h api/user_provider.cpp
  api/version_provider.h api/version_provider.cpp
)
